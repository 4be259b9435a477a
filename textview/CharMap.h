// How the characters of a text file show in the system font, which has glyphs
// for the codes 32..126 and 128..255 of code page 437.
#pragma once

#include <cstdint>

#include "CodePage.h"

// The code of the placeholder glyph, shown for a character that has no glyph
// and no plain form (127 is no glyph of the system font).
constexpr char NoGlyph = '\x7f';

// What a character shows as: itself for codes 32..126; its code page 437 byte
// for a character of that code page from 128 up; for another character of a
// typographic, accented, box-drawing or block kind its nearest plain form (one
// character, so that the column count stays), and for one with a Unicode
// decomposition (a letter with marks, a wide or a styled letter) the first
// character of it that shows; otherwise NoGlyph. Control
// characters give NoGlyph (the reader expands tabs and ends lines itself).
char GlyphFor(char32_t c);
