// The PC character set, code page 437, in which the shell keeps its texts, and
// its conversion to and from the UTF-8 of host file names and typed text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The Unicode character that byte (128..255) stands for in code page 437;
// bytes below 128 stand for themselves.
char32_t Cp437Character(uint8_t byte);

// The code page 437 byte of character c, or nothing when the code page has no
// such character. Characters below 128 are their own byte.
std::optional<uint8_t> Cp437Byte(char32_t c);

// The text of code page 437 bytes written in UTF-8.
std::string Utf8FromCp437(std::string_view text);

// The UTF-8 text in code page 437 bytes; nothing when the text is not
// well-formed UTF-8 or holds a character the code page lacks (so that a name
// is never stored altered).
std::optional<std::string> Cp437FromUtf8(std::string_view text);

// The keys of typed UTF-8 text: for each character that code page 437 has as
// a printable code (32..126, 128..255) its byte; the other characters are
// dropped, as a text box would refuse them. Nothing for ill-formed UTF-8.
std::optional<std::string> Cp437Typed(std::string_view text);

// Decodes one well-formed UTF-8 character of text at `at` and moves past it;
// nothing (and `at` unchanged) for an ill-formed, overlong or cut sequence.
std::optional<char32_t> NextUtf8Character(std::string_view text, size_t& at);

// Character c in UTF-8.
std::string Utf8Character(char32_t c);
