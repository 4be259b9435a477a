#include "DosPaths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>

#include "CodePage.h"
#include "DosHost.h"
#include "ProcessState.h"
#include "Strings.h"

namespace {

struct DosState {
  char drive = 'C';
  std::map<char, std::string> dirs;  // current host directory of each drive visited
};

DosState& State() {
  static DosState state;
  return state;
}
const StateReset dosReset(ResetDosState);

// The drive table in force; a fresh process has none.
std::map<char, std::string>& Table() {
  static std::map<char, std::string> table;
  return table;
}
const StateReset tableReset([] { Table().clear(); });

std::string HostCwd() {
  char buffer[4096];
  if (getcwd(buffer, sizeof buffer)) return buffer;
  return "/";
}

std::string DriveVariable(char letter) {
  return std::string("TARVO_DRIVE_") + letter;
}

// The variable of a letter wins over the table for the run it is set in.
std::optional<std::string> DriveRoot(char letter) {
  std::string value = GetEnv(DriveVariable(letter));
  if (!value.empty()) return value;
  const auto& table = Table();
  if (auto it = table.find(letter); it != table.end()) return it->second;
  if (letter == 'C') return std::string("/");
  return std::nullopt;
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// Calls visit(start, length) for each non-empty component of path, between
// separators of either kind, in order; stops when visit returns false, and
// returns false then.
template <typename Visit>
bool EachComponent(const std::string& path, Visit visit) {
  size_t start = 0;
  while (start < path.size()) {
    size_t cut = start;
    while (cut < path.size() && !IsSeparator(path[cut])) ++cut;
    if (cut > start && !visit(start, cut - start)) return false;
    start = cut + 1;
  }
  return true;
}

// Appends name to the host directory dir, with one "/" between them unless dir
// is empty or already ends in one.
void AppendComponent(std::string& dir, std::string_view name) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  dir += name;
}

std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  EachComponent(path, [&](size_t start, size_t length) {
    parts.emplace_back(path, start, length);
    return true;
  });
  return parts;
}

// The host path of a host path written with either separator, when none of its
// components is "." or "..": as ExactHostPath(SplitDosPath(path)) gives it,
// without taking the path apart.
std::optional<std::string> PlainHostPath(const std::string& path) {
  if (path.empty() || path[0] != '/') return std::nullopt;
  std::string host = "/";
  host.reserve(path.size());
  const bool plain = EachComponent(path, [&](size_t start, size_t length) {
    const std::string_view part(path.data() + start, length);
    if (part == "." || part == "..") return false;
    AppendComponent(host, part);
    return true;
  });
  if (!plain) return std::nullopt;
  return host;
}

// A host directory without the slashes at its end; "/" stays "/".
std::string WithoutTrailingSlashes(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir.empty() ? "/" : dir;
}

}  // namespace

bool Exists(const std::string& host) {
  struct stat st;
  return lstat(host.c_str(), &st) == 0;
}

std::string Join(const std::string& dir, const std::string& name) {
  std::string joined;
  joined.reserve(dir.size() + 1 + name.size());
  joined = dir;
  AppendComponent(joined, name);
  return joined;
}

std::vector<std::string> SortedEntries(const std::string& hostDir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(hostDir.empty() ? "/" : hostDir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Finds a component in a host directory: the exact name, else the first match
// without regard to case, else the name as given.
std::string MatchComponent(const std::string& hostDir, const std::string& name) {
  if (Exists(Join(hostDir, name))) return name;
  const std::string lower = ToLower(name);
  for (const std::string& entry : SortedEntries(hostDir)) {
    if (ToLower(entry) == lower) return entry;
  }
  return name;
}

std::string GetEnv(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? v : "";
}

void ResetDosState() {
  State() = DosState{};
}

void SetDriveTable(const std::vector<DriveMapping>& table) {
  std::map<char, std::string>& drives = Table();
  drives.clear();
  for (const DriveMapping& drive : table) {
    const char letter = UpperChar(drive.letter);
    if (letter >= 'A' && letter <= 'Z' && !drive.root.empty()) drives.emplace(letter, drive.root);
  }
}

std::vector<DriveMapping> DriveTableInForce() {
  std::vector<DriveMapping> table;
  for (const auto& [letter, root] : Table()) table.push_back({letter, root});
  return table;
}

bool DriveFromEnvironment(char letter) {
  return !GetEnv(DriveVariable(UpperChar(letter))).empty();
}

char CurrentDrive() {
  return State().drive;
}

std::string CurrentHostDir() {
  DosState& s = State();
  auto it = s.dirs.find(s.drive);
  if (it != s.dirs.end()) return it->second;
  if (s.drive == 'C' && !DriveFromEnvironment('C') && !Table().count('C')) return HostCwd();
  return DriveRoot(s.drive).value_or("/");
}

namespace {

std::optional<DosPathParts> SplitDosPath(const std::string& dosPath) {
  std::string rest = dosPath;
  std::string base;
  // The directory that ".." never leaves: the root of the path's drive, or
  // the host's root for a host path.
  std::string root = "/";
  bool hasDrive =
      rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]));
  if (hasDrive) {
    const char letter = UpperChar(rest[0]);
    auto driveRoot = DriveRoot(letter);
    if (!driveRoot) return std::nullopt;
    root = *driveRoot;
    rest = rest.substr(2);
    if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) {
      base = root;
    } else {
      auto it = State().dirs.find(letter);
      base = it != State().dirs.end() ? it->second : root;
    }
  } else if (!rest.empty() && rest[0] == '/') {
    base = "/";
  } else if (!rest.empty() && rest[0] == '\\') {
    auto driveRoot = DriveRoot(State().drive);
    if (!driveRoot) return std::nullopt;
    root = base = *driveRoot;
  } else {
    root = DriveRoot(State().drive).value_or("/");
    base = CurrentHostDir();
  }
  root = WithoutTrailingSlashes(root);
  std::string host = WithoutTrailingSlashes(base);
  // "." and ".." are taken by name, before any matching; as in DOS, ".." at
  // the root of a drive stays there.
  std::vector<std::string> parts;
  for (std::string& part : SplitComponents(rest)) {
    if (part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) {
        parts.pop_back();
      } else if (host != root && host.compare(0, root.size(), root) == 0 &&
                 (root == "/" || host[root.size()] == '/')) {
        const size_t cut = host.find_last_of('/');
        host = cut == 0 ? "/" : host.substr(0, cut);
      }
      continue;
    }
    parts.push_back(std::move(part));
  }
  return DosPathParts{std::move(host), std::move(parts)};
}

// The host path with every component as written.
std::string ExactHostPath(const DosPathParts& path) {
  size_t length = path.host.size();
  for (const std::string& part : path.parts) length += part.size() + 1;
  std::string exact;
  exact.reserve(length);
  exact = path.host;
  for (const std::string& part : path.parts) AppendComponent(exact, part);
  return exact;
}

// The host path with each component matched without regard to case, as far as
// the directories exist.
std::string MatchedHostPath(const DosPathParts& path) {
  std::string host = path.host;
  bool matching = true;
  for (const std::string& part : path.parts) {
    std::string name = matching ? MatchComponent(host, part) : part;
    host = Join(host, name);
    if (matching && !Exists(host)) matching = false;
  }
  return host;
}

}  // namespace

// The host path with every component as written, taken apart into parts only
// where need be; nothing when it names a drive that is not mapped.
std::optional<std::string> WrittenHostPath(const std::string& dosPath,
                                           std::optional<DosPathParts>& parts) {
  const std::string text = HostText(dosPath);
  if (std::optional<std::string> plain = PlainHostPath(text)) return plain;
  parts = SplitDosPath(text);
  if (!parts) return std::nullopt;
  return ExactHostPath(*parts);
}

// MatchedHostPath of a path that WrittenHostPath gave a host path for.
std::string MatchedHostPath(const std::string& dosPath, std::optional<DosPathParts>& parts) {
  if (!parts) parts = SplitDosPath(HostText(dosPath));
  return parts ? MatchedHostPath(*parts) : HostText(dosPath);
}

std::string HostText(const std::string& dosText) {
  auto ascii = [](const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  if (ascii(dosText)) return dosText;
  const std::string install = GetEnv("TARVO100");
  if (install.empty() || ascii(install)) return Utf8FromCp437(dosText);
  std::string out;
  size_t at = 0;
  for (size_t found; (found = dosText.find(install, at)) != std::string::npos;) {
    out += Utf8FromCp437(std::string_view(dosText).substr(at, found - at)) + install;
    at = found + install.size();
  }
  return out + Utf8FromCp437(std::string_view(dosText).substr(at));
}

std::optional<std::string> HostPath(const std::string& dosPath) {
  // The common case first: the path exists exactly as written.
  std::optional<DosPathParts> parts;
  std::optional<std::string> exact = WrittenHostPath(dosPath, parts);
  if (!exact) return std::nullopt;
  if (Exists(*exact)) return exact;
  return MatchedHostPath(dosPath, parts);
}

bool ChangeDrive(char letter) {
  letter = UpperChar(letter);
  if (letter < 'A' || letter > 'Z') return false;
  auto root = DriveRoot(letter);
  struct stat st;
  if (!root || stat(root->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  State().drive = letter;
  return true;
}

bool ChangeDir(const std::string& dosPath) {
  auto host = HostPath(dosPath);
  struct stat st;
  if (!host || stat(host->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  char letter = State().drive;
  if (dosPath.size() >= 2 && dosPath[1] == ':') {
    letter = UpperChar(dosPath[0]);
  }
  State().dirs[letter] = *host;
  return true;
}

std::vector<DriveMapping> MappedDrives() {
  std::vector<DriveMapping> drives;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (std::optional<std::string> root = DriveRoot(letter)) drives.push_back({letter, *root});
  }
  return drives;
}

std::optional<std::string> DosPathOf(const std::string& hostPath, char preferred) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path target = fs::canonical(hostPath, error);
  if (error) return std::nullopt;
  std::optional<std::string> best;
  size_t bestDepth = 0;
  for (const DriveMapping& drive : MappedDrives()) {
    const fs::path root = fs::canonical(drive.root, error);
    if (error) continue;
    // The drive holds the path when the root's components start the path's.
    auto mismatch = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    if (mismatch.first != root.end()) continue;
    std::string dos = std::string(1, drive.letter) + ":\\";
    bool held = true;
    for (auto part = mismatch.second; part != target.end() && held; ++part) {
      if (part->empty()) continue;
      const std::optional<std::string> name = Cp437FromUtf8(part->string());
      held = name.has_value();
      if (dos.back() != '\\') dos += '\\';
      dos += name.value_or("");
    }
    if (!held) continue;
    const size_t depth = static_cast<size_t>(std::distance(root.begin(), root.end()));
    if (drive.letter == preferred) return dos;
    if (!best || depth > bestDepth) {
      best = dos;
      bestDepth = depth;
    }
  }
  return best;
}

bool MakeDir(const std::string& dosPath) {
  auto host = HostPath(dosPath);
  return host && mkdir(host->c_str(), 0777) == 0;
}

bool IsDirectory(const std::string& dosPath) {
  auto host = HostPath(dosPath);
  struct stat st;
  return host && stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
