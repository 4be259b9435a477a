/*
 * Carries out the file operations on DOS paths with POSIX calls. Functions that take a DOS path
 * first turn it into a host path and give up when there is none, then work on the host file.
 * Failure comes back as a value (false, -1, an empty optional or an errno), not as an exception
 * raised here. InputFile instead keeps one descriptor from construction to destruction, and its
 * reads, stamps and mappings all go through it.
 */
#include "DosFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "DosHost.h"
#include "DosPaths.h"
#include "HostFile.h"

namespace {

bool WriteAllAt(int fd, const char* data, size_t size, off_t offset) {
  size_t done = 0;
  while (done < size) {
    // pwrite may take only part of the data, so each round goes on from what is done; a signal
    // before any byte was written just repeats the round.
    const ssize_t n = pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 counts as failure too, since repeating it could loop forever.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool IsRegularFile(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t FileLength(const std::string& dosPath) {
  auto host = HostPath(dosPath);
  struct stat st;
  if (!host || stat(host->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return st.st_size;
}

bool TimesSettled(int64_t modified, int64_t changed, int64_t now) {
  // The later of the two times decides, and the bound is strict: with now at 10 s and times of 7 s
  // and 8 s, 8 < 8 is false, so the file is not settled yet.
  return std::max(modified, changed) < now - FileTimeSettle;
}

std::optional<FileStamp> StampFile(const std::string& dosPath) {
  // One look-up when the path exists as written, as HostPath would take it.
  std::optional<DosPathParts> parts;
  std::optional<std::string> exact = WrittenHostPath(dosPath, parts);
  if (!exact) return std::nullopt;
  std::string host = std::move(*exact);
  struct stat st;
  if (stat(host.c_str(), &st) != 0) {
    // Matching without regard to case is put off until the path as written fails; it reuses the
    // parts that WrittenHostPath may have filled.
    host = MatchedHostPath(dosPath, parts);
    if (stat(host.c_str(), &st) != 0) return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  auto nanoseconds = [](const timespec& t) {
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
  };
  FileStamp stamp;
  stamp.host = std::move(host);
  stamp.length = st.st_size;
  stamp.inode = st.st_ino;
  stamp.modified = nanoseconds(st.st_mtim);
  stamp.changed = nanoseconds(st.st_ctim);
  stamp.settled = TimesSettled(stamp.modified, stamp.changed, nanoseconds(now));
  return stamp;
}

bool DeleteFile(const std::string& dosPath) {
  auto host = HostPath(dosPath);
  // stat follows links but unlink does not: for a link to a regular file, the link goes and its
  // target stays. Directories are refused.
  return host && IsRegularFile(*host) && unlink(host->c_str()) == 0;
}

bool RenameFile(const std::string& dosPath, const std::string& newName) {
  auto from = HostPath(dosPath);
  if (!from) return false;
  std::optional<std::string> to;
  if (newName.find_first_of("\\/:") == std::string::npos) {
    size_t cut = from->find_last_of('/');
    const std::string dir = cut == std::string::npos ? "." : from->substr(0, cut + 1);
    // An existing name that differs only in case is taken as the target, so renaming to NEW.TXT
    // beside new.txt replaces new.txt instead of adding a second file.
    to = Join(dir, MatchComponent(dir, newName));
  } else {
    to = HostPath(newName);
  }
  return to && std::rename(from->c_str(), to->c_str()) == 0;
}

std::optional<std::string> ReadFile(const std::string& dosPath, int* error) {
  const std::optional<std::string> host = HostPath(dosPath);
  if (!host) {
    if (error) *error = ENOENT;
    return std::nullopt;
  }
  return ReadHostBytes(*host, ReadCap::ShellFile, error);
}

int64_t FreeMemory() {
  std::ifstream info("/proc/meminfo");
  for (std::string line; std::getline(info, line);) {
    if (line.rfind("MemAvailable:", 0) == 0) {
      // 13 is the length of "MemAvailable:"; the number after it is in units of 1024 bytes.
      std::istringstream fields(line.substr(13));
      int64_t kilobytes = 0;
      if (fields >> kilobytes) return kilobytes * 1024;
    }
  }
  return static_cast<int64_t>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
}

InputFile::InputFile(const std::string& dosPath) {
  auto host = HostPath(dosPath);
  if (!host) {
    error_ = ENOENT;
    return;
  }
  HostFile file(*host, HostFileKind::Regular);
  error_ = file.Error();
  length_ = file.Status().st_size;
  // Taken last, after the error and status are read; from here on the destructor closes the
  // descriptor.
  fd_ = file.Release();
}

InputFile::~InputFile() {
  if (fd_ >= 0) close(fd_);
}

int64_t InputFile::ReadAt(int64_t offset, char* buffer, int64_t length) const {
  if (fd_ < 0 || offset < 0 || length < 0) return -1;
  int64_t n = 0;
  while (n < length) {
    const ssize_t r = pread(fd_, buffer + n, static_cast<size_t>(length - n), offset + n);
    if (r < 0 && errno == EINTR) continue;
    // An error discards the count of earlier rounds, so the caller gets -1 even if part of the
    // buffer was filled.
    if (r < 0) return -1;
    if (r == 0) break;
    n += r;
  }
  return n;
}

InputFile::Stamp InputFile::Now() const {
  struct stat st;
  if (fd_ < 0 || fstat(fd_, &st) != 0) return Stamp{};
  return Stamp{static_cast<int64_t>(st.st_size),
               static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

MappedBytes InputFile::Map(int64_t offset, int64_t length, MapAccess access) const {
  const Stamp now = Now();
  // For a file of 100 bytes, offset 90 and length 50 give 10; offset 120 gives -20 and so an empty
  // mapping. A failed Now() has length -1, which ends the same way for offsets from 0 up.
  length = std::min(length, now.length - offset);
  if (length <= 0) return MappedBytes();
  return MappedBytes(fd_, offset, length, access);
}

bool WriteFile(const std::string& dosPath, const std::string& bytes) {
  auto host = HostPath(dosPath);
  if (!host) return false;
  std::ofstream out(*host, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the check because buffered bytes may only reach the file here, and a failure
  // then must count.
  out.close();
  return !out.fail();
}

bool OverwriteFileMarkLast(const std::string& dosPath, const std::string& bytes) {
  auto host = HostPath(dosPath);
  // Empty content is refused, as it has no first byte to serve as the mark.
  if (!host || bytes.empty()) return false;
  // Not truncated on open: on ext4 a truncated and rewritten file, like a
  // renamed one, is pushed out to the disk at close.
  const int fd = open(host->c_str(), O_WRONLY | O_CREAT, 0666);
  if (fd < 0) return false;
  struct stat st;
  const char unmarked = '\0';
  const off_t size = static_cast<off_t>(bytes.size());
  // The order matters, and && stops at the first failure, before the real first byte is written.
  // "ABC" over a 5-byte file: 0 at offset 0, "BC" at 1, cut to 3 bytes, then "A" at 0. An empty
  // file needs no mark, since writing from offset 1 leaves a gap that reads as 0.
  const bool done = fstat(fd, &st) == 0 && (st.st_size == 0 || WriteAllAt(fd, &unmarked, 1, 0)) &&
                    WriteAllAt(fd, bytes.data() + 1, bytes.size() - 1, 1) &&
                    (st.st_size <= size || ftruncate(fd, size) == 0) &&
                    WriteAllAt(fd, bytes.data(), 1, 0);
  // close stands first so that it runs even when a write failed.
  return close(fd) == 0 && done;
}

std::vector<std::string> SplitTextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // Skips the LF of a CR LF pair, which would otherwise add an empty line: "a\r\n\nb" gives
      // "a", "" and "b".
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string JoinTextLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}
