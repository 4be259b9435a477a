// Files named by DOS paths (DosPaths.h): their length and stamp, reading them
// whole or in pieces, writing, deleting and renaming them, and text lines as
// DOS files hold them. A write here is not safe against a crash; see
// DosReplace.h for that.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MappedBytes.h"

// The length of an existing regular file, or -1.
int64_t FileLength(const std::string& dosPath);
// What the file system tells of a regular file without reading it. Two stamps
// of one host path that are equal and settled name the same content: a write
// changes the length, the inode (replaced by a rename) or a file time.
struct FileStamp {
  std::string host;
  int64_t length = 0;
  uint64_t inode = 0;
  int64_t modified = 0;  // nanoseconds since 1970
  int64_t changed = 0;   // status change, nanoseconds since 1970
  // True when both times lay more than FileTimeSettle back when the stamp was
  // taken. File times are only as fine as the file system's clock (two
  // seconds on FAT), so a write in that span can leave them as they were.
  bool settled = false;
  bool operator==(const FileStamp& other) const {
    return host == other.host && length == other.length && inode == other.inode &&
           modified == other.modified && changed == other.changed;
  }
};
constexpr int64_t FileTimeSettle = 2'000'000'000;
// Whether times taken from a file at now (nanoseconds since 1970) can still be
// left as they are by a later write.
bool TimesSettled(int64_t modified, int64_t changed, int64_t now);
// The stamp of an existing regular file, or nothing.
std::optional<FileStamp> StampFile(const std::string& dosPath);
// Deletes one file; false when it cannot.
bool DeleteFile(const std::string& dosPath);
// Renames a file; newName is a name in the same directory or a full path.
// An existing file of the new name is replaced.
bool RenameFile(const std::string& dosPath, const std::string& newName);

// The whole content of a regular file (see HostFile.h; at most
// ReadCap::ShellFile bytes); nothing when it cannot be read, with the errno
// in error when that is given (ENOENT for a path that names no file).
std::optional<std::string> ReadFile(const std::string& dosPath, int* error = nullptr);
// An estimate of the memory the shell could still take, in bytes: what the
// system reports as available, else the physical memory.
int64_t FreeMemory();

// A file opened for reading in pieces; closed when the object goes.
class InputFile {
 public:
  // Opens an existing regular file; IsOpen() tells whether that worked.
  explicit InputFile(const std::string& dosPath);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  bool IsOpen() const { return fd_ >= 0; }
  // Why it did not open: the errno, as HostFile gives it (ENOENT for a path
  // that names nothing).
  int Error() const { return error_; }
  // The file's length when it was opened.
  int64_t Length() const { return length_; }
  // Reads up to length bytes from offset on into buffer: how many were read
  // (fewer at the file's end, 0 past it), or -1 when reading failed.
  int64_t ReadAt(int64_t offset, char* buffer, int64_t length) const;
  // What the system tells of the open file now: its length and when it was
  // last written (nanoseconds); a length of -1 when it cannot tell.
  struct Stamp {
    int64_t length = -1;
    int64_t written = 0;
  };
  Stamp Now() const;
  // Maps up to length bytes from offset on, no further than the file's end
  // now (MappedBytes.h); an empty mapping when there are none or mapping
  // failed.
  MappedBytes Map(int64_t offset, int64_t length, MapAccess access = MapAccess::Read) const;

 private:
  int fd_ = -1;
  int error_ = 0;
  int64_t length_ = 0;
};
// Creates or overwrites a file with these bytes.
bool WriteFile(const std::string& dosPath, const std::string& bytes);
// Writes a scratch file in place, its first byte last: until the write is
// done, the file holds 0 there, so that a reader that requires a non-zero first
// byte never takes a half-written file for a whole one, even after a crash.
// Cheaper than ReplaceFile, as nothing is renamed or flushed; a power loss may
// lose or tear the file. False when it could not be written whole.
bool OverwriteFileMarkLast(const std::string& dosPath, const std::string& bytes);
// Splits text into lines at CR LF, LF or CR; a last line without an end counts.
std::vector<std::string> SplitTextLines(const std::string& text);
// Joins lines, each followed by CR LF.
std::string JoinTextLines(const std::vector<std::string>& lines);
