/*
 * Letter case is changed character by character in the by-value argument, and trimming searches
 * for the outermost characters to keep.
 */
#include "Strings.h"

std::string ToUpper(std::string text) {
  for (char& c : text) c = UpperChar(c);
  return text;
}

std::string ToLower(std::string text) {
  for (char& c : text) c = LowerChar(c);
  return text;
}

std::string TrimRight(const std::string& text, const char* blanks) {
  const size_t last = text.find_last_not_of(blanks);
  return last == std::string::npos ? "" : text.substr(0, last + 1);
}

std::string Trim(const std::string& text, const char* blanks) {
  const size_t first = text.find_first_not_of(blanks);
  // Without this return, substr would throw on a start of npos.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
