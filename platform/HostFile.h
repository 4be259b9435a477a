// The one way host files are opened for reading: whatever a name leads to (a
// FIFO, a device, a socket, a file swapped for one of those after a check), the
// open never waits and what was opened is checked before it is used.
//
// A file is opened with O_NONBLOCK and O_NOCTTY, so that neither a FIFO
// without a writer nor a terminal or device can make the open wait or take
// the process over; fstat of the descriptor then tells what was opened, and
// only a regular file (or a directory, where one is wanted) is kept, its
// descriptor made blocking again. Reading a whole file is capped per kind of
// file, so that a huge or sparse file costs no more than its cap.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

// What a file is opened as.
enum class HostFileKind { Regular, Directory };

// The most bytes read of a file of each kind, whole.
namespace ReadCap {
inline constexpr int64_t DesktopEntry = 1 << 20;  // a .desktop file
inline constexpr int64_t IconTheme = 1 << 20;     // an index.theme, a settings.ini
inline constexpr int64_t Picture = 4 << 20;       // an icon's PNG or SVG
inline constexpr int64_t MimeDatabase = 8 << 20;  // a file of the shared MIME database
// One table of a program's ELF headers (its program headers, its dynamic
// section, its string table of names).
inline constexpr int64_t ElfTable = 1 << 20;
// Anything else the shell reads whole (its settings, links, fonts, icons,
// screen dumps): more than the largest of them, a full link file.
inline constexpr int64_t ShellFile = 64 << 20;
}  // namespace ReadCap

// An open host file or directory; closed when the object goes.
class HostFile {
 public:
  // Opens hostPath as kind. IsOpen() tells whether that worked, Error() why
  // not: the errno of the open, ENOTDIR or EISDIR when it is a directory where
  // a file is wanted or the other way round, EINVAL for anything else.
  HostFile(const std::string& hostPath, HostFileKind kind);
  ~HostFile();
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;
  HostFile(HostFile&& other) noexcept;

  bool IsOpen() const { return fd_ >= 0; }
  int Error() const { return error_; }
  int Descriptor() const { return fd_; }
  // The status of what was opened.
  const struct stat& Status() const { return status_; }
  // Gives up the descriptor to the caller, who closes it.
  int Release();

  // Reads the whole file of at most cap bytes (a file that grows meanwhile is
  // read to its end, or to the cap). Nothing when reading fails (Error()
  // tells why) or the file holds more than cap bytes (EFBIG).
  std::optional<std::string> ReadAll(int64_t cap);
  // Reads at most count bytes (no more than cap) from offset on, without
  // moving the file's position: fewer where the file ends first. Nothing when
  // count is over cap (EFBIG), offset or count is negative (EINVAL) or reading
  // fails (Error() tells why).
  std::optional<std::string> ReadAt(int64_t offset, int64_t count, int64_t cap);

 private:
  int fd_ = -1;
  int error_ = 0;
  struct stat status_ {};
};

// The whole content of the regular host file at hostPath, at most cap bytes;
// nothing when it cannot be opened as one or read (error, when given, gets
// the errno as HostFile and ReadAll set it).
std::optional<std::string> ReadHostBytes(const std::string& hostPath, int64_t cap,
                                         int* error = nullptr);

// The reason of an errno in words, for a message ("Permission denied", "No
// space left on device"; "it is not a regular file" for EINVAL, "it is larger
// than the shell reads" for EFBIG).
std::string FileErrorText(int error);
