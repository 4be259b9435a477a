// Text helpers for the whole tree: ASCII letter case and blank trimming.
#pragma once

#include <string>

// ASCII letter case changes (only A-Z and a-z change).
std::string ToUpper(std::string text);
std::string ToLower(std::string text);
inline char UpperChar(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
inline char LowerChar(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
// text without the trailing characters that occur in blanks (by default the
// blank alone, as fixed-width fields are padded).
std::string TrimRight(const std::string& text, const char* blanks = " ");
// text without the leading and trailing characters that occur in blanks.
std::string Trim(const std::string& text, const char* blanks = " ");
