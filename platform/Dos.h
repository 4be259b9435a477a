// DOS services on a Linux host.
//
// Inside the shell every path is a DOS path: "\" or "/" separate components,
// empty components collapse, an optional drive "X:" comes first. A drive letter
// maps to the directory named by TARVO_DRIVE_<LETTER>; C: defaults to "/"; an
// unmapped drive does not exist. A path without a drive that starts with "/" is
// a host path (so TARVO100=/home/me/tarvo works whatever C: maps to); one that
// starts with "\" starts at the root of the current drive; any other path is
// relative to the current directory of its drive. As in DOS, ".." at the root
// of a drive stays at the root, so no path leaves the directory its drive maps
// to.
//
// Names match without regard to ASCII letter case, component by component: an
// exact name wins, else the first case-insensitive match in sorted order. A
// created file or directory takes the case it was given unless an entry of
// that name in another case exists.
//
// The current drive and the current directories are the shell's own state; the
// host process's working directory is never changed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Strings.h"  // names are matched with ToLower

// The value of an environment variable; "" when unset.
std::string GetEnv(const std::string& name);

// The host path a DOS path names; nothing when its drive is not mapped.
std::optional<std::string> HostPath(const std::string& dosPath);

// The current drive letter (upper case), initially C.
char CurrentDrive();
// Makes a mapped, existing drive current; false otherwise.
bool ChangeDrive(char letter);
// Changes the current directory of the path's drive (the current drive when it
// names none), as DOS CD does; false when it is not an existing directory.
bool ChangeDir(const std::string& dosPath);
// The host directory that relative paths of the current drive start from.
std::string CurrentHostDir();
// Forgets drive and directory changes: drive C, the host working directory.
void ResetDosState();

// A drive letter and the host directory it stands for.
struct DriveMapping {
  char letter;
  std::string root;
};
// Every drive that exists, A to Z: each TARVO_DRIVE_<L> that is set, and C:.
std::vector<DriveMapping> MappedDrives();
// The DOS path ("D:\GAMES\KEEN") that names an existing host path through the
// drive whose directory holds it most closely; the drive preferred wins when it
// holds it at all. Nothing when no drive holds it.
std::optional<std::string> DosPathOf(const std::string& hostPath, char preferred = 0);

// Creates one directory; false when it cannot (it exists, or its parent does not).
bool MakeDir(const std::string& dosPath);
// True for an existing directory.
bool IsDirectory(const std::string& dosPath);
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
// Deletes every file matching the wildcard pattern in the last component (for
// example "C:\TARVO\DATA\TEMP\*.TMP"). Returns how many were deleted.
int DeleteFiles(const std::string& dosPattern);
// The names of the files matching the pattern, sorted by name without regard
// to case.
std::vector<std::string> ListFiles(const std::string& dosPattern);
// Renames a file; newName is a name in the same directory or a full path.
// An existing file of the new name is replaced.
bool RenameFile(const std::string& dosPath, const std::string& newName);

// The whole content of a file; nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::string& dosPath);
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
  // The file's length when it was opened.
  int64_t Length() const { return length_; }
  // Reads the first length bytes of the file into buffer: how many were read
  // (fewer when the file became shorter), or -1 when reading failed. A large
  // read is shared among a few threads, because setting up the fresh memory
  // it lands in costs more than the copy itself. Whenever the bytes read from
  // the start on grow, arrived(count) is called on the caller's thread, so the
  // caller can work on them while the rest is still being read.
  int64_t ReadAll(char* buffer, int64_t length, const std::function<void(int64_t)>& arrived);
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

 private:
  int fd_ = -1;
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
// Whether a replacement is flushed to the disk before it counts as done.
enum class Flush {
  No,      // scratch files: a crash may lose them, a power loss may too
  ToDisk,  // files the user's work lives in: the links and the settings
};
// Writes the bytes to this process's temporary file beside the file
// (TemporaryPath) and renames it over the file, so that a crash never leaves
// neither the old nor the new content. With Flush::ToDisk the new file is
// synced before the rename and its directory after it, so that a power loss
// too keeps the old or the new content. False when it could not be done; the
// old file is then unchanged and no temporary file is left.
bool ReplaceFile(const std::string& dosPath, const std::string& bytes, Flush flush = Flush::No);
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

// DOS wildcards: "*" and "?" in the base name and the extension separately,
// without regard to case ("*.BIF" matches "logo.bif").
bool WildcardMatch(const std::string& pattern, const std::string& name);
// Splits text into lines at CR LF, LF or CR; a last line without an end counts.
std::vector<std::string> SplitTextLines(const std::string& text);
// Joins lines, each followed by CR LF.
std::string JoinTextLines(const std::vector<std::string>& lines);
