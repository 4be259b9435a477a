// The font files are plain text: for each code 32..126 a stroke string line,
// followed in HEADING.FNT and NORMAL.FNT by a line with the advance width; then
// the same for codes 128..255 of code page 437. A file that holds only the
// first 95 records is a whole font whose codes 128..255 draw as the blank and
// measure nothing; a part of the second records is not read. A file that is
// missing, empty, shorter than its first records or has a width that is not a
// whole decimal number gets the font error, and the tables stay as they were.
#include "Text.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <vector>

#include "Canvas.h"
#include "Dos.h"
#include "Exit.h"
#include "Input.h"
#include "Paths.h"
#include "ProcessState.h"
#include "Screen.h"
#include "Strings.h"
#include "Strokes.h"

std::array<std::array<std::string, 256>, 4> GlyphStrings;
std::array<std::array<int16_t, 256>, 3> GlyphWidths;

namespace {

constexpr int FirstCode = 32;
constexpr int LastCode = 126;
constexpr int GlyphCount = LastCode - FirstCode + 1;
constexpr int FirstHigh = 128;
constexpr int HighCount = 128;

// The glyphs as DrawText runs them: each stroke string parsed once, when its
// font loads.
std::array<std::array<ParsedStrokes, 256>, 4> parsedGlyphs;
// Whether each font's file held the records of codes 128..255.
std::array<bool, 4> fontHasHigh{};

const StateReset fontsReset([] {
  GlyphStrings = {};
  GlyphWidths = {};
  parsedGlyphs = {};
  fontHasHigh = {};
});

// The four-line message on the text screen, then on the error stream each
// file's problem, so that a damaged file can be found.
[[noreturn]] void FontError(const std::vector<std::string>& problems) {
  ClearTextScreen();
  PrintLine("One or more font files were not found.");
  PrintLine("Make sure the font files are in " + InstallPath() + "DATA\\FONTS.");
  PrintLine("");
  PrintLine("Press any key to exit.");
  for (const std::string& problem : problems) std::cerr << problem << '\n';
  std::cerr.flush();
  WaitTextKey();
  ExitProcess(1);
}

// A width field: the line up to its first comma, blanks around it ignored,
// holding an optional sign and decimal digits within the 16-bit range.
std::optional<int16_t> WidthField(const std::string& line) {
  const std::string field = Trim(line.substr(0, line.find(',')));
  if (field.empty()) return std::nullopt;
  size_t pos = field[0] == '+' || field[0] == '-' ? 1 : 0;
  if (pos == field.size()) return std::nullopt;
  long value = 0;
  for (; pos < field.size(); ++pos) {
    if (field[pos] < '0' || field[pos] > '9') return std::nullopt;
    value = value * 10 + (field[pos] - '0');
    if (value > 32768) return std::nullopt;
  }
  if (field[0] == '-') value = -value;
  if (value > 32767) return std::nullopt;
  return static_cast<int16_t>(value);
}

// One font's tables as a file gives them.
struct FontTables {
  std::array<std::string, 256> glyphs;
  std::array<int16_t, 256> widths{};
  bool high = false;
};

// Reads count records from lines[first...] for the codes from code on.
std::optional<std::string> ReadRecords(const std::vector<std::string>& lines, size_t first,
                                       int code, int count, bool withWidths, FontTables& font) {
  const size_t perGlyph = withWidths ? 2 : 1;
  for (int i = 0; i < count; ++i) {
    const size_t at = first + static_cast<size_t>(i) * perGlyph;
    font.glyphs[code + i] = lines[at];
    if (withWidths) {
      const std::string& line = lines[at + 1];
      const std::optional<int16_t> width = WidthField(line);
      if (!width) {
        return "line " + std::to_string(at + 2) + ": the width \"" + line +
               "\" is not a whole number from -32768 to 32767";
      }
      font.widths[code + i] = *width;
    }
  }
  return std::nullopt;
}

// Reads one font file. Returns what is wrong with the file, or nothing when it
// holds at least the records of codes 32..126.
std::optional<std::string> ReadFont(const std::string& path, bool withWidths, FontTables& font) {
  const int64_t length = FileLength(path);
  if (length < 0) return "not found";
  if (length == 0) return "empty";
  const std::optional<std::string> text = ReadFile(path);
  if (!text) return "cannot be read";
  const std::vector<std::string> lines = SplitTextLines(*text);
  const size_t perGlyph = withWidths ? 2 : 1;
  const size_t needed = GlyphCount * perGlyph;
  if (lines.size() < needed) {
    return "cut short: " + std::to_string(lines.size()) + " lines of the " +
           std::to_string(needed) + " it needs";
  }
  if (auto problem = ReadRecords(lines, 0, FirstCode, GlyphCount, withWidths, font)) return problem;
  font.high = lines.size() >= needed + HighCount * perGlyph;
  if (font.high) {
    if (auto problem = ReadRecords(lines, needed, FirstHigh, HighCount, withWidths, font)) {
      return problem;
    }
  }
  return std::nullopt;
}

}  // namespace

void LoadFonts() {
  const std::string dir = InstallPath() + Paths::FontsDir;
  const char* const files[] = {"HEADING.FNT", "NORMAL.FNT", "SYSTEM.FNT"};
  std::array<FontTables, 4> fonts;
  std::vector<std::string> problems;
  for (int font = 1; font <= 3; ++font) {
    const std::string path = dir + files[font - 1];
    const std::optional<std::string> problem = ReadFont(path, font < 3, fonts[font]);
    if (problem) problems.push_back("font file " + HostPath(path).value_or(path) + ": " + *problem);
  }
  if (!problems.empty()) FontError(problems);
  for (int font = 1; font <= 3; ++font) {
    GlyphStrings[font] = fonts[font].glyphs;
    if (font < 3) GlyphWidths[font] = fonts[font].widths;
    fontHasHigh[font] = fonts[font].high;
    for (int code = 0; code < 256; ++code) {
      parsedGlyphs[font][code] = HasGlyph(static_cast<Font>(font), static_cast<unsigned char>(code))
                                     ? ParseStrokes(fonts[font].glyphs[code])
                                     : ParsedStrokes{};
    }
  }
}

bool HasGlyph(Font font, unsigned char code) {
  const int index = FontIndex(font);
  if (index < 1 || index > 3) return false;
  return (code >= FirstCode && code <= LastCode) || (code >= FirstHigh && fontHasHigh[index]);
}

int16_t TextWidth(const std::string& text, Font font) {
  if (text.empty() || (font != Font::Heading && font != Font::Normal)) return 0;
  long sum = 0;
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (HasGlyph(font, c)) sum += GlyphWidths[FontIndex(font)][c];
  }
  // Only strings of thousands of characters could leave the 16-bit range.
  return static_cast<int16_t>(std::clamp<long>(sum - 2, INT16_MIN, INT16_MAX));
}

void DrawText(const std::string& text, int x, int y, int colour, Font font) {
  MovePen(x, y + 11);
  // As the stroke command "C<colour>": a colour outside 0..15 leaves the pen's.
  ParsedStrokes setColour;
  if (colour >= 0 && colour <= 15) setColour.commands.push_back({StrokeOp::Colour, colour});
  DrawStrokes(setColour);
  const size_t end = text.find_last_not_of(' ');
  if (end == std::string::npos || FontIndex(font) < 1 || FontIndex(font) > 3) return;
  MouseHide();
  const auto& glyphs = parsedGlyphs[FontIndex(font)];
  for (size_t i = 0; i <= end; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Codes without a glyph draw as the blank, so that they advance like one.
    DrawStrokes(glyphs[HasGlyph(font, c) ? c : ' ']);
  }
  MouseShow();
}

std::string CutFromLeft(const std::string& text, int maxWidth, Font font) {
  if (TextWidth(text, font) <= maxWidth) return text;
  // The longest end that fits: widths grow with the length of the end.
  size_t low = 0, high = text.size();
  while (low < high) {
    const size_t mid = (low + high + 1) / 2;
    if (TextWidth("..." + text.substr(text.size() - mid), font) <= maxWidth) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  return "..." + text.substr(text.size() - low);
}
