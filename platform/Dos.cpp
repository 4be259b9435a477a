#include "Dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <system_error>
#include <thread>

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

std::string HostCwd() {
  char buffer[4096];
  if (getcwd(buffer, sizeof buffer)) return buffer;
  return "/";
}

std::optional<std::string> DriveRoot(char letter) {
  std::string value = GetEnv(std::string("TARVO_DRIVE_") + letter);
  if (!value.empty()) return value;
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

// Splits a DOS pattern path into its directory (host) and its last component.
bool SplitPattern(const std::string& dosPattern, std::string& hostDir, std::string& pattern) {
  size_t cut = dosPattern.find_last_of("\\/");
  std::string dirPart;
  if (cut == std::string::npos) {
    if (dosPattern.size() >= 2 && dosPattern[1] == ':') {
      dirPart = dosPattern.substr(0, 2);
      pattern = dosPattern.substr(2);
    } else {
      pattern = dosPattern;
    }
  } else {
    dirPart = dosPattern.substr(0, cut + 1);
    pattern = dosPattern.substr(cut + 1);
  }
  auto host = HostPath(dirPart.empty() ? std::string(".") : dirPart);
  if (!host) return false;
  hostDir = *host;
  return true;
}

// Matches one part (base name or extension) against a pattern of "*" and "?"
// without regard to case. A mismatch after a "*" lets that "*" take one more
// character and tries again from there; only the last "*" ever needs to, so
// the cost stays within the product of the two lengths however many "*" the
// pattern holds.
bool MatchPart(const std::string& p, const std::string& n) {
  auto same = [](char a, char b) { return LowerChar(a) == LowerChar(b); };
  size_t pi = 0, ni = 0;
  size_t star = std::string::npos, resume = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      resume = ni;
    } else if (pi < p.size() && (p[pi] == '?' || same(p[pi], n[ni]))) {
      ++pi;
      ++ni;
    } else if (star != std::string::npos) {
      pi = star + 1;
      ni = ++resume;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

void SplitName(const std::string& name, std::string& base, std::string& ext) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) {
    base = name;
    ext.clear();
  } else {
    base = name.substr(0, dot);
    ext = name.substr(dot + 1);
  }
}

bool IsRegularFile(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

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

std::string GetEnv(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? v : "";
}

void ResetDosState() {
  State() = DosState{};
}

char CurrentDrive() {
  return State().drive;
}

std::string CurrentHostDir() {
  DosState& s = State();
  auto it = s.dirs.find(s.drive);
  if (it != s.dirs.end()) return it->second;
  if (s.drive == 'C' && GetEnv("TARVO_DRIVE_C").empty()) return HostCwd();
  return DriveRoot(s.drive).value_or("/");
}

namespace {

// A DOS path taken apart: the host directory it starts from and the components
// that follow, "." and ".." applied.
struct DosPathParts {
  std::string host;
  std::vector<std::string> parts;
};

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

// The host path with every component as written, taken apart into parts only
// where need be; nothing when it names a drive that is not mapped.
std::optional<std::string> WrittenHostPath(const std::string& dosPath,
                                           std::optional<DosPathParts>& parts) {
  if (std::optional<std::string> plain = PlainHostPath(dosPath)) return plain;
  parts = SplitDosPath(dosPath);
  if (!parts) return std::nullopt;
  return ExactHostPath(*parts);
}

// MatchedHostPath of a path that WrittenHostPath gave a host path for.
std::string MatchedHostPath(const std::string& dosPath, std::optional<DosPathParts>& parts) {
  if (!parts) parts = SplitDosPath(dosPath);
  return parts ? MatchedHostPath(*parts) : dosPath;
}

}  // namespace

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
    for (auto part = mismatch.second; part != target.end(); ++part) {
      if (part->empty()) continue;
      if (dos.back() != '\\') dos += '\\';
      dos += part->string();
    }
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

int64_t FileLength(const std::string& dosPath) {
  auto host = HostPath(dosPath);
  struct stat st;
  if (!host || stat(host->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return st.st_size;
}

bool TimesSettled(int64_t modified, int64_t changed, int64_t now) {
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
  return host && IsRegularFile(*host) && unlink(host->c_str()) == 0;
}

int DeleteFiles(const std::string& dosPattern) {
  std::string dir, pattern;
  if (!SplitPattern(dosPattern, dir, pattern)) return 0;
  int deleted = 0;
  for (const std::string& name : SortedEntries(dir)) {
    if (!WildcardMatch(pattern, name)) continue;
    const std::string host = Join(dir, name);
    if (IsRegularFile(host) && unlink(host.c_str()) == 0) ++deleted;
  }
  return deleted;
}

std::vector<std::string> ListFiles(const std::string& dosPattern) {
  std::vector<std::string> names;
  std::string dir, pattern;
  if (!SplitPattern(dosPattern, dir, pattern)) return names;
  for (const std::string& name : SortedEntries(dir)) {
    if (WildcardMatch(pattern, name) && IsRegularFile(Join(dir, name))) names.push_back(name);
  }
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return ToLower(a) < ToLower(b);
  });
  return names;
}

bool RenameFile(const std::string& dosPath, const std::string& newName) {
  auto from = HostPath(dosPath);
  if (!from) return false;
  std::optional<std::string> to;
  if (newName.find_first_of("\\/:") == std::string::npos) {
    size_t cut = from->find_last_of('/');
    const std::string dir = cut == std::string::npos ? "." : from->substr(0, cut + 1);
    to = Join(dir, MatchComponent(dir, newName));
  } else {
    to = HostPath(newName);
  }
  return to && std::rename(from->c_str(), to->c_str()) == 0;
}

std::optional<std::string> ReadFile(const std::string& dosPath) {
  auto host = HostPath(dosPath);
  if (!host) return std::nullopt;
  // Not blocking, so that a FIFO or a device is refused by the check below
  // rather than waited on; the check is on what was opened.
  const int fd = open(host->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return std::nullopt;
  }
  // Sized for the whole file plus one byte, so that the read which finds the
  // end is the second one; a file that grows meanwhile is read to its end.
  std::string bytes(static_cast<size_t>(std::max<off_t>(st.st_size, 0)) + 1, '\0');
  size_t filled = 0;
  bool failed = false;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t n = read(fd, bytes.data() + filled, bytes.size() - filled);
    if (n > 0) {
      filled += static_cast<size_t>(n);
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      failed = true;
      break;
    }
  }
  close(fd);
  if (failed) return std::nullopt;
  bytes.resize(filled);
  return bytes;
}

int64_t FreeMemory() {
  std::ifstream info("/proc/meminfo");
  for (std::string line; std::getline(info, line);) {
    if (line.rfind("MemAvailable:", 0) == 0) {
      std::istringstream fields(line.substr(13));
      int64_t kilobytes = 0;
      if (fields >> kilobytes) return kilobytes * 1024;
    }
  }
  return static_cast<int64_t>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
}

InputFile::InputFile(const std::string& dosPath) {
  auto host = HostPath(dosPath);
  if (!host) return;
  fd_ = open(host->c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd_ >= 0 && (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd_);
    fd_ = -1;
  }
  if (fd_ >= 0) length_ = st.st_size;
}

InputFile::~InputFile() {
  if (fd_ >= 0) close(fd_);
}

int64_t InputFile::ReadAll(char* buffer, int64_t length,
                           const std::function<void(int64_t)>& arrived) {
  if (fd_ < 0) return -1;
  constexpr int64_t Piece = int64_t{1} << 20;
  constexpr int64_t SharedFrom = 16 * Piece;  // smaller reads stay on one thread
  constexpr int64_t Failed = -2, Unread = -1;
  const int64_t pieces = (length + Piece - 1) / Piece;
  // Per piece: the bytes read, or Unread, or Failed.
  std::vector<std::atomic<int64_t>> got(static_cast<size_t>(pieces));
  for (auto& g : got) g = Unread;
  std::atomic<int64_t> nextClaim{0};
  std::atomic<bool> stop{false};
  auto readPiece = [&](int64_t k) {
    const int64_t from = k * Piece, size = std::min(Piece, length - from);
    int64_t n = 0;
    while (n < size) {
      const ssize_t r = pread(fd_, buffer + from + n, static_cast<size_t>(size - n), from + n);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) {
        got[k].store(Failed, std::memory_order_release);
        return;
      }
      if (r == 0) break;  // the file ended early
      n += r;
    }
    got[k].store(n, std::memory_order_release);
  };
  auto claimAndRead = [&] {
    const int64_t k = nextClaim++;
    if (k >= pieces || stop) return false;
    readPiece(k);
    return true;
  };

  const int64_t helpers =
      length < SharedFrom
          ? 0
          : std::clamp<int64_t>(static_cast<int64_t>(std::thread::hardware_concurrency()) - 1, 0,
                                3);
  std::vector<std::jthread> threads;
  try {
    for (int64_t h = 0; h < helpers; ++h) {
      threads.emplace_back([&] {
        while (claimAndRead()) {
        }
      });
    }
  } catch (const std::system_error&) {
    // Fewer helpers than asked for: the caller's thread reads the rest.
  }
  // Helpers stop claiming when this returns, also when arrived throws.
  struct StopHelpers {
    std::atomic<bool>& stop;
    ~StopHelpers() { stop = true; }
  } stopHelpers{stop};
  // Hand over the bytes in order; read a piece here whenever the next one is
  // not there yet and some are left to claim.
  int64_t result = 0;
  for (int64_t k = 0; k < pieces;) {
    const int64_t n = got[k].load(std::memory_order_acquire);
    if (n == Unread) {
      if (!claimAndRead()) std::this_thread::yield();
      continue;
    }
    if (n == Failed) {
      result = -1;
      break;
    }
    result = k * Piece + n;
    arrived(result);
    if (n < std::min(Piece, length - k * Piece)) break;
    ++k;
  }
  return result;
}

int64_t InputFile::ReadAt(int64_t offset, char* buffer, int64_t length) const {
  if (fd_ < 0 || offset < 0 || length < 0) return -1;
  int64_t n = 0;
  while (n < length) {
    const ssize_t r = pread(fd_, buffer + n, static_cast<size_t>(length - n), offset + n);
    if (r < 0 && errno == EINTR) continue;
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

bool WriteFile(const std::string& dosPath, const std::string& bytes) {
  auto host = HostPath(dosPath);
  if (!host) return false;
  std::ofstream out(*host, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

std::string TemporaryPath(const std::string& dosPath) {
  return dosPath + "." + std::to_string(getpid()) + TemporarySuffix;
}

bool ReplaceFile(const std::string& dosPath, const std::string& bytes, Flush flush) {
  auto host = HostPath(dosPath);
  auto tempHost = HostPath(TemporaryPath(dosPath));
  if (!host || !tempHost) return false;
  const std::string& temp = *tempHost;
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bool written = done == bytes.size();
  if (written && flush == Flush::ToDisk) written = fsync(fd) == 0;
  if (close(fd) != 0 || !written || std::rename(temp.c_str(), host->c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  // The rename is durable once the directory that holds both names is synced.
  if (flush == Flush::ToDisk) SyncDirectory(ParentDir(*host));
  return true;
}

namespace {

bool WriteAllAt(int fd, const char* data, size_t size, off_t offset) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool OverwriteFileMarkLast(const std::string& dosPath, const std::string& bytes) {
  auto host = HostPath(dosPath);
  if (!host || bytes.empty()) return false;
  // Not truncated on open: on ext4 a truncated and rewritten file, like a
  // renamed one, is pushed out to the disk at close.
  const int fd = open(host->c_str(), O_WRONLY | O_CREAT, 0666);
  if (fd < 0) return false;
  struct stat st;
  const char unmarked = '\0';
  const off_t size = static_cast<off_t>(bytes.size());
  const bool done = fstat(fd, &st) == 0 && (st.st_size == 0 || WriteAllAt(fd, &unmarked, 1, 0)) &&
                    WriteAllAt(fd, bytes.data() + 1, bytes.size() - 1, 1) &&
                    (st.st_size <= size || ftruncate(fd, size) == 0) &&
                    WriteAllAt(fd, bytes.data(), 1, 0);
  return close(fd) == 0 && done;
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

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  std::string pb, pe, nb, ne;
  SplitName(pattern, pb, pe);
  SplitName(name, nb, ne);
  if (pattern.find('.') == std::string::npos) {
    // A pattern without an extension: "*" alone matches every name.
    if (pattern == "*") return true;
    return name.find('.') == std::string::npos && MatchPart(pb, nb);
  }
  return MatchPart(pb, nb) && MatchPart(pe, ne);
}

std::vector<std::string> SplitTextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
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
