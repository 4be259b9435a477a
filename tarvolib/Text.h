// The three stroke fonts and the text functions built on them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Canvas.h"
#include "FrontToBack.h"

// The three fonts. The values are the fonts' numbers, which index the glyph
// tables below: Heading (HEADING.FNT) for titles, captions, labels and text
// boxes, Normal (NORMAL.FNT) for body text, System (SYSTEM.FNT, fixed advance,
// no width records) for the viewer and the tic-tac-toe status.
enum class Font : uint8_t { Heading = 1, Normal = 2, System = 3 };

// The index of font in GlyphStrings and GlyphWidths.
constexpr int FontIndex(Font font) {
  return static_cast<int>(font);
}

// Stroke strings by font (1..3) and character code (32..126, and 128..255 of
// code page 437 when the font file holds them); widths by font (1..2). Index 0
// of the font dimension is unused; codes without a glyph hold "" and width 0.
// LoadFonts sets them; DrawText runs the glyphs as LoadFonts parsed them.
extern std::array<std::array<std::string, 256>, 4> GlyphStrings;
extern std::array<std::array<int, 256>, 3> GlyphWidths;

// Loads DATA\FONTS\HEADING.FNT, NORMAL.FNT and SYSTEM.FNT: the records of codes
// 32..126, then, when the file holds all 128 of them, those of codes 128..255.
// When a file is missing, empty, short or has a width that is not a number:
// prints the four-line font error on the text screen and, on the error stream,
// a line for each bad file with its host path and what is wrong; then waits
// for a key and ends with exit code 1.
void LoadFonts();
// The width in pixels: 0 for an empty text or the System font; else
// the sum of the glyph widths of the codes that have glyphs, minus 2, held to
// the range of a signed 16-bit width (-32768..32767).
int TextWidth(std::string_view text, Font font);
// The text as it fits maxWidth pixels in font: whole when it fits, else "..."
// followed by as much of its end as fits with it (so that the name at the end
// of a path shows), "..." alone when nothing more fits.
std::string CutFromLeft(const std::string& text, int maxWidth, Font font);
// Draws text with its top-left at (x, y), baseline y + 11, in colour and font.
// A code without a glyph draws as the blank. A glyph that only moves and draws
// by whole pixels and would set no pixel on the screen is stepped over rather
// than drawn (the pen moves on as drawing it would move it).
void DrawText(const std::string& text, int x, int y, int colour, Font font);

// The box of the pixels DrawText(text, x, y, colour, font) sets, found
// without drawing (empty when it sets none). Nothing when that cannot be told
// beforehand: a glyph of the text does more than move and draw by whole
// pixels, or the pen is turned, scaled or holds a prefix.
std::optional<PixelBox> TextPixels(std::string_view text, int x, int y, Font font);
// A box that holds the pixels of every text of length characters (its last
// not a blank) that DrawText draws at (x, y) in font; nothing when no such
// box can be told (as for TextPixels, or a glyph that moves the pen off its
// row).
std::optional<PixelBox> TextBound(size_t length, int x, int y, Font font);
// Whether every text of the Heading and Normal fonts can be painted from the
// front: each of their glyphs only moves and draws by whole pixels within a
// box of 32x32, and the pen is neither turned nor scaled nor holds a prefix.
bool TextPaintable();
// Paints text from the front (FrontToBack.h) as DrawText(text, x, y, colour,
// font) draws it, in Heading or Normal; only while TextPaintable(). The pen
// stays where it is.
void PaintText(FrontToBack& painter, std::string_view text, int x, int y, int colour, Font font);
// Whether font has a glyph for code.
bool HasGlyph(Font font, unsigned char code);
