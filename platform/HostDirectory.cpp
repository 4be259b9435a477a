/*
 * Lists a host directory into a compact table and answers small questions about host paths. A
 * listing opens the directory through HostFile, hands the descriptor to a directory stream and
 * packs each entry into HostEntries, where Add and Name must agree on one bit layout. Listing and
 * joining take an empty directory name as the root.
 */
#include "HostDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "Dos.h"
#include "HostFile.h"

namespace {

DirectoryFailure FailureOf(int error) {
  switch (error) {
    case ENOENT:
      return DirectoryFailure::Missing;
    case ENOTDIR:
      return DirectoryFailure::NotDirectory;
    case EACCES:
    case EPERM:
      return DirectoryFailure::Denied;
    default:
      return DirectoryFailure::Other;
  }
}

// Whether the entry at dirFd is a folder, by a status call (followed links).
bool IsFolderAt(int dirFd, const char* name) {
  struct stat st;
  return fstatat(dirFd, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string_view HostEntries::Name(size_t index) const {
  // Unpacks what Add packed. The view points into a block, so it must not outlive this object, but
  // later calls of Add leave it valid: they move the pointers to the blocks, not the blocks.
  const uint64_t e = entries_[index];
  const uint64_t place = e >> 20;
  const auto length = static_cast<size_t>((e >> 1) & 0x7FFFF);
  return {blocks_[place >> BlockBits].get() + (place & ((uint64_t{1} << BlockBits) - 1)), length};
}

void HostEntries::Add(std::string_view name, bool directory) {
  name = name.substr(0, MaxName);
  constexpr size_t BlockBytes = size_t{1} << BlockBits;
  // A name never straddles two blocks. As used_ starts at a full block, the first non-empty name
  // allocates one.
  if (used_ + name.size() > BlockBytes) {
    blocks_.push_back(std::make_unique<char[]>(BlockBytes));
    used_ = 0;
  }
  std::memcpy(blocks_.back().get() + used_, name.data(), name.size());
  // A folder "abc" added first has place 0 and gives 3 << 1 | 1 = 7; a file "de" after it has
  // place 3 and gives 3 << 20 | 2 << 1.
  const uint64_t place = (static_cast<uint64_t>(blocks_.size() - 1) << BlockBits) | used_;
  entries_.push_back(place << 20 | static_cast<uint64_t>(name.size()) << 1 |
                     static_cast<uint64_t>(directory));
  used_ += name.size();
}

std::optional<HostEntries> ReadHostDirectory(const std::string& dir, DirectoryFailure& failure) {
  failure = DirectoryFailure::None;
  HostFile opened(dir.empty() ? "/" : dir, HostFileKind::Directory);
  if (!opened.IsOpen()) {
    failure = FailureOf(opened.Error() == EINVAL ? ENOTDIR : opened.Error());
    return std::nullopt;
  }
  // From here the descriptor is this function's to close, and once fdopendir succeeds, closedir
  // closes it.
  const int fd = opened.Release();
  DIR* d = fdopendir(fd);
  if (!d) {
    failure = FailureOf(errno);
    close(fd);
    return std::nullopt;
  }
  HostEntries entries;
  for (;;) {
    // A null from readdir means the end or an error, and only errno tells them apart. It is
    // cleared each time round because the status call below may set it.
    errno = 0;
    const dirent* e = readdir(d);
    if (!e) break;
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
    bool folder = e->d_type == DT_DIR;
    if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) folder = IsFolderAt(fd, n);
    entries.Add(n, folder);
  }
  // Saved before closedir can change errno. After an error the entries read so far are dropped.
  const int readError = errno;
  closedir(d);
  if (readError != 0) {
    failure = FailureOf(readError);
    return std::nullopt;
  }
  return entries;
}

HostEntryDetails EntryDetails(const std::string& dir, const std::string& name) {
  HostEntryDetails details;
  const std::string path = JoinHostPath(dir, name);
  struct stat st;
  if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) return details;
  details.exists = true;
  details.size = S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
  details.modified = static_cast<int64_t>(st.st_mtim.tv_sec);
  return details;
}

std::string LocalDateTime(int64_t seconds) {
  const time_t t = static_cast<time_t>(seconds);
  struct tm local {};
  if (!localtime_r(&t, &local)) return "";
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
  return text;
}

std::string HomeFolder() {
  std::string home = GetEnv("HOME");
  if (!home.empty() && home[0] == '/') return home;
  // The user database's record is in storage that a later lookup may overwrite, so the folder is
  // returned as a copy.
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && user->pw_dir[0] == '/') {
    return user->pw_dir;
  }
  return "";
}

std::string JoinHostPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return "/" + name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string HostParent(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const size_t slash = p.rfind('/');
  // "/usr/lib/" gives "/usr"; "/usr" and a bare "usr" both give "/".
  if (slash == std::string::npos || slash == 0) return "/";
  return p.substr(0, slash);
}

bool IsHostDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
