/*
 * Turns an icon name and a size into the path of a host file, and reads the ini-style texts that
 * steer the search. FindIconFile asks UserIconTheme for the starting theme and IconBaseDirs for
 * the folders. LookupWithParents then walks the themes depth first, reading each index through
 * ParseIconThemeIndex and handing it to LookupInTheme, which tries file names in the folders the
 * index lists. The set of themes seen is shared by both theme searches of one call; no result is
 * kept here between calls.
 */
#include "IconTheme.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "Dos.h"
#include "HostFile.h"
#include "Strings.h"
#include "XdgDirs.h"

namespace fs = std::filesystem;

namespace {

// The fallback covers an absent key, text without a leading number, a negative value and one above
// 100000; text after the digits is ignored, so "48px" gives 48.
int Number(const std::map<std::string, std::string>& keys, const std::string& key, int fallback) {
  const auto found = keys.find(key);
  if (found == keys.end()) return fallback;
  char* end = nullptr;
  const long value = std::strtol(found->second.c_str(), &end, 10);
  if (end == found->second.c_str() || value < 0 || value > 100000) return fallback;
  return static_cast<int>(value);
}

// The key=value lines of each group of an ini-style text.
std::map<std::string, std::map<std::string, std::string>> Groups(const std::string& text) {
  std::map<std::string, std::map<std::string, std::string>> groups;
  std::string group;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    line = Trim(line, " \t\r");
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      group = line.substr(1, line.size() - 2);
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    // emplace keeps the first value of a repeated key, and a group header that returns adds to the
    // same group. Lines before the first header land in the group with the empty name.
    groups[group].emplace(Trim(line.substr(0, equals), " \t"),
                          Trim(line.substr(equals + 1), " \t"));
  }
  return groups;
}

bool IsFile(const fs::path& path) {
  // With an error code, a path that cannot be examined counts as no file instead of throwing.
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// Whether a name is one component of a path: not empty, not "." or "..", no
// "/".
bool IsComponent(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Whether a path is relative and made of components only, so that it stays
// below the folder it is taken from.
bool IsInnerPath(const std::string& path) {
  if (path.empty() || path[0] == '/') return false;
  std::istringstream parts(path);
  for (std::string part; std::getline(parts, part, '/');) {
    if (!IsComponent(part)) return false;
  }
  // getline yields no empty part after a final slash, so "a/" is caught here, while "a//b" already
  // failed in the loop.
  return path.back() != '/';
}

// An icon file found below one of the folders: a regular file that, its links
// resolved, still lies in one of them.
bool IsIconFileIn(const fs::path& file, const std::vector<std::string>& folders) {
  if (!IsFile(file)) return false;
  std::error_code error;
  const fs::path real = fs::canonical(file, error);
  if (error) return false;
  for (const std::string& folder : folders) {
    const fs::path base = fs::canonical(folder, error);
    if (error) continue;
    const fs::path inside = real.lexically_relative(base);
    // With base /usr/share/icons, a file resolved to /usr/share/icons/x/a.png gives x/a.png and
    // passes, while /usr/share/pixmaps/a.png gives ../pixmaps/a.png and does not.
    if (!inside.empty() && *inside.begin() != "..") return true;
  }
  return false;
}

constexpr const char* Extensions[] = {".png", ".svg"};

// The index of a theme from the first icons folder that has one.
std::optional<IconThemeIndex> ThemeIndex(const std::string& theme,
                                         const std::vector<std::string>& bases) {
  for (const std::string& base : bases) {
    if (std::optional<std::string> text =
            ReadHostBytes((fs::path(base) / theme / "index.theme").string(), ReadCap::IconTheme)) {
      // The first index that can be read speaks for the theme in every base, even when it parses
      // to nothing; later bases only add icon files.
      return ParseIconThemeIndex(*text);
    }
  }
  return std::nullopt;
}

// Works in two passes: the first takes the earliest listed folder that matches the size and holds
// the icon; the second runs only when none did and goes by distance. Within a folder, the base
// order comes before the extension order, so an SVG in an earlier base beats a PNG in a later one.
std::optional<std::string> LookupInTheme(const std::string& icon, int size,
                                         const std::string& theme, const IconThemeIndex& index,
                                         const std::vector<std::string>& bases) {
  for (const IconDirectory& dir : index.directories) {
    if (!DirectoryMatchesSize(dir, size, 1)) continue;
    for (const std::string& base : bases) {
      for (const char* extension : Extensions) {
        const fs::path file = fs::path(base) / theme / dir.name / (icon + extension);
        if (IsIconFileIn(file, bases)) return file.string();
      }
    }
  }
  std::optional<std::string> closest;
  int best = INT_MAX;
  for (const IconDirectory& dir : index.directories) {
    // Folders of another scale, never matched above, compete here by their real pixels: for size
    // 32, a Fixed folder of Size 16 and Scale 2 is at distance 0.
    const int distance = DirectorySizeDistance(dir, size, 1);
    if (distance >= best) continue;
    for (const std::string& base : bases) {
      for (const char* extension : Extensions) {
        const fs::path file = fs::path(base) / theme / dir.name / (icon + extension);
        // best falls at the first hit, which ends the file checks for the rest of this folder; a
        // later folder must be strictly nearer to replace it.
        if (distance < best && IsIconFileIn(file, bases)) {
          closest = file.string();
          best = distance;
        }
      }
    }
  }
  return closest;
}

std::optional<std::string> LookupWithParents(const std::string& icon, int size,
                                             const std::string& theme,
                                             const std::vector<std::string>& bases,
                                             std::set<std::string>& seen) {
  // The name is noted before its index is read, so themes that inherit each other end the
  // recursion and one reached by two routes is searched once.
  if (!IsComponent(theme) || !seen.insert(theme).second) return std::nullopt;
  const std::optional<IconThemeIndex> index = ThemeIndex(theme, bases);
  if (!index) return std::nullopt;
  if (auto file = LookupInTheme(icon, size, theme, *index, bases)) return file;
  for (const std::string& parent : index->inherits) {
    if (parent == "hicolor") continue;  // looked at last, for every theme
    if (auto file = LookupWithParents(icon, size, parent, bases, seen)) return file;
  }
  return std::nullopt;
}

}  // namespace

IconThemeIndex ParseIconThemeIndex(const std::string& text) {
  const auto groups = Groups(text);
  IconThemeIndex index;
  const auto head = groups.find("Icon Theme");
  // Without this group the theme counts as present but has no folders and no parents.
  if (head == groups.end()) return index;
  auto get = [&](const std::string& key) {
    const auto found = head->second.find(key);
    return found == head->second.end() ? std::string() : found->second;
  };
  // Themes are folders beside this one and directories folders below it:
  // names that would lead elsewhere are left out.
  for (const std::string& parent : SplitList(get("Inherits"), ',')) {
    if (IsComponent(parent)) index.inherits.push_back(parent);
  }
  std::vector<std::string> names = SplitList(get("Directories"), ',');
  for (const std::string& name : SplitList(get("ScaledDirectories"), ',')) names.push_back(name);
  for (const std::string& name : names) {
    if (!IsInnerPath(name)) continue;
    const auto group = groups.find(name);
    if (group == groups.end()) continue;
    const auto& keys = group->second;
    IconDirectory dir;
    dir.name = name;
    dir.size = Number(keys, "Size", 0);
    if (dir.size == 0) continue;
    const auto type = keys.find("Type");
    const std::string kind = type == keys.end() ? "Threshold" : type->second;
    // An unknown Type is treated as Threshold, like a missing one.
    dir.type = kind == "Fixed"      ? IconDirectory::Type::Fixed
               : kind == "Scalable" ? IconDirectory::Type::Scalable
                                    : IconDirectory::Type::Threshold;
    dir.minSize = Number(keys, "MinSize", dir.size);
    dir.maxSize = Number(keys, "MaxSize", dir.size);
    dir.threshold = Number(keys, "Threshold", 2);
    dir.scale = std::max(1, Number(keys, "Scale", 1));
    index.directories.push_back(dir);
  }
  return index;
}

bool DirectoryMatchesSize(const IconDirectory& dir, int size, int scale) {
  if (dir.scale != scale) return false;
  switch (dir.type) {
    case IconDirectory::Type::Fixed:
      return dir.size == size;
    case IconDirectory::Type::Scalable:
      return dir.minSize <= size && size <= dir.maxSize;
    case IconDirectory::Type::Threshold:
      // Both ends count: Size 48 with Threshold 2 takes 46 to 50.
      return dir.size - dir.threshold <= size && size <= dir.size + dir.threshold;
  }
  return false;
}

// Compares in real pixels, with the folder's range multiplied by its scale: a Scalable folder of
// 16 to 64 at Scale 2 covers 32 to 128, so size 24 at scale 1 is 8 away.
int DirectorySizeDistance(const IconDirectory& dir, int size, int scale) {
  const int wanted = size * scale;
  int low = dir.size, high = dir.size;
  if (dir.type == IconDirectory::Type::Scalable) {
    low = dir.minSize;
    high = dir.maxSize;
  } else if (dir.type == IconDirectory::Type::Threshold) {
    low = dir.size - dir.threshold;
    high = dir.size + dir.threshold;
  }
  if (wanted < low * dir.scale) return low * dir.scale - wanted;
  if (wanted > high * dir.scale) return wanted - high * dir.scale;
  return 0;
}

std::vector<std::string> IconBaseDirs() {
  std::vector<std::string> bases;
  if (const std::string home = GetEnv("HOME"); !home.empty()) bases.push_back(home + "/.icons");
  if (const std::string data = XdgDataHome(); !data.empty()) bases.push_back(data + "/icons");
  for (const std::string& dir : XdgDataDirs()) bases.push_back(dir + "/icons");
  return bases;
}

std::string UserIconTheme() {
  const std::string config = XdgConfigHome();
  for (const std::string& file : {config.empty() ? std::string() : config + "/gtk-3.0/settings.ini",
                                  std::string("/etc/gtk-3.0/settings.ini")}) {
    if (file.empty()) continue;
    if (std::optional<std::string> text = ReadHostBytes(file, ReadCap::IconTheme)) {
      const auto groups = Groups(*text);
      const auto settings = groups.find("Settings");
      // A file without the group, or without a usable name in it, leaves the choice to the next
      // file.
      if (settings == groups.end()) continue;
      const auto name = settings->second.find("gtk-icon-theme-name");
      if (name != settings->second.end() && IsComponent(name->second)) return name->second;
    }
  }
  return "Adwaita";
}

std::optional<std::string> FindIconFile(const std::string& iconName, int size) {
  if (iconName.empty()) return std::nullopt;
  if (iconName[0] == '/') {
    if (IsFile(iconName)) return iconName;
    return std::nullopt;
  }
  if (!IsComponent(iconName)) return std::nullopt;
  const std::vector<std::string> bases = IconBaseDirs();
  std::set<std::string> seen;
  if (auto file = LookupWithParents(iconName, size, UserIconTheme(), bases, seen)) return file;
  // seen still holds the themes tried above, so a user's theme that is hicolor itself is not
  // searched twice.
  if (auto file = LookupWithParents(iconName, size, "hicolor", bases, seen)) return file;
  // The pixmaps folders hold plain files, some named with their extension.
  for (const std::string& data : XdgDataDirs()) {
    const std::string dir = data + "/pixmaps";
    for (const char* extension : Extensions) {
      const fs::path file = fs::path(dir) / (iconName + extension);
      if (IsIconFileIn(file, {dir})) return file.string();
    }
    const fs::path named = fs::path(dir) / iconName;
    // The name is used as it stands here, so "tool.png" is found after "tool.png.png" and
    // "tool.png.svg" were tried.
    const std::string extension = named.extension().string();
    if ((extension == ".png" || extension == ".svg") && IsIconFileIn(named, {dir})) {
      return named.string();
    }
  }
  return std::nullopt;
}
