#include "HostDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

std::optional<std::vector<HostEntry>> ReadHostDirectory(const std::string& dir,
                                                        DirectoryFailure& failure) {
  failure = DirectoryFailure::None;
  HostFile opened(dir.empty() ? "/" : dir, HostFileKind::Directory);
  if (!opened.IsOpen()) {
    failure = FailureOf(opened.Error() == EINVAL ? ENOTDIR : opened.Error());
    return std::nullopt;
  }
  const int fd = opened.Release();
  DIR* d = fdopendir(fd);
  if (!d) {
    failure = FailureOf(errno);
    close(fd);
    return std::nullopt;
  }
  std::vector<HostEntry> entries;
  for (;;) {
    errno = 0;
    const dirent* e = readdir(d);
    if (!e) break;
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
    bool folder = e->d_type == DT_DIR;
    if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) folder = IsFolderAt(fd, n);
    entries.push_back({n, folder});
  }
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
  if (slash == std::string::npos || slash == 0) return "/";
  return p.substr(0, slash);
}

bool IsHostDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
