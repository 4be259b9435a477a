// Reading and writing the fixed-width text fields of a link record.
#pragma once

#include <cstddef>
#include <string>

#include "Strings.h"

// The field's text without its trailing blanks.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return TrimRight(std::string(field, N));
}

// Stores text blank-padded on the right; a text longer than the field is cut.
template <size_t N>
void SetField(char (&field)[N], const std::string& text) {
  for (size_t i = 0; i < N; ++i) field[i] = i < text.size() ? text[i] : ' ';
}
