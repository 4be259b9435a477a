#include "Collation.h"

#include <locale.h>
#include <string.h>

#include <algorithm>

#include "Dos.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The locale whose collation applies: the named one, or the user's.
std::string LocaleName(const std::string& name) {
  if (!name.empty()) return name;
  for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    std::string value = GetEnv(variable);
    if (!value.empty()) return value;
  }
  return "C";
}

// Whether a locale's collation is the bytes.
bool CollatesBytes(const std::string& name) {
  return name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

// A run of bytes as a C string, in room on the stack where it fits.
class CString {
 public:
  explicit CString(std::string_view text) {
    if (text.size() < sizeof small_) {
      std::copy(text.begin(), text.end(), small_);
      small_[text.size()] = '\0';
      data_ = small_;
    } else {
      large_.assign(text);
      data_ = large_.c_str();
    }
  }
  const char* Get() const { return data_; }

 private:
  char small_[256];
  std::string large_;
  const char* data_ = nullptr;
};

}  // namespace

NameCollation::NameCollation(const std::string& locale) {
  const std::string name = LocaleName(locale);
  if (CollatesBytes(name)) return;
  locale_t made = newlocale(LC_COLLATE_MASK, name.c_str(), nullptr);
  if (made == nullptr) {
    available_ = false;
    return;
  }
  locale_ = made;
}

NameCollation::~NameCollation() {
  if (locale_) freelocale(static_cast<locale_t>(locale_));
}

int NameCollation::CompareText(std::string_view a, std::string_view b) const {
  // The same bytes collate the same (names often share their start).
  if (a == b) return 0;
  if (!locale_) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
      const auto x = static_cast<unsigned char>(Lower(a[i]));
      const auto y = static_cast<unsigned char>(Lower(b[i]));
      if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
  }
  if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : a.empty() ? -1 : 1;
  return strcoll_l(CString(a).Get(), CString(b).Get(), static_cast<locale_t>(locale_));
}

int NameCollation::Compare(std::string_view a, std::string_view b) const {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      // Two numbers: by their value, whatever zeros lead.
      size_t ai = i, bj = j;
      while (ai < a.size() && IsDigit(a[ai])) ++ai;
      while (bj < b.size() && IsDigit(b[bj])) ++bj;
      size_t as = i, bs = j;
      while (as + 1 < ai && a[as] == '0') ++as;
      while (bs + 1 < bj && b[bs] == '0') ++bs;
      if (ai - as != bj - bs) return ai - as < bj - bs ? -1 : 1;
      if (const int c = a.substr(as, ai - as).compare(b.substr(bs, bj - bs)); c != 0) return c;
      i = ai;
      j = bj;
      continue;
    }
    // Text up to the next number, in the collation (a number, an empty text
    // here, comes before any text).
    size_t ai = i, bj = j;
    while (ai < a.size() && !IsDigit(a[ai])) ++ai;
    while (bj < b.size() && !IsDigit(b[bj])) ++bj;
    if (const int c = CompareText(a.substr(i, ai - i), b.substr(j, bj - j)); c != 0) return c;
    i = ai;
    j = bj;
  }
  const bool aLeft = i < a.size(), bLeft = j < b.size();
  return aLeft == bLeft ? 0 : aLeft ? 1 : -1;
}

const NameCollation& UserCollation() {
  static const NameCollation collation;
  return collation;
}
