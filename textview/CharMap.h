// How the characters of a text file show in the system font, which has glyphs
// for the codes 32..126 only.
#pragma once

#include <cstdint>

// The code of the placeholder glyph, shown for a character that has no glyph
// and no plain form (127 is no glyph of the system font).
constexpr char NoGlyph = '\x7f';

// The Unicode character that byte (128..255) stands for in the PC character
// set, code page 437; bytes below 128 stand for themselves.
char32_t Cp437Character(uint8_t byte);

// What a character shows as: itself for codes 32..126; for a character of a
// typographic, accented, box-drawing or block kind its nearest plain form (one
// character, so that the column count stays); otherwise NoGlyph. Control
// characters give NoGlyph (the reader expands tabs and ends lines itself).
char GlyphFor(char32_t c);
