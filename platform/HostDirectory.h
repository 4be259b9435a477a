// Reading one host directory for the file list: the names and whether each is
// a folder in one pass (the file system's entry type, so that a directory of
// many thousands of files is read without a status call per file), and the
// size and time of a single entry when a row shows it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The entries of one directory, their names stored once: the name bytes
// one after another in blocks of a megabyte, and a table of eight bytes an
// entry telling where each name lies and whether it is a folder. A name is
// any bytes but "/" and NUL, as the file system holds it; a link to a folder
// counts as a folder, a link that leads nowhere as a file.
class HostEntries {
 public:
  size_t Count() const { return entries_.size(); }
  std::string_view Name(size_t index) const;
  bool Directory(size_t index) const { return (entries_[index] & 1) != 0; }
  // Adds an entry; a name longer than MaxName bytes is cut there (no file
  // system gives such a name).
  void Add(std::string_view name, bool directory);
  static constexpr size_t MaxName = 4095;

 private:
  static constexpr int BlockBits = 20;
  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t used_ = size_t{1} << BlockBits;  // bytes used in the last block
  // Per entry: the name's place (block and offset, 44 bits), its length (19
  // bits) and whether it is a folder (the lowest bit).
  std::vector<uint64_t> entries_;
};

// Why a directory could not be read.
enum class DirectoryFailure { None, Missing, NotDirectory, Denied, Other };

// The entries of the host directory dir, without "." and "..", in the order
// the file system gives them; nothing, with the reason in failure, when it
// cannot be opened or read.
std::optional<HostEntries> ReadHostDirectory(const std::string& dir, DirectoryFailure& failure);

// What a status call tells of one entry.
struct HostEntryDetails {
  bool exists = false;
  int64_t size = 0;      // bytes; 0 for a folder
  int64_t modified = 0;  // seconds since 1970
};
// The details of the entry name in the host directory dir (a link is
// followed; a link that leads nowhere gives the link's own).
HostEntryDetails EntryDetails(const std::string& dir, const std::string& name);

// A time (seconds since 1970) as local "YYYY-MM-DD HH:MM".
std::string LocalDateTime(int64_t seconds);

// The user's home folder: HOME when it is an absolute path, else the one the
// user database names; "" when neither is known.
std::string HomeFolder();

// The host path of name inside the host directory dir.
std::string JoinHostPath(const std::string& dir, const std::string& name);
// The host directory that holds path ("/" for "/" itself and for names
// directly below it).
std::string HostParent(const std::string& path);
// True for an existing folder (a link to one counts).
bool IsHostDirectory(const std::string& path);
