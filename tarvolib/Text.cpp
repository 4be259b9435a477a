// The font files are plain text: for each code 32..126 a stroke string line,
// followed in HEADING.FNT and NORMAL.FNT by a line with the advance width; then
// the same for codes 128..255 of code page 437. A file that holds only the
// first 95 records is a whole font whose codes 128..255 draw as the blank and
// measure nothing; a part of the second records is not read. A file that is
// missing, empty, shorter than its first records or has a width that is not a
// whole decimal number gets the font error, and the tables stay as they were.
#include "Text.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <vector>

#include "Canvas.h"
#include "Dos.h"
#include "Exit.h"
#include "FrontToBack.h"
#include "Input.h"
#include "Paths.h"
#include "ProcessState.h"
#include "Screen.h"
#include "Strings.h"
#include "Strokes.h"

std::array<std::array<std::string, 256>, 4> GlyphStrings;
std::array<std::array<int, 256>, 3> GlyphWidths;

namespace {

constexpr int FirstCode = 32;
constexpr int LastCode = 126;
constexpr int GlyphCount = LastCode - FirstCode + 1;
constexpr int FirstHigh = 128;
constexpr int HighCount = 128;

// What a glyph does when it only moves and draws by whole pixels from a pen
// that is neither turned nor scaled nor holds a prefix (a plain glyph): where
// it leaves the pen, the box of the pixels its lines set and, when that box
// is at most 32 pixels wide and high, the pixels themselves (row j of shape
// is row box.y1 + j, bit i column box.x1 + i), all from where it starts. Such
// a glyph draws the same pixels wherever it starts.
struct GlyphReach {
  bool plain = false;
  bool shaped = false;
  int dx = 0, dy = 0;
  PixelBox box;
  ShapeRows shape{};
};

// What any glyph of a font does at most, for a bound of a text from its
// length alone: the reach of the glyph drawn for each code, taken together.
struct FontReach {
  bool level = false;  // every glyph leaves the pen on its row
  int minDx = 0, maxDx = 0;
  PixelBox box;  // a box that holds every glyph's box
};

// A font as DrawText runs it: each glyph's stroke string parsed once, when the
// font loads, and what each glyph does; whether its file held the records of
// codes 128..255.
struct LoadedFont {
  std::array<ParsedStrokes, 256> glyphs;
  std::array<GlyphReach, 256> reach;
  FontReach bound;
  bool high = false;
};
// By font number (1..3); index 0 is unused.
std::array<LoadedFont, 4> loadedFonts;

const StateReset fontsReset([] {
  GlyphStrings = {};
  GlyphWidths = {};
  loadedFonts = {};
});

// The reach of a glyph's commands, as ExecuteStrokes runs them on a pen at
// (0, 0).
GlyphReach ReachOf(const ParsedStrokes& strokes) {
  static constexpr int StepX[] = {0, 0, -1, 1, 1, 1, -1, -1};
  static constexpr int StepY[] = {-1, 1, 0, 0, -1, 1, 1, -1};
  GlyphReach reach;
  std::vector<std::pair<int, int>> pixels;
  bool blank = false, noUpdate = false;
  for (const StrokeCommand& cmd : strokes.commands) {
    int dx = 0, dy = 0;
    switch (cmd.op) {
      case StrokeOp::Blank:
        blank = true;
        continue;
      case StrokeOp::NoUpdate:
        noUpdate = true;
        continue;
      case StrokeOp::MoveBy:
        dx = cmd.a;
        dy = cmd.b;
        break;
      case StrokeOp::Up:
      case StrokeOp::Down:
      case StrokeOp::Left:
      case StrokeOp::Right:
      case StrokeOp::UpRight:
      case StrokeOp::DownRight:
      case StrokeOp::DownLeft:
      case StrokeOp::UpLeft:
        dx = StepX[static_cast<int>(cmd.op)] * cmd.a;
        dy = StepY[static_cast<int>(cmd.op)] * cmd.a;
        break;
      default:
        return GlyphReach{};  // absolute moves, turns, scales, colours, fills
    }
    const int nx = reach.dx + dx, ny = reach.dy + dy;
    if (!blank) {
      ForEachLinePixel(reach.dx, reach.dy, nx, ny,
                       [&](int px, int py) { pixels.emplace_back(px, py); });
    }
    if (!noUpdate) {
      reach.dx = nx;
      reach.dy = ny;
    }
    blank = noUpdate = false;
  }
  // A prefix left over would change the next glyph.
  reach.plain = !blank && !noUpdate;
  PixelBox& b = reach.box;
  for (const auto& [px, py] : pixels) {
    const bool first = b.Empty();
    b.x1 = first ? px : std::min(b.x1, px);
    b.y1 = first ? py : std::min(b.y1, py);
    b.x2 = first ? px : std::max(b.x2, px);
    b.y2 = first ? py : std::max(b.y2, py);
  }
  reach.shaped = reach.plain && b.x2 - b.x1 < 32 && b.y2 - b.y1 < 32;
  if (reach.shaped) {
    for (const auto& [px, py] : pixels) reach.shape[py - b.y1] |= uint32_t{1} << (px - b.x1);
  }
  return reach;
}

// The glyph DrawText draws for code in font.
const GlyphReach& GlyphFor(Font font, unsigned char code);

FontReach FontReachOf(Font font) {
  FontReach reach;
  reach.level = true;
  bool first = true;
  for (int code = 0; code < 256; ++code) {
    const GlyphReach& g = GlyphFor(font, static_cast<unsigned char>(code));
    if (!g.plain) return FontReach{};
    reach.level = reach.level && g.dy == 0;
    reach.minDx = first ? g.dx : std::min(reach.minDx, g.dx);
    reach.maxDx = first ? g.dx : std::max(reach.maxDx, g.dx);
    first = false;
    if (g.box.Empty()) continue;
    PixelBox& b = reach.box;
    const bool none = b.Empty();
    b.x1 = none ? g.box.x1 : std::min(b.x1, g.box.x1);
    b.y1 = none ? g.box.y1 : std::min(b.y1, g.box.y1);
    b.x2 = none ? g.box.x2 : std::max(b.x2, g.box.x2);
    b.y2 = none ? g.box.y2 : std::max(b.y2, g.box.y2);
  }
  return reach;
}

// Whether the pen draws a plain glyph as its reach says.
bool PenIsPlain(const PenState& pen) {
  return pen.scale == 0 && pen.angle == 0 && !pen.blank && !pen.noUpdate;
}

// Plain glyphs are stepped over only well inside the range in which the pen
// moves freely, so that stepping and drawing end at the same place.
constexpr int StepLimit = 1 << 20;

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
std::optional<int> WidthField(const std::string& line) {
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
  return static_cast<int>(value);
}

// One font's tables as a file gives them.
struct FontTables {
  std::array<std::string, 256> glyphs;
  std::array<int, 256> widths{};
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
      const std::optional<int> width = WidthField(line);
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
    LoadedFont& loaded = loadedFonts[font];
    loaded.high = fonts[font].high;
    for (int code = 0; code < 256; ++code) {
      loaded.glyphs[code] = HasGlyph(static_cast<Font>(font), static_cast<unsigned char>(code))
                                ? ParseStrokes(fonts[font].glyphs[code])
                                : ParsedStrokes{};
      loaded.reach[code] = ReachOf(loaded.glyphs[code]);
    }
    loaded.bound = FontReachOf(static_cast<Font>(font));
  }
}

bool HasGlyph(Font font, unsigned char code) {
  const int index = FontIndex(font);
  if (index < 1 || index > 3) return false;
  return (code >= FirstCode && code <= LastCode) || (code >= FirstHigh && loadedFonts[index].high);
}

namespace {

const GlyphReach& GlyphFor(Font font, unsigned char code) {
  return loadedFonts[FontIndex(font)].reach[HasGlyph(font, code) ? code : ' '];
}

}  // namespace

int TextWidth(std::string_view text, Font font) {
  if (text.empty() || (font != Font::Heading && font != Font::Normal)) return 0;
  long sum = 0;
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (HasGlyph(font, c)) sum += GlyphWidths[FontIndex(font)][c];
  }
  // Only strings of thousands of characters could leave the 16-bit range a
  // width is given in; such a width stays at its end.
  return static_cast<int>(std::clamp<long>(sum - 2, INT16_MIN, INT16_MAX));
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
  const auto& glyphs = loadedFonts[FontIndex(font)].glyphs;
  const auto& reaches = loadedFonts[FontIndex(font)].reach;
  PenState& pen = ThePen();
  for (size_t i = 0; i <= end; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Codes without a glyph draw as the blank, so that they advance like one.
    const unsigned char code = HasGlyph(font, c) ? c : ' ';
    const GlyphReach& reach = reaches[code];
    const int px = pen.x256 >> 8, py = pen.y256 >> 8;
    if (reach.plain && PenIsPlain(pen) && std::abs(px) < StepLimit && std::abs(py) < StepLimit) {
      const PixelBox& b = reach.box;
      if (b.Empty() || px + b.x2 < 0 || px + b.x1 >= ScreenWidth || py + b.y2 < 0 ||
          py + b.y1 >= ScreenHeight) {
        pen.x256 += reach.dx * 256;
        pen.y256 += reach.dy * 256;
        continue;
      }
    }
    DrawStrokes(glyphs[code]);
  }
  MouseShow();
}

std::optional<PixelBox> TextPixels(std::string_view text, int x, int y, Font font) {
  const size_t end = text.find_last_not_of(' ');
  if (end == std::string_view::npos || FontIndex(font) < 1 || FontIndex(font) > 3) {
    return PixelBox{};
  }
  if (!PenIsPlain(ThePen()) || std::abs(x) >= StepLimit || std::abs(y) >= StepLimit) {
    return std::nullopt;
  }
  const auto& reaches = loadedFonts[FontIndex(font)].reach;
  PixelBox box;
  int px = x, py = y + 11;
  for (size_t i = 0; i <= end; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const GlyphReach& reach = reaches[HasGlyph(font, c) ? c : ' '];
    if (!reach.plain || std::abs(px) >= StepLimit || std::abs(py) >= StepLimit) {
      return std::nullopt;
    }
    const PixelBox& b = reach.box;
    if (!b.Empty()) {
      const bool first = box.Empty();
      box.x1 = first ? px + b.x1 : std::min(box.x1, px + b.x1);
      box.y1 = first ? py + b.y1 : std::min(box.y1, py + b.y1);
      box.x2 = first ? px + b.x2 : std::max(box.x2, px + b.x2);
      box.y2 = first ? py + b.y2 : std::max(box.y2, py + b.y2);
    }
    px += reach.dx;
    py += reach.dy;
  }
  return box;
}

std::optional<PixelBox> TextBound(size_t length, int x, int y, Font font) {
  if (FontIndex(font) < 1 || FontIndex(font) > 3) return PixelBox{};
  const FontReach& reach = loadedFonts[FontIndex(font)].bound;
  if (!reach.level || !PenIsPlain(ThePen())) return std::nullopt;
  if (length == 0 || reach.box.Empty()) return PixelBox{};
  const int64_t steps = static_cast<int64_t>(length) - 1;
  const int64_t left = x + std::min<int64_t>(0, steps * reach.minDx) + reach.box.x1;
  const int64_t right = x + std::max<int64_t>(0, steps * reach.maxDx) + reach.box.x2;
  if (std::abs(left) >= StepLimit || std::abs(right) >= StepLimit || std::abs(y) >= StepLimit) {
    return std::nullopt;
  }
  return PixelBox{static_cast<int>(left), y + 11 + reach.box.y1, static_cast<int>(right),
                  y + 11 + reach.box.y2};
}

bool TextPaintable() {
  if (!PenIsPlain(ThePen())) return false;
  for (const Font font : {Font::Heading, Font::Normal}) {
    for (int code = 0; code < 256; ++code) {
      if (HasGlyph(font, static_cast<unsigned char>(code)) &&
          !loadedFonts[FontIndex(font)].reach[code].shaped) {
        return false;
      }
    }
    if (!loadedFonts[FontIndex(font)].reach[' '].shaped) return false;
  }
  return true;
}

void PaintText(FrontToBack& painter, std::string_view text, int x, int y, int colour, Font font) {
  const size_t end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) return;
  const auto& reaches = loadedFonts[FontIndex(font)].reach;
  int px = x, py = y + 11;
  for (size_t i = 0; i <= end; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const GlyphReach& reach = reaches[HasGlyph(font, c) ? c : ' '];
    if (!reach.box.Empty()) {
      painter.Paint(px + reach.box.x1, py + reach.box.y1, reach.shape,
                    reach.box.y2 - reach.box.y1 + 1, static_cast<uint8_t>(colour));
    }
    px += reach.dx;
    py += reach.dy;
  }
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
