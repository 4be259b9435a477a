// The file list's model: one directory read once per visit, its folders first
// and then its files, each group by name in the user's order (Collation.h:
// the locale's collation, numbers by their value; ties by the bytes, so that
// the order is the same every time), hidden entries (a leading dot) left out
// unless asked for; a ".." row first below the top of the file system; the
// jump to a name by its first letters; the texts a row shows.
//
// The names are held once (HostEntries), with four bytes a row for the
// order. Sizes and dates are asked of the file system only for the rows
// drawn, and a read puts only the first rows in order (the smallest few,
// found in one pass); the rest are sorted when a row past them is first asked
// for. So a directory of a million entries shows its first page after one
// pass over its names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "HostDirectory.h"
#include "ListScroll.h"

class DirectoryListing {
 public:
  // One row: a name of the directory, or the ".." row.
  struct Row {
    std::string name;
    bool directory = false;
    bool parent = false;  // the ".." row
  };

  // Reads the host directory dir (its entries sorted as above); false, with
  // the reason in failure, when it cannot be read, leaving the listing as it
  // was.
  bool Read(const std::string& dir, DirectoryFailure& failure);
  // The host directory read last.
  const std::string& Dir() const { return dir_; }
  // Shows or hides the entries whose names start with a dot.
  void ShowHidden(bool show);
  bool HiddenShown() const { return showHidden_; }

  // The rows shown, the ".." row first where there is one.
  size_t Count() const { return shown_.size(); }
  Row At(size_t index) const;
  // The name of a row ("..": the ".." row), valid until the next Read.
  std::string_view NameAt(size_t index) const;
  bool ParentAt(size_t index) const;
  // The host path of a row (the parent directory for "..").
  std::string PathOf(size_t index) const;
  // The row of a name (exact bytes), or nothing.
  std::optional<size_t> Find(const std::string& name) const;

 private:
  // The entry of a row, or this one for the ".." row.
  static constexpr uint32_t ParentRow = UINT32_MAX;
  uint32_t EntryOf(size_t index) const {
    if (index >= sorted_) SortAll();
    return shown_[index];
  }
  bool Before(uint32_t a, uint32_t b) const;
  void Filter();
  void SortAll() const;
  std::string dir_;
  HostEntries entries_;  // every entry, in the order the file system gave
  // The rows shown, as entries (ParentRow for ".."); the first sorted_ of
  // them in order and before all the others.
  mutable std::vector<uint32_t> shown_;
  mutable size_t sorted_ = 0;
  bool showHidden_ = false;
};

// The order of the list: folders before files, then names in the user's
// order, then by their bytes. True when a comes before b.
bool ListedBefore(std::string_view a, bool aFolder, std::string_view b, bool bFolder);

// The row to jump to for the typed prefix: the first row at or after from
// (wrapping round) whose name starts with prefix without regard to ASCII
// letter case, ".." never; a prefix of one letter typed again (such as "aa")
// steps to the next name starting with that letter. Nothing when no name
// matches.
std::optional<size_t> TypeAheadRow(const DirectoryListing& listing, const std::string& prefix,
                                   size_t from);

// A host name (UTF-8) as the fonts can draw it, in code page 437: a character
// that the code page lacks, a control character and each byte that is not
// UTF-8 become "?".
std::string ShownName(const std::string& name);
// text cut to at most width characters, its end replaced by "..." when cut.
std::string CutRight(const std::string& text, size_t width);
// text cut to at most width characters, its start replaced by "..." when cut,
// so that the end (the innermost folder's name) stays.
std::string CutLeft(const std::string& text, size_t width);
// A size in bytes with thousands separated by commas ("1,234,567").
std::string SizeText(int64_t bytes);
// The text of a directory for a caption, as host text for ShownName: its DOS
// path when a drive maps it, else the host path.
std::string DirectoryText(const std::string& hostDir);
// The message for a directory that could not be read.
std::string DirectoryFailureText(DirectoryFailure failure);
