/*
 * Compares three states of each shipped file: its checksum recorded in the tree, the template's
 * present checksum and the content now in the tree. UpdateUserTree drives this, taking the first
 * from ParseShippedList and the second from ListShippedFiles. It asks LinkOnTheWay about a path
 * before writing there, and WriteReplacing puts the bytes in place. FormatShippedList and
 * ParseShippedList must agree on the line format, since one run reads what an earlier one wrote.
 */
#include "ShippedFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <sstream>

#include "HostFile.h"
#include "Process.h"
#include "SettingsTable.h"

namespace fs = std::filesystem;

const char* const ShippedListPath = "DATA/CONFIG/SHIPPED.LST";

namespace {

// A failed read leaves bytes untouched; UpdateUserTree relies on this, as a tree without a list
// then parses an empty text into no entries.
bool ReadBytes(const fs::path& file, std::string& bytes) {
  std::optional<std::string> read = ReadHostBytes(file.string(), ReadCap::ShellFile);
  if (!read) return false;
  bytes = std::move(*read);
  return true;
}

// The first part of relative (a path below root) that is a link, "" when
// none is; a missing part ends the search, as nothing below it exists.
std::string LinkOnTheWay(const fs::path& root, const fs::path& relative) {
  fs::path at = root, part;
  for (const fs::path& component : relative) {
    at /= component;
    part /= component;
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link is still found instead of
    // passing for a missing part.
    const fs::file_status status = fs::symlink_status(at, ec);
    if (ec || !fs::exists(status)) return "";
    if (fs::is_symlink(status)) return part.generic_string();
  }
  return "";
}

// Writes bytes to file through a new temporary file beside it, renamed over
// it; neither is ever written through a link.
bool WriteReplacing(const fs::path& file, const std::string& bytes, std::string& error) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const fs::path temp = file.string() + ".new-" + std::to_string(ProcessId());
  // A leftover of the same name would make the O_EXCL open below fail.
  fs::remove(temp, ec);
  {
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from done.
    while (fd >= 0 && done < bytes.size()) {
      const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    // The order matters: close runs for every opened file, even after a short write, and its own
    // failure counts as a failed write.
    if (fd < 0 || close(fd) != 0 || done != bytes.size()) {
      fs::remove(temp, ec);
      error = "cannot write " + temp.string();
      return false;
    }
  }
  fs::rename(temp, file, ec);
  if (ec) {
    // A second error code keeps the rename's reason in ec for the message.
    std::error_code ignored;
    fs::remove(temp, ignored);
    error = "cannot replace " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

std::string Hex(uint64_t value) {
  static const char digits[] = "0123456789abcdef";
  std::string text(16, '0');
  // Fills from the right, one hex digit per four bits: 0x1f gives fourteen zeros, then "1f".
  for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = digits[value & 15];
  return text;
}

}  // namespace

uint64_t ContentChecksum(const std::string& bytes) {
  uint64_t hash = 0xcbf29ce484222325ull;
  // As plain signed char, a byte such as 0x80 would be sign-extended and change the upper bits of
  // the hash too.
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::map<std::string, uint64_t> ListShippedFiles(const std::string& dir) {
  std::map<std::string, uint64_t> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string bytes;
    if (!ReadBytes(it->path(), bytes)) continue;
    files[fs::relative(it->path(), dir).generic_string()] = ContentChecksum(bytes);
  }
  return files;
}

std::string FormatShippedList(const std::map<std::string, uint64_t>& files) {
  std::string text;
  for (const auto& [path, checksum] : files) text += Hex(checksum) + "  " + path + '\n';
  return text;
}

std::map<std::string, uint64_t> ParseShippedList(const std::string& text) {
  std::map<std::string, uint64_t> files;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The shortest entry is 16 digits, two spaces and one character of path, 19 in all; the path
    // starts at index 18.
    if (line.size() < 19 || line.compare(16, 2, "  ") != 0) continue;
    const std::string hex = line.substr(0, 16);
    // stoull throws on text that is no number; after this check 16 hex digits always fit 64 bits.
    if (hex.find_first_not_of("0123456789abcdef") != std::string::npos) continue;
    files[line.substr(18)] = std::stoull(hex, nullptr, 16);
  }
  return files;
}

bool UpdateUserTree(const std::string& tree, const std::string& templateDir, TreeUpdate& update,
                    std::string& error) {
  const fs::path root(tree);
  const fs::path source(templateDir);
  std::string listText;
  const bool hasList = ReadBytes(root / ShippedListPath, listText);
  const std::map<std::string, uint64_t> recorded = ParseShippedList(listText);
  const std::map<std::string, uint64_t> shipped = ListShippedFiles(templateDir);

  // A link in the user's tree may lead anywhere: nothing is written through
  // one, and each is named once.
  auto leadsAway = [&](const fs::path& relative) {
    const std::string link = LinkOnTheWay(root, relative);
    if (link.empty()) return false;
    if (std::find(update.linksLeft.begin(), update.linksLeft.end(), link) ==
        update.linksLeft.end()) {
      update.linksLeft.push_back(link);
    }
    return true;
  };
  std::error_code ec;
  // The template's folders (such as an empty DATA/TEMP) the tree lacks.
  for (fs::recursive_directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    const fs::path relative = fs::relative(it->path(), source, ignored);
    if (it->is_directory(ignored) && !leadsAway(relative)) {
      fs::create_directories(root / relative, ignored);
    }
  }

  // What each shipped file was in the form the tree got it, as the list
  // records it.
  std::map<std::string, uint64_t> given = shipped;
  // Files skipped in this loop keep the template's checksum in given, so one the user removed
  // stays listed and is not added at the next start.
  for (const auto& [path, checksum] : shipped) {
    const fs::path target = root / path;
    if (leadsAway(path)) continue;
    const auto was = recorded.find(path);
    std::string current;
    std::error_code ignored;
    const bool present = fs::exists(fs::symlink_status(target, ignored));
    if (!present) {
      // Removed by the user when it was shipped before; new otherwise.
      if (hasList && was != recorded.end()) continue;
    } else if (!fs::is_regular_file(fs::symlink_status(target, ignored)) ||
               !ReadBytes(target, current)) {
      ++update.keptAsTheUsers;
      continue;
    } else {
      // With A recorded and B in the template, a tree file of content B needs nothing, A goes on
      // to be replaced, and C is kept as the user's.
      const uint64_t now = ContentChecksum(current);
      if (now == checksum) continue;
      if (was == recorded.end() || was->second != now) {
        ++update.keptAsTheUsers;
        continue;
      }
    }
    std::string bytes;
    if (!ReadBytes(source / path, bytes)) {
      error = "cannot read " + (source / path).string();
      return false;
    }
    // A settings file keeps what the tree's settings meant.
    bytes = KeepingMeaning(path, bytes, current);
    // Records the adjusted bytes, not the template's; otherwise the next start would take the file
    // for one the user changed.
    given[path] = ContentChecksum(bytes);
    if (present && bytes == current) continue;
    ++(present ? update.replaced : update.added);
    if (!WriteReplacing(target, bytes, error)) return false;
  }
  const std::string newList = FormatShippedList(given);
  // A tree that had no list gets one even when no file was written.
  if ((hasList && newList == listText) || leadsAway(ShippedListPath)) return true;
  return WriteReplacing(root / ShippedListPath, newList, error);
}
