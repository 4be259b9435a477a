/*
 * Keeps at most one directory lock per process, in a single descriptor shared by all functions
 * here. LockTree first recognises a tree it already holds, then tries a descriptor handed down in
 * the environment, and last opens and locks the directory itself. When another process has the
 * lock, /proc/locks is searched for its name.
 */
#include "TreeLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ProcessState.h"

namespace {

int lockFd = -1;

void CloseLock() {
  if (lockFd < 0) return;
  close(lockFd);
  lockFd = -1;
}
const StateReset reset(CloseLock);

bool SameFile(int fd, const struct stat& file) {
  struct stat st {};
  return fd >= 0 && fstat(fd, &st) == 0 && st.st_dev == file.st_dev && st.st_ino == file.st_ino;
}

// The process that holds the flock of the file, as /proc/locks lists it.
std::string Holder(const struct stat& file) {
  char id[64];
  // Built in the form /proc/locks uses, hexadecimal device numbers and a decimal inode: device 8:2
  // with inode 1234 gives "08:02:1234".
  std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(file.st_dev), minor(file.st_dev),
                static_cast<unsigned long long>(file.st_ino));
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, pid, where;
    fields >> number >> kind;
    if (kind == "->") continue;  // a waiter, not a holder
    fields >> mode >> access >> pid >> where;
    if (kind != "FLOCK" || where != id) continue;
    std::string name;
    std::getline(std::ifstream("/proc/" + pid + "/comm"), name);
    return "process " + pid + (name.empty() ? "" : " (" + name + ")");
  }
  return "another process";
}

}  // namespace

bool LockTree(const std::string& dir, std::string& holder) {
  struct stat want {};
  if (stat(dir.c_str(), &want) != 0 || !S_ISDIR(want.st_mode)) return true;
  // Compared by device and inode, so another spelling of the same path matches too. This has to
  // come before CloseLock, which would let the held lock go.
  if (SameFile(lockFd, want)) return true;
  CloseLock();
  // A lock handed down is the parent's own open directory: locking it again
  // succeeds only while no other process holds the tree.
  if (const char* handed = std::getenv(TreeLockVariable)) {
    const int fd = std::atoi(handed);
    // Removed once read, so that neither a later call nor a child takes up the number again.
    unsetenv(TreeLockVariable);
    // The bound leaves out the standard streams and the 0 that atoi gives for text without a
    // number.
    if (fd > 2 && SameFile(fd, want) && flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // Later children get the descriptor only when it is passed to them on purpose.
      fcntl(fd, F_SETFD, FD_CLOEXEC);
      lockFd = fd;
      return true;
    }
  }
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lockFd = fd;
    return true;
  }
  close(fd);
  holder = Holder(want);
  return false;
}

int TreeLockDescriptor() {
  return lockFd;
}
