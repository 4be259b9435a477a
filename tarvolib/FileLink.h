// The link fields that start a host file or folder (dropped on the desktop or
// chosen in a file picker) exactly as it is, whatever bytes its name holds,
// or the reason why no link can hold it.
//
// The program field holds the file's name as one word of the host shell (see
// ShellWord): RUN.BAT keeps its line format, and the outer loop reads such a
// word back as exactly that name and starts a program named by its path
// without a shell. A host program is named "./name", so that it is not looked
// up on PATH; so is a document or folder whose name has no extension, which a
// program on PATH of that name would otherwise take the place of. A DOS
// program keeps its bare name, which the outer loop finds in the directory.
//
// The path field holds the file's directory as a DOS path on the drive that
// maps it most closely (the shortest form), else as the host path, followed by
// "\". A form is used only when it leads back to the same directory. Nothing
// is ever cut: a name or directory that does not fit its field is refused.
//
// The fields are code page 437 text: a name or directory with a character
// that the code page lacks is refused, never stored altered; so is a name
// holding "\", which the shell would read as a folder separator.
//
// A .desktop file is named by its path, never by its bare name, which would
// be taken for the id of an installed application.
//
// The same fields open a file at once (from the file browser), where no field
// holds them: then only the checks of the names apply, not the fields' length,
// so that a file in a folder of any depth opens without a drive. A DOS program
// is the exception: it opens by the DOS path its link would hold, as its DOS
// settings are kept by that path.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "HostCommands.h"

// Characters a link's Program, Path and Parameters fields hold.
inline constexpr size_t LinkTextChars = 50;

// What the fields are made for: a link, which stores them, or opening the
// file at once, which hands them to LaunchProgram.
enum class FieldUse { Link, Opening };

struct FileLinkFields {
  std::string program;  // the name as the link's program
  std::string path;     // the directory, with a final "\"
  std::string caption;  // the name without its extension
  FileKind kind = FileKind::Missing;
};

// The fields of a link to the file or folder at hostPath (a final "/" names
// the folder itself). Nothing, with a message for a message box in error
// (lines separated by carriage returns), when the name or the directory does
// not fit its field, holds a line break or a character that code page 437
// lacks, or cannot be written as a DOS path that leads back to it. When given,
// folderOnly tells whether it was the directory alone that kept the file from
// a link, which a drive mapped to a folder on its way can mend. For opening,
// the name and the directory may be of any length (but for a DOS program).
std::optional<FileLinkFields> LinkFieldsForFile(const std::string& hostPath, std::string& error,
                                                bool* folderOnly = nullptr,
                                                FieldUse use = FieldUse::Link);

// The fields of a link to the file at hostPath as LinkFieldsForFile gives
// them. When only the file's folder keeps it from a link, the user is first
// offered a drive for a folder on its way (OfferDriveFor in DriveOffer.h):
// Yes maps it and gives the fields through the new drive, No gives nothing.
// Nothing also when no link can hold the file, which is said in a message box.
std::optional<FileLinkFields> LinkFieldsOffering(const std::string& hostPath,
                                                 FieldUse use = FieldUse::Link);

// Why a host name holding "\" is refused: the shell reads it as a folder
// separator, so the name would lead to another file. Lines separated by
// carriage returns.
std::string BackslashNameText();

// Tells the user in an error message box why a file cannot be linked, or
// opened (the error of LinkFieldsForFile).
void ShowUnlinkableFile(const std::string& error, FieldUse use = FieldUse::Link);
