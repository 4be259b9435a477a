#include "DosReplace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "DosHost.h"
#include "DosPaths.h"

namespace {

// Temporary files of replacements end in "." + process id + TemporarySuffix.
const char* const TemporarySuffix = ".tmp";

// The process that wrote a temporary file of that name; 0 when the name is not
// one of a temporary file.
pid_t TemporaryOwner(const std::string& name) {
  const std::string suffix = TemporarySuffix;
  if (name.size() <= suffix.size() ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return 0;
  }
  const std::string stem = name.substr(0, name.size() - suffix.size());
  const size_t dot = stem.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == stem.size() || stem.size() - dot > 8)
    return 0;
  pid_t pid = 0;
  for (size_t i = dot + 1; i < stem.size(); ++i) {
    if (stem[i] < '0' || stem[i] > '9') return 0;
    pid = pid * 10 + (stem[i] - '0');
  }
  return pid;
}

bool ProcessRunning(pid_t pid) {
  return kill(pid, 0) == 0 || errno == EPERM;
}

std::string ParentDir(const std::string& host) {
  const size_t cut = host.find_last_of('/');
  if (cut == std::string::npos) return ".";
  return cut == 0 ? "/" : host.substr(0, cut);
}

void SyncDirectory(const std::string& hostDir) {
  const int fd = open(hostDir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

std::string TemporaryPath(const std::string& dosPath) {
  return dosPath + "." + std::to_string(getpid()) + TemporarySuffix;
}

bool ReplaceFile(const std::string& dosPath, const std::string& bytes, Flush flush, int* error) {
  auto failed = [&](int number) {
    if (error) *error = number;
    return false;
  };
  auto host = HostPath(dosPath);
  auto tempHost = HostPath(TemporaryPath(dosPath));
  if (!host || !tempHost) return failed(ENOENT);
  const std::string& temp = *tempHost;
  // Never through a link left at the temporary name.
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return failed(errno);
  size_t done = 0;
  int problem = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      problem = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (problem == 0 && flush == Flush::ToDisk && fsync(fd) != 0) problem = errno;
  if (close(fd) != 0 && problem == 0) problem = errno;
  if (problem == 0 && std::rename(temp.c_str(), host->c_str()) != 0) problem = errno;
  if (problem != 0) {
    unlink(temp.c_str());
    return failed(problem);
  }
  // The rename is durable once the directory that holds both names is synced.
  if (flush == Flush::ToDisk) SyncDirectory(ParentDir(*host));
  if (error) *error = 0;
  return true;
}

int RemoveStaleTemporaries(const std::string& dosDir) {
  auto dir = HostPath(dosDir);
  if (!dir) return 0;
  int deleted = 0;
  for (const std::string& name : SortedEntries(*dir)) {
    const pid_t owner = TemporaryOwner(name);
    // This process's own name counts as stale too: it is called when no
    // replacement of this process is under way, so a file of that name was
    // left by an earlier process that had the same id (as in a container,
    // where the shell tends to get the same id at every start).
    if (owner <= 0 || (owner != getpid() && ProcessRunning(owner))) continue;
    const std::string host = Join(*dir, name);
    if (IsRegularFile(host) && unlink(host.c_str()) == 0) ++deleted;
  }
  return deleted;
}
