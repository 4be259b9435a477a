// Safe replacement of a file named by a DOS path: the new content is written
// beside it and renamed over it, so that a crash (and with Flush::ToDisk a
// power loss) leaves the old or the new content, never neither; and the
// clean-up of what a killed process left behind.
#pragma once

#include <string>

// Whether a replacement is flushed to the disk before it counts as done.
enum class Flush {
  No,      // scratch files: a crash may lose them, a power loss may too
  ToDisk,  // files the user's work lives in: the links and the settings
};
// Writes the bytes to this process's temporary file beside the file
// (TemporaryPath) and renames it over the file, so that a crash never leaves
// neither the old nor the new content. With Flush::ToDisk the new file is
// synced before the rename and its directory after it, so that a power loss
// too keeps the old or the new content. False when it could not be done, with
// the errno in error when that is given (ENOSPC for a disk that took only
// part); the old file is then unchanged and no temporary file is left.
bool ReplaceFile(const std::string& dosPath, const std::string& bytes, Flush flush = Flush::No,
                 int* error = nullptr);
// The temporary file that a replacement of dosPath by this process writes: the
// same path with "." + process id + ".tmp" appended, so that two shells on one
// tree never write each other's temporary file.
std::string TemporaryPath(const std::string& dosPath);
// Deletes the temporary files of replacements in the directory dosDir that no
// replacement under way can be writing (left behind by a crash or a kill):
// those of processes no longer running and this process's own. To be called
// while this process has no replacement under way, as at start. Returns how
// many were deleted.
int RemoveStaleTemporaries(const std::string& dosDir);
