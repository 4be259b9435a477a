// The font files are plain text: for each code 32..126 a stroke string line,
// followed in HEADING.FNT and NORMAL.FNT by a line with the advance width.
// Lines after the last record are not read. A file that is missing, empty,
// shorter than its records or has a width that is not a whole decimal number
// gets the font error, and the tables stay as they were.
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

std::array<std::array<std::string, 95>, 4> GlyphStrings;
std::array<std::array<int16_t, 95>, 3> GlyphWidths;

namespace {

constexpr int FirstCode = 32;
constexpr int LastCode = 126;
constexpr int GlyphCount = LastCode - FirstCode + 1;

bool Printable(unsigned char c) {
  return c >= FirstCode && c <= LastCode;
}

// The glyphs as DrawText runs them: each stroke string parsed once, when its
// font loads.
std::array<std::array<ParsedStrokes, GlyphCount>, 4> parsedGlyphs;

const StateReset fontsReset([] {
  GlyphStrings = {};
  GlyphWidths = {};
  parsedGlyphs = {};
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

// Reads one font file into glyphs (and widths when given). Returns what is
// wrong with the file, or nothing when it holds all records.
std::optional<std::string> ReadFont(const std::string& path,
                                    std::array<std::string, GlyphCount>& glyphs,
                                    std::array<int16_t, GlyphCount>* widths) {
  const int64_t length = FileLength(path);
  if (length < 0) return "not found";
  if (length == 0) return "empty";
  const std::optional<std::string> text = ReadFile(path);
  if (!text) return "cannot be read";
  const std::vector<std::string> lines = SplitTextLines(*text);
  const size_t perGlyph = widths ? 2 : 1;
  const size_t needed = GlyphCount * perGlyph;
  if (lines.size() < needed) {
    return "cut short: " + std::to_string(lines.size()) + " lines of the " +
           std::to_string(needed) + " it needs";
  }
  for (int i = 0; i < GlyphCount; ++i) {
    glyphs[i] = lines[i * perGlyph];
    if (widths) {
      const std::string& line = lines[i * perGlyph + 1];
      const std::optional<int16_t> width = WidthField(line);
      if (!width) {
        return "line " + std::to_string(i * perGlyph + 2) + ": the width \"" + line +
               "\" is not a whole number from -32768 to 32767";
      }
      (*widths)[i] = *width;
    }
  }
  return std::nullopt;
}

}  // namespace

void LoadFonts() {
  const std::string dir = InstallPath() + Paths::FontsDir;
  const char* const files[] = {"HEADING.FNT", "NORMAL.FNT", "SYSTEM.FNT"};
  auto strings = GlyphStrings;
  auto widths = GlyphWidths;
  std::vector<std::string> problems;
  for (int font = 1; font <= 3; ++font) {
    const std::string path = dir + files[font - 1];
    const std::optional<std::string> problem =
        ReadFont(path, strings[font], font < 3 ? &widths[font] : nullptr);
    if (problem) problems.push_back("font file " + HostPath(path).value_or(path) + ": " + *problem);
  }
  if (!problems.empty()) FontError(problems);
  GlyphStrings = strings;
  GlyphWidths = widths;
  for (int font = 1; font <= 3; ++font) {
    for (int i = 0; i < GlyphCount; ++i) parsedGlyphs[font][i] = ParseStrokes(strings[font][i]);
  }
}

int16_t TextWidth(const std::string& text, int font) {
  if (text.empty() || (font != 1 && font != 2)) return 0;
  long sum = 0;
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (Printable(c)) sum += GlyphWidths[font][c - FirstCode];
  }
  // Only strings of thousands of characters could leave the 16-bit range.
  return static_cast<int16_t>(std::clamp<long>(sum - 2, INT16_MIN, INT16_MAX));
}

void DrawText(const std::string& text, int x, int y, int colour, int font) {
  MovePen(x, y + 11);
  // As the stroke command "C<colour>": a colour outside 0..15 leaves the pen's.
  ParsedStrokes setColour;
  if (colour >= 0 && colour <= 15) setColour.commands.push_back({StrokeOp::Colour, colour});
  DrawStrokes(setColour);
  const size_t end = text.find_last_not_of(' ');
  if (end == std::string::npos || font < 1 || font > 3) return;
  MouseHide();
  const auto& glyphs = parsedGlyphs[font];
  for (size_t i = 0; i <= end; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Unprintable codes draw as the blank, so that they advance like one.
    DrawStrokes(glyphs[Printable(c) ? c - FirstCode : 0]);
  }
  MouseShow();
}
