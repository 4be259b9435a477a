// Reading and writing the fixed-width text fields of a link record.
#pragma once

#include <cstddef>
#include <string>

// The field's text without its trailing blanks.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  size_t n = N;
  while (n > 0 && field[n - 1] == ' ') --n;
  return std::string(field, n);
}

// text without its trailing blanks.
inline std::string TrimRight(const std::string& text) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return text.substr(0, n);
}

// Stores text blank-padded on the right; a text longer than the field is cut.
template <size_t N>
void SetField(char (&field)[N], const std::string& text) {
  for (size_t i = 0; i < N; ++i) field[i] = i < text.size() ? text[i] : ' ';
}
