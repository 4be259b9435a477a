// The icon a link or a row of the file browser shows for a file: by what the
// file is (a folder, a program) and, for the rest, by its MIME type.
#pragma once

#include <string>

#include "HostCommands.h"

// The icon's name for a file of kind and MIME type: FOLDER for a folder,
// 35disk for a DOS program, PROGRAM for another program or an executable
// type, PAINT for images, MUSIC for audio, ARCHIVE for archives and
// compressed files, DOCUMENT for text and everything else.
std::string IconForType(FileKind kind, const std::string& mimeType);
// The icon for the host file or folder at hostPath.
std::string IconOfFile(const std::string& hostPath);
// The word for a file of that icon in the file browser's "Kind" column:
// "Folder", "DOS prog", "Program", "Picture", "Sound", "Archive", "Document".
std::string KindText(const std::string& icon);
