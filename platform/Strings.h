// Text helpers for the whole tree: ASCII letter case and blank trimming.
#pragma once

#include <string>

// ASCII letter case changes (only A-Z and a-z change).
std::string ToUpper(std::string text);
std::string ToLower(std::string text);
char UpperChar(char c);
char LowerChar(char c);
// text without the trailing characters that occur in blanks (by default the
// blank alone, as fixed-width fields are padded).
std::string TrimRight(const std::string& text, const char* blanks = " ");
// text without the leading and trailing characters that occur in blanks.
std::string Trim(const std::string& text, const char* blanks = " ");
