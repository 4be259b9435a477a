/*
 * Resolves desktop directories from the environment: UserDir serves the two per-user directories,
 * while the system's list is cut up by SplitList and filtered.
 */
#include "XdgDirs.h"

#include <sstream>

#include "Dos.h"
#include "Strings.h"

namespace {

// The directory a variable names when it is absolute, else HOME's fallback.
std::string UserDir(const char* variable, const char* underHome) {
  std::string value = GetEnv(variable);
  if (!value.empty() && value[0] == '/') return value;
  const std::string home = GetEnv("HOME");
  return home.empty() ? "" : home + underHome;
}

}  // namespace

std::string XdgDataHome() {
  return UserDir("XDG_DATA_HOME", "/.local/share");
}

std::vector<std::string> XdgDataDirs() {
  std::vector<std::string> dirs;
  for (const std::string& dir : SplitList(GetEnv("XDG_DATA_DIRS"), ':')) {
    // SplitList leaves out empty parts, so dir[0] exists here. Skipped relative entries can leave
    // the list empty, which brings in the defaults.
    if (dir[0] == '/') dirs.push_back(dir);
  }
  if (dirs.empty()) dirs = {"/usr/local/share", "/usr/share"};
  return dirs;
}

std::string XdgConfigHome() {
  return UserDir("XDG_CONFIG_HOME", "/.config");
}

std::vector<std::string> SplitList(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) {
    // Trimming comes before the empty test, so "a: :b" gives just "a" and "b".
    part = Trim(part, " \t\r");
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}
