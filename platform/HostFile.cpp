/*
 * Opens host files for reading and reads them whole or in part within a byte limit. The
 * constructor does the checking and sets fd_ only at its end, so an object either holds a
 * descriptor of the wanted kind or holds -1 and an errno. The read methods test fd_ first and
 * leave that errno alone, which lets ReadHostBytes open, read and ask for the error once.
 */
#include "HostFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

HostFile::HostFile(const std::string& hostPath, HostFileKind kind) {
  const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                    (kind == HostFileKind::Directory ? O_DIRECTORY : 0);
  const int fd = open(hostPath.empty() ? "" : hostPath.c_str(), flags);
  if (fd < 0) {
    error_ = errno;
    return;
  }
  // The fstat comes first because the next line reads the status it fills in. If it fails, status_
  // keeps its zeros, neither kind matches and the error becomes EINVAL.
  const bool isDirectory = fstat(fd, &status_) == 0 && S_ISDIR(status_.st_mode);
  const bool isRegular = S_ISREG(status_.st_mode);
  if (kind == HostFileKind::Regular ? !isRegular : !isDirectory) {
    error_ = kind == HostFileKind::Regular && isDirectory   ? EISDIR
             : kind == HostFileKind::Directory && isRegular ? ENOTDIR
                                                            : EINVAL;
    close(fd);
    return;
  }
  // Reads of a regular file or a directory never wait anyway; blocking again,
  // so that a reader that takes EAGAIN for a failure never sees it.
  const int status = fcntl(fd, F_GETFL);
  if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0) {
    error_ = errno;
    close(fd);
    return;
  }
  fd_ = fd;
}

HostFile::~HostFile() {
  if (fd_ >= 0) close(fd_);
}

// The moved-from object is left with -1, so that only one destructor closes the descriptor.
HostFile::HostFile(HostFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(other.error_), status_(other.status_) {}

int HostFile::Release() {
  return std::exchange(fd_, -1);
}

// Reads from the file's current position, so a second call on the same object finds the end at
// once and gives an empty string.
std::optional<std::string> HostFile::ReadAll(int64_t cap) {
  if (fd_ < 0) return std::nullopt;
  if (status_.st_size > cap) {
    error_ = EFBIG;
    return std::nullopt;
  }
  // Sized for the whole file plus one byte, so that the read which finds the
  // end is the second one; a file that grows meanwhile is read on to its end.
  std::string bytes(static_cast<size_t>(std::max<off_t>(status_.st_size, 0)) + 1, '\0');
  size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (static_cast<int64_t>(filled) > cap) {
        error_ = EFBIG;
        return std::nullopt;
      }
      // The buffer doubles but stops at one byte over the cap, and that extra byte is what proves
      // a file too large. With a cap of 8 it ends at 9 bytes: filling all 9 gives EFBIG, while a
      // file of 8 leaves one free for the read that finds the end.
      bytes.resize(std::min<size_t>(bytes.size() * 2, static_cast<size_t>(cap) + 1));
    }
    const ssize_t n = read(fd_, bytes.data() + filled, bytes.size() - filled);
    if (n > 0) {
      filled += static_cast<size_t>(n);
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      error_ = errno;
      return std::nullopt;
    }
  }
  if (static_cast<int64_t>(filled) > cap) {
    error_ = EFBIG;
    return std::nullopt;
  }
  bytes.resize(filled);
  return bytes;
}

std::optional<std::string> HostFile::ReadAt(int64_t offset, int64_t count, int64_t cap) {
  if (fd_ < 0) return std::nullopt;
  if (offset < 0 || count < 0) {
    error_ = EINVAL;
    return std::nullopt;
  }
  // Checked before the buffer is allocated, so cap also bounds the memory taken.
  if (count > cap) {
    error_ = EFBIG;
    return std::nullopt;
  }
  std::string bytes(static_cast<size_t>(count), '\0');
  size_t filled = 0;
  // A read may bring less than asked, so it goes on from offset + filled. With 100 bytes in the
  // file, offset 90 and count 20 give 10 bytes.
  while (filled < bytes.size()) {
    const ssize_t n = pread(fd_, bytes.data() + filled, bytes.size() - filled,
                            static_cast<off_t>(offset + static_cast<int64_t>(filled)));
    if (n > 0) {
      filled += static_cast<size_t>(n);
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      error_ = errno;
      return std::nullopt;
    }
  }
  bytes.resize(filled);
  return bytes;
}

std::optional<std::string> ReadHostBytes(const std::string& hostPath, int64_t cap, int* error) {
  HostFile file(hostPath, HostFileKind::Regular);
  std::optional<std::string> bytes = file.ReadAll(cap);
  if (error) *error = bytes ? 0 : file.Error();
  return bytes;
}

std::string FileErrorText(int error) {
  switch (error) {
    case EINVAL:
      return "it is not a regular file";
    case EFBIG:
      return "it is larger than the shell reads";
    default:
      return std::strerror(error);
  }
}
