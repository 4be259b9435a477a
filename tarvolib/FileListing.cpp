/*
 * Keeps the entries of one directory in the order they were read and a separate table of row
 * numbers that is filtered and sorted. Read and ShowHidden both rebuild that table through Filter,
 * which orders the first rows; looking up a row beyond them makes EntryOf sort the rest. The free
 * functions turn names, sizes, paths and failures into the texts shown on screen.
 */
#include "FileListing.h"

#include <algorithm>

#include "CodePage.h"
#include "Collation.h"
#include "Dos.h"
#include "ListBox.h"

// Two equal names of the same kind give false both ways, as the sorts need of their comparison. A
// folder "z" comes before a file "a", because the kind is decided before the names.
bool ListedBefore(std::string_view a, bool aFolder, std::string_view b, bool bFolder) {
  if (aFolder != bFolder) return aFolder;
  const int collated = UserCollation().Compare(a, b);
  if (collated != 0) return collated < 0;
  return a < b;
}

// The rows put in order at a read: more than a page, so that the first
// moves need no sort.
constexpr size_t FirstRows = 64;

bool DirectoryListing::Read(const std::string& dir, DirectoryFailure& failure) {
  std::optional<HostEntries> entries = ReadHostDirectory(dir, failure);
  if (!entries) return false;
  dir_ = dir.empty() ? "/" : dir;
  // The rows of the folder before are given back before the new ones are
  // made, so that two tables of a large folder are never held at once.
  std::vector<uint32_t>().swap(shown_);
  entries_ = std::move(*entries);
  Filter();
  return true;
}

// Works from the entries already held, without reading the directory again. Row indexes taken
// before the call may name other rows after it.
void DirectoryListing::ShowHidden(bool show) {
  showHidden_ = show;
  Filter();
}

bool DirectoryListing::Before(uint32_t a, uint32_t b) const {
  return ListedBefore(entries_.Name(a), entries_.Directory(a), entries_.Name(b),
                      entries_.Directory(b));
}

void DirectoryListing::Filter() {
  shown_.clear();
  const bool parent = dir_ != "/";
  // Counted in a pass of its own so that the table is allocated once at its exact size.
  size_t count = parent ? 1 : 0;
  for (size_t i = 0; i < entries_.Count(); ++i) {
    if (showHidden_ || !entries_.Name(i).starts_with('.')) ++count;
  }
  shown_.reserve(count);
  if (parent) shown_.push_back(ParentRow);
  for (size_t i = 0; i < entries_.Count(); ++i) {
    if (showHidden_ || !entries_.Name(i).starts_with('.'))
      shown_.push_back(static_cast<uint32_t>(i));
  }
  // The ".." row is first already; the smallest rows after it go in order.
  const size_t from = parent ? 1 : 0;
  // With a ".." row and 1,000 entries this is 65: the ".." row and the 64 smallest after it. With
  // 10 entries it is 11, and the whole table is in order at once.
  const size_t first = std::min(shown_.size(), from + FirstRows);
  std::partial_sort(shown_.begin() + static_cast<std::ptrdiff_t>(from),
                    shown_.begin() + static_cast<std::ptrdiff_t>(first), shown_.end(),
                    [this](uint32_t a, uint32_t b) { return Before(a, b); });
  sorted_ = first;
}

// Const because it changes the mutable order and not which rows there are. A ".." row is counted
// in sorted_ from Filter on, so ParentRow, which is no entry number, does not reach Before.
void DirectoryListing::SortAll() const {
  if (sorted_ >= shown_.size()) return;
  // The rows in order are the smallest: the rest sorted after them give the
  // whole order.
  std::sort(shown_.begin() + static_cast<std::ptrdiff_t>(sorted_), shown_.end(),
            [this](uint32_t a, uint32_t b) { return Before(a, b); });
  sorted_ = shown_.size();
}

DirectoryListing::Row DirectoryListing::At(size_t index) const {
  const uint32_t entry = EntryOf(index);
  if (entry == ParentRow) return {"..", true, true};
  return {std::string(entries_.Name(entry)), entries_.Directory(entry), false};
}

std::string_view DirectoryListing::NameAt(size_t index) const {
  const uint32_t entry = EntryOf(index);
  return entry == ParentRow ? std::string_view("..") : entries_.Name(entry);
}

bool DirectoryListing::ParentAt(size_t index) const {
  return EntryOf(index) == ParentRow;
}

std::string DirectoryListing::PathOf(size_t index) const {
  return ParentAt(index) ? HostParent(dir_) : JoinHostPath(dir_, std::string(NameAt(index)));
}

// Goes through the rows in order, so a name past the sorted ones causes the full sort. A hidden
// entry is not found while such entries are left out.
std::optional<size_t> DirectoryListing::Find(const std::string& name) const {
  for (size_t i = 0; i < Count(); ++i) {
    if (!ParentAt(i) && NameAt(i) == name) return i;
  }
  return std::nullopt;
}

std::optional<size_t> TypeAheadRow(const DirectoryListing& listing, const std::string& prefix,
                                   size_t from) {
  // The ".." row is passed as an empty name, which no typed letter can match.
  return TypeAheadMatch(
      listing.Count(),
      [&](size_t i) { return listing.ParentAt(i) ? std::string_view() : listing.NameAt(i); },
      prefix, from);
}

std::string ShownName(const std::string& name) {
  std::string shown;
  shown.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c >= 32 && c <= 126) {
      shown += static_cast<char>(c);
      ++i;
      continue;
    }
    // A UTF-8 character shows as its code page 437 glyph where there is one;
    // any other character, and each byte that starts none, as "?".
    if (const std::optional<char32_t> character = NextUtf8Character(name, i)) {
      const std::optional<uint8_t> byte = Cp437Byte(*character);
      // Printable ASCII was handled above, so a byte below 128 here would be a control code and is
      // shown as "?". The two UTF-8 bytes of "é" become the single byte 130.
      shown += byte && *byte >= 128 ? static_cast<char>(*byte) : '?';
    } else {
      shown += '?';
      ++i;
    }
  }
  return shown;
}

std::string CutRight(const std::string& text, size_t width) {
  if (text.size() <= width) return text;
  if (width <= 3) return text.substr(0, width);
  return text.substr(0, width - 3) + "...";
}

// At width 10, "/home/user/docs" becomes "...er/docs": three dots and the last seven characters.
// Up to width 3 there is no room for dots and text, so the bare end is given.
std::string CutLeft(const std::string& text, size_t width) {
  if (text.size() <= width) return text;
  if (width <= 3) return text.substr(text.size() - width);
  return "..." + text.substr(text.size() - (width - 3));
}

std::string SizeText(int64_t bytes) {
  std::string digits = std::to_string(bytes < 0 ? 0 : bytes);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 1234567 gets one before the 2
    // and one before the 5.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string DirectoryText(const std::string& hostDir) {
  // A DOS path is code page 437 text, so it is turned into UTF-8, which ShownName expects.
  if (const std::optional<std::string> dos = DosPathOf(hostDir)) return Utf8FromCp437(*dos);
  return hostDir;
}

std::string DirectoryFailureText(DirectoryFailure failure) {
  switch (failure) {
    case DirectoryFailure::Missing:
      return "The folder is not there (any more).";
    case DirectoryFailure::NotDirectory:
      return "This is not a folder.";
    case DirectoryFailure::Denied:
      return "You are not allowed to read this folder.";
    default:
      return "The folder could not be read.";
  }
}
