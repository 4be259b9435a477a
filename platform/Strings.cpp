/*
 * Converts case one byte at a time by plain range tests on ASCII letters, so the locale has no
 * influence and bytes above 127 pass unchanged.
 */
#include "Strings.h"

char UpperChar(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char LowerChar(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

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
  // Empty or all-blank text leaves here, so the second search below is sure to find a character.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
