// The order of names as people expect it today: by the collation of a locale
// (LC_COLLATE), with runs of digits compared as numbers, so that "file9"
// comes before "file10", and "Äpfel" stands among the A's where the locale's
// alphabet puts it there (as in English and German; Finnish has its Ä after
// Z). In the C and POSIX locales, whose collation is the bytes, letters are
// compared without regard to ASCII case, as the file list always did.
#pragma once

#include <string>
#include <string_view>

class NameCollation {
 public:
  // The collation of the named locale; "" is the user's, from the
  // environment (LC_ALL, else LC_COLLATE, else LANG). A locale that is not
  // installed gives the C rule (Available() false).
  explicit NameCollation(const std::string& locale = "");
  ~NameCollation();
  NameCollation(const NameCollation&) = delete;
  NameCollation& operator=(const NameCollation&) = delete;
  bool Available() const { return available_; }

  // Below zero, zero or above zero as a comes before b, is equivalent to it
  // or comes after it. Names the collation holds equivalent may still differ
  // in their bytes (the caller breaks such ties).
  int Compare(std::string_view a, std::string_view b) const;

 private:
  int CompareText(std::string_view a, std::string_view b) const;
  void* locale_ = nullptr;  // the locale's collation, or none for the C rule
  bool available_ = true;
};

// The user's collation, made at its first use.
const NameCollation& UserCollation();
