#include "FileListing.h"

#include <algorithm>

#include "CodePage.h"
#include "Dos.h"

namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// -1, 0 or 1 as a is before, equal to or after b without regard to case.
int CompareFolded(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = static_cast<unsigned char>(Lower(a[i]));
    const unsigned char y = static_cast<unsigned char>(Lower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

bool StartsFolded(const std::string& name, const std::string& prefix) {
  if (prefix.size() > name.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(name[i]) != Lower(prefix[i])) return false;
  }
  return true;
}

}  // namespace

bool ListedBefore(const std::string& a, bool aFolder, const std::string& b, bool bFolder) {
  if (aFolder != bFolder) return aFolder;
  const int folded = CompareFolded(a, b);
  if (folded != 0) return folded < 0;
  return a < b;
}

// The rows put in order at a read: more than a page, so that the first
// moves need no sort.
constexpr size_t FirstRows = 64;

bool DirectoryListing::Read(const std::string& dir, DirectoryFailure& failure) {
  std::optional<std::vector<HostEntry>> entries = ReadHostDirectory(dir, failure);
  if (!entries) return false;
  dir_ = dir.empty() ? "/" : dir;
  rows_.clear();
  rows_.reserve(entries->size() + 1);
  if (dir_ != "/") rows_.push_back({"..", true, true});
  for (HostEntry& e : *entries) rows_.push_back({std::move(e.name), e.directory, false});
  Filter();
  return true;
}

void DirectoryListing::ShowHidden(bool show) {
  showHidden_ = show;
  Filter();
}

void DirectoryListing::Filter() {
  shown_.clear();
  shown_.reserve(rows_.size());
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (showHidden_ || rows_[i].parent || rows_[i].name[0] != '.') shown_.push_back(i);
  }
  // The ".." row is first already; the smallest rows after it go in order.
  const size_t from = !shown_.empty() && rows_[shown_[0]].parent ? 1 : 0;
  const size_t first = std::min(shown_.size(), from + FirstRows);
  std::partial_sort(shown_.begin() + static_cast<std::ptrdiff_t>(from),
                    shown_.begin() + static_cast<std::ptrdiff_t>(first), shown_.end(),
                    [this](size_t a, size_t b) {
                      return ListedBefore(rows_[a].name, rows_[a].directory, rows_[b].name,
                                          rows_[b].directory);
                    });
  sorted_ = first;
}

void DirectoryListing::SortAll() const {
  if (sorted_ >= shown_.size()) return;
  // The rows in order are the smallest: the rest sorted after them give the
  // whole order.
  std::sort(shown_.begin() + static_cast<std::ptrdiff_t>(sorted_), shown_.end(),
            [this](size_t a, size_t b) {
              return ListedBefore(rows_[a].name, rows_[a].directory, rows_[b].name,
                                  rows_[b].directory);
            });
  sorted_ = shown_.size();
}

std::string DirectoryListing::PathOf(size_t index) const {
  const Row& row = At(index);
  return row.parent ? HostParent(dir_) : JoinHostPath(dir_, row.name);
}

std::optional<size_t> DirectoryListing::Find(const std::string& name) const {
  for (size_t i = 0; i < Count(); ++i) {
    if (!At(i).parent && At(i).name == name) return i;
  }
  return std::nullopt;
}

std::optional<size_t> TypeAheadRow(const DirectoryListing& listing, const std::string& prefix,
                                   size_t from) {
  const size_t count = listing.Count();
  if (prefix.empty() || count == 0) return std::nullopt;
  std::string wanted = prefix;
  size_t start = from % count;
  // "aa...": the same letter again steps on from the current row.
  if (wanted.size() > 1 && std::all_of(wanted.begin(), wanted.end(),
                                       [&](char c) { return Lower(c) == Lower(wanted[0]); })) {
    wanted.resize(1);
    start = (from + 1) % count;
  }
  for (size_t k = 0; k < count; ++k) {
    const size_t i = (start + k) % count;
    const DirectoryListing::Row& row = listing.At(i);
    if (!row.parent && StartsFolded(row.name, wanted)) return i;
  }
  return std::nullopt;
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

std::string CutLeft(const std::string& text, size_t width) {
  if (text.size() <= width) return text;
  if (width <= 3) return text.substr(text.size() - width);
  return "..." + text.substr(text.size() - (width - 3));
}

std::string SizeText(int64_t bytes) {
  std::string digits = std::to_string(bytes < 0 ? 0 : bytes);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string DirectoryText(const std::string& hostDir) {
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
