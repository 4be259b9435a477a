/*
 * Walks a folder tree with a stack of its own instead of recursion. Each folder taken from the
 * stack is opened, checked against those already entered and listed; its files go to visit during
 * the listing, its subfolders onto the stack afterwards.
 */
#include "TreeWalk.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <utility>
#include <vector>

#include "HostFile.h"

namespace {

// A name in a folder: the folder's path, "/" unless it is empty or ends in one,
// and the name.
std::string JoinedPath(const std::string& folder, const std::string& name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace

void WalkFiles(
    const std::string& root,
    const std::function<void(const std::string& host, const std::string& relative)>& visit) {
  std::set<std::pair<dev_t, ino_t>> visited;
  std::vector<std::pair<std::string, std::string>> folders = {{root, ""}};  // host, relative
  while (!folders.empty()) {
    const auto [host, relative] = std::move(folders.back());
    folders.pop_back();
    HostFile folder(host, HostFileKind::Directory);
    if (!folder.IsOpen()) continue;
    // Inode numbers repeat between file systems, so the device belongs to the key.
    if (!visited.insert({folder.Status().st_dev, folder.Status().st_ino}).second) continue;
    // From here the descriptor must be closed by hand: closedir does it once fdopendir has taken
    // it over, close when that fails.
    const int fd = folder.Release();
    DIR* entries = fdopendir(fd);
    if (!entries) {
      close(fd);
      continue;
    }
    // Subfolders wait here until the listing is closed, so the walk holds only one folder open at
    // a time.
    std::vector<std::pair<std::string, std::string>> inner;
    while (const dirent* e = readdir(entries)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      const std::string path = JoinedPath(host, name);
      const std::string below = relative.empty() ? name : JoinedPath(relative, name);
      unsigned char type = e->d_type;
      if (type == DT_LNK || type == DT_UNKNOWN) {
        struct stat st;
        // Flag 0 follows links; a broken link fails here and is passed over.
        type = fstatat(fd, e->d_name, &st, 0) != 0 ? DT_UNKNOWN
               : S_ISDIR(st.st_mode)               ? DT_DIR
               : S_ISREG(st.st_mode)               ? DT_REG
                                                   : DT_UNKNOWN;
      }
      if (type == DT_DIR) {
        inner.emplace_back(path, below);
      } else if (type == DT_REG) {
        visit(path, below);
      }
    }
    closedir(entries);
    // Folders are walked in the order they were found.
    folders.insert(folders.end(), inner.rbegin(), inner.rend());
  }
}
