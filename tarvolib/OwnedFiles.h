// The files the shell owns and rewrites (the links, the settings, the
// themes): nothing the user has in them is lost on a bad disk.
//
// A file that exists but cannot be read (no permission, a folder or a FIFO in
// its place, a read error) is never written over: the shell says so once, with
// the file and the reason, and refuses every save to it until a later read
// reads it again, as the content read back may be other than what the shell
// holds. A save that fails (the disk full, read-only, no permission) is said
// in a message box naming the file and the reason; the caller keeps its
// change in memory, so that a later save can succeed.
//
// Messages go to a message box while the graphics screen is open and to the
// terminal otherwise. A problem found while reading waits until
// ShowFileNotices, so that no reader (which may be drawing) is interrupted.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "DosFiles.h"

// The content of an owned file (a DOS path, see Dos.h): nothing for a missing
// one, and nothing, noted as unreadable (see above), for one that exists but
// cannot be read. unreadable, when given, tells which of the two it was.
std::optional<std::string> ReadOwnedFile(const std::string& dosPath, bool* unreadable = nullptr);

// The same for a file read in place, without a copy of its bytes: read is
// given the open file and returns false when reading it failed (errno tells
// why). True when the file was read; false for a missing one and for one that
// cannot be read, noted as above.
bool ReadOwnedFileWith(const std::string& dosPath,
                       const std::function<bool(const InputFile&)>& read,
                       bool* unreadable = nullptr);

// Whether a save of the file is refused because it could not be read.
bool OwnedFileUnreadable(const std::string& dosPath);

// Replaces the owned file with bytes, written beside it, flushed and renamed
// over it (see ReplaceFile), unless it is noted as unreadable; a refusal or a
// failure is said at once. True when the file holds the bytes now.
bool SaveOwnedFile(const std::string& dosPath, const std::string& bytes);

// Says the problems found while reading that were not said yet, one message
// box each.
void ShowFileNotices();

// What the shell says (an error message box's heading and lines, separated by
// carriage returns): of a file that cannot be read (error is the errno), of a
// save refused for that, and of a save that failed.
struct FileNotice {
  std::string heading, message;
};
FileNotice UnreadableFileNotice(const std::string& dosPath, int error);
FileNotice RefusedSaveNotice(const std::string& dosPath);
FileNotice FailedSaveNotice(const std::string& dosPath, int error);
