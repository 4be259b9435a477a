// fontgen: turns a readable glyph source (one pixel grid per character) into a
// stroke font file (.FNT) for the shell's text renderer.
//
//   fontgen <source.txt> <output.FNT> [--mono N]
//
// The source holds the glyphs of codes 32..126 and 128..255 of code page 437.
// Lines starting with "//" are comments, blank lines are ignored. The other
// lines are:
//
//   [c] W          a glyph: the character c (in UTF-8) and its advance width,
//                  followed by its grid: 15 rows of "#" (ink) and "."
//                  (background) for the rows y+0..y+14 of the text line, or
//                  16 or 17 rows when the glyph reaches one or two rows above
//                  the line (accents on capitals). The background of the
//                  baseline row y+10 (the bottom row of capitals, one above
//                  the pen's line) may be written "_".
//   {name} [W]     a part: a grid of any height up to 17 rows, used by
//                  compositions (a mark, or a base letter that no character
//                  has, such as a dotless i). A part with 15 to 17 rows is
//                  laid out like a glyph; its advance is needed when it is a
//                  base.
//   [c] = B + {mark}@R[,C] + ...
//                  a composed glyph: the grid of base B (a glyph's character
//                  or a {part}) with each mark's ink added, its top row on
//                  row R of the text line (0 = y+0, -1 and -2 above it) and
//                  its left column at C, by default centred over the base's
//                  ink. It advances like its base.
//   cells W TOP BOTTOM
//                  the character cell for the generated glyphs: shades, box
//                  drawing and blocks (codes 176..223) are built W pixels
//                  wide and advancing W, spanning rows TOP..BOTTOM of the
//                  text line, so that their lines and areas join those of the
//                  neighbouring cells and of the text rows above and below.
//
// With --mono N every glyph is N columns wide and advances N (a header may
// omit the width).
//
// The output is plain text with CR LF line ends: for each code 32..126 and
// then 128..255, the glyph's stroke string and, unless --mono, its advance
// width on the next line. A stroke string starts at the glyph's origin (left
// edge, on the pen's line y+11, the row under the baseline) and ends there
// plus the advance. It only uses blank relative moves and horizontal or
// vertical drawing runs, so it draws the grid pixel for pixel whatever the
// pen's fraction, and changes no persistent pen state.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "CodePage.h"

namespace {

constexpr int FirstCode = 32;
constexpr int LastAscii = 126;
constexpr int FirstHigh = 128;
constexpr int CodeCount = 256;
constexpr int LineRows = 15;                    // y+0 .. y+14 of the text line
constexpr int RowsAbove = 2;                    // y-2 and y-1: room for accents on capitals
constexpr int GridRows = LineRows + RowsAbove;  // every grid is kept as rows y-2 .. y+14
constexpr int PenRow = 11;                      // y+11: where each glyph starts and ends
constexpr int BaselineRow = 10;                 // y+10: capitals stand on it, underlines go below
constexpr int MaxAdvance = 64;
constexpr int FirstCellCode = 176;  // shades, box drawing and blocks
constexpr int LastCellCode = 223;

bool IsFontCode(int code) {
  return (code >= FirstCode && code <= LastAscii) || code >= FirstHigh;
}

// A pixel grid of rows y-2 .. y+14; index 0 is y-2.
struct Grid {
  std::vector<std::string> rows = std::vector<std::string>(GridRows);
  int Width() const { return static_cast<int>(rows.front().size()); }
  bool Ink(int x, int row) const {
    const int i = row + RowsAbove;
    return i >= 0 && i < GridRows && x >= 0 && x < static_cast<int>(rows[i].size()) &&
           rows[i][x] == '#';
  }
  void SetInk(int x, int row) {
    std::string& r = rows[row + RowsAbove];
    if (static_cast<int>(r.size()) <= x) {
      for (std::string& each : rows) each.resize(x + 1, '.');
    }
    r[x] = '#';
  }
};

Grid EmptyGrid(int width) {
  Grid g;
  for (std::string& r : g.rows) r.assign(width, '.');
  return g;
}

struct Glyph {
  bool present = false;
  int line = 0;
  std::optional<int> advance;
  Grid grid;
};

struct Part {
  int line = 0;
  std::optional<int> advance;
  std::vector<std::string> rows;
};

struct SourceError {
  std::string message;
};

std::string Describe(int code) {
  std::ostringstream s;
  s << "'" << Utf8FromCp437(std::string(1, static_cast<char>(code))) << "' (code " << code << ")";
  return s.str();
}

bool IsGridRow(const std::string& line) {
  return !line.empty() && line.find_first_not_of("#._") == std::string::npos;
}

bool IsBlank(const std::string& line) {
  return line.find_first_not_of(" \t") == std::string::npos;
}

bool IsComment(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t");
  return first != std::string::npos && line.compare(first, 2, "//") == 0;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::optional<int> SmallNumber(const std::string& text) {
  const std::string t = Trim(text);
  size_t pos = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (pos == t.size() || t.size() - pos > 3 ||
      t.find_first_not_of("0123456789", pos) != std::string::npos) {
    return std::nullopt;
  }
  const int v = std::stoi(t.substr(pos));
  return t[0] == '-' ? -v : v;
}

// The lines of a box-drawing character: the kind (0 none, 1 single, 2
// double) of its arm towards each side.
struct Arms {
  int up, down, left, right;
};

// Codes 179..218 in order.
constexpr Arms BoxArms[] = {
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {0, 2, 1, 0}, {0, 1, 2, 0},
    {2, 2, 2, 0}, {2, 2, 0, 0}, {0, 2, 2, 0}, {2, 0, 2, 0}, {2, 0, 1, 0}, {1, 0, 2, 0},
    {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 0, 1}, {0, 0, 1, 1},
    {1, 1, 1, 1}, {1, 1, 0, 2}, {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2},
    {0, 2, 2, 2}, {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2}, {1, 0, 2, 2}, {2, 0, 1, 1},
    {0, 1, 2, 2}, {0, 2, 1, 1}, {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2}, {0, 2, 0, 1},
    {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1},
};
constexpr int FirstBoxCode = 179;
static_assert(sizeof(BoxArms) / sizeof(BoxArms[0]) == 218 - FirstBoxCode + 1);

struct Cells {
  int width = 0, top = 0, bottom = 0;
  int CentreX() const { return (width - 1) / 2; }
  int CentreRow() const { return top + (bottom - top) / 2; }
};

// How far past the centre line across an arm (negative: short of it) the
// arm's line at `offset` (-1, 0, +1 from the arm's middle) ends. The crossing
// lines are of kind crossKind and go off before and after the arm's line
// (up and down for a horizontal arm, left and right for a vertical one). A
// single arm with an arm opposite runs straight on, and any arm meets a single
// crossing line in its middle. Against a double crossing line a single arm
// stops at the near line where the crossing line goes on both ways, and
// reaches the far line where it only turns off; of a double arm, the line on
// the side where the crossing line goes on stops at the near line and the
// other reaches the far one, so that the two turn as nested corners.
int ArmReach(int armKind, bool opposite, int offset, int crossKind, bool crossBefore,
             bool crossAfter) {
  if (crossKind < 2 || (armKind == 1 && opposite)) return 0;
  if (armKind == 1) return crossBefore && crossAfter ? -1 : 1;
  return (offset < 0 ? crossBefore : crossAfter) ? -1 : 1;
}

std::vector<int> LineOffsets(int kind) {
  return kind == 2 ? std::vector<int>{-1, 1} : std::vector<int>{0};
}

Grid BoxGlyph(const Cells& cells, const Arms& arms) {
  Grid g = EmptyGrid(cells.width);
  const int cx = cells.CentreX(), cy = cells.CentreRow();
  const int vertical = std::max(arms.up, arms.down), horizontal = std::max(arms.left, arms.right);
  if (arms.left) {
    for (int offset : LineOffsets(arms.left)) {
      const int end =
          cx + ArmReach(arms.left, arms.right != 0, offset, vertical, arms.up != 0, arms.down != 0);
      for (int x = 0; x <= end; ++x) g.SetInk(x, cy + offset);
    }
  }
  if (arms.right) {
    for (int offset : LineOffsets(arms.right)) {
      const int start =
          cx - ArmReach(arms.right, arms.left != 0, offset, vertical, arms.up != 0, arms.down != 0);
      for (int x = start; x < cells.width; ++x) g.SetInk(x, cy + offset);
    }
  }
  if (arms.up) {
    for (int offset : LineOffsets(arms.up)) {
      const int end = cy + ArmReach(arms.up, arms.down != 0, offset, horizontal, arms.left != 0,
                                    arms.right != 0);
      for (int row = cells.top; row <= end; ++row) g.SetInk(cx + offset, row);
    }
  }
  if (arms.down) {
    for (int offset : LineOffsets(arms.down)) {
      const int start = cy - ArmReach(arms.down, arms.up != 0, offset, horizontal, arms.left != 0,
                                      arms.right != 0);
      for (int row = start; row <= cells.bottom; ++row) g.SetInk(cx + offset, row);
    }
  }
  return g;
}

// Shades (light, medium, dark), then the box drawing, then the blocks (full,
// lower half, left half, right half, upper half). The halves meet on the
// lines' centre. A shade's dots are counted from the cell's top left corner:
// the light shade inks every other pixel of every other row, the dark one
// the rest.
Grid CellGlyph(const Cells& cells, int code) {
  if (code >= FirstBoxCode && code < FirstBoxCode + static_cast<int>(std::size(BoxArms))) {
    return BoxGlyph(cells, BoxArms[code - FirstBoxCode]);
  }
  const int cx = cells.CentreX(), cy = cells.CentreRow();
  auto light = [](int x, int r) { return r % 2 == 0 && x % 2 == (r / 2) % 2; };
  auto inked = [&](int x, int row) {
    const int r = row - cells.top;
    switch (code) {
      case 176:
        return light(x, r);
      case 177:
        return (x + r) % 2 == 0;
      case 178:
        return !light(x, r);
      case 220:
        return row > cy;
      case 221:
        return x <= cx;
      case 222:
        return x > cx;
      case 223:
        return row <= cy;
      default:
        return true;  // 219, the full block
    }
  };
  Grid g = EmptyGrid(cells.width);
  for (int row = cells.top; row <= cells.bottom; ++row) {
    for (int x = 0; x < cells.width; ++x) {
      if (inked(x, row)) g.SetInk(x, row);
    }
  }
  return g;
}

class SourceReader {
 public:
  SourceReader(std::string path, std::optional<int> mono) : path_(std::move(path)), mono_(mono) {}

  std::array<Glyph, CodeCount> Read() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) throw SourceError{path_ + ": cannot open the glyph source"};
    std::string raw;
    while (std::getline(in, raw)) lines_.push_back(TrimRight(raw));

    // Grids and parts first, so that a composition may name a later one.
    struct Composition {
      int code, line;
      std::string text;
    };
    std::vector<Composition> compositions;
    size_t i = 0;
    while (i < lines_.size()) {
      const std::string& line = lines_[i];
      const int lineNo = static_cast<int>(i) + 1;
      if (IsBlank(line) || IsComment(line)) {
        ++i;
        continue;
      }
      if (line.compare(0, 6, "cells ") == 0) {
        ReadCells(line, lineNo);
        ++i;
        continue;
      }
      if (line[0] == '{') {
        ReadPart(i);
        continue;
      }
      if (line[0] != '[') {
        Fail(lineNo, IsGridRow(line)
                         ? "grid row outside a glyph (a glyph has 15 to 17 rows)"
                         : "expected a glyph header \"[c] WIDTH\", found \"" + line + "\"");
      }
      size_t after = 0;
      const int code = HeaderCode(line, lineNo, after);
      Glyph& g = glyphs_[code];
      Claim(g, code, lineNo);
      const std::string rest = Trim(line.substr(after));
      if (!rest.empty() && rest[0] == '=') {
        compositions.push_back({code, lineNo, rest.substr(1)});
        ++i;
        continue;
      }
      g.advance = Advance(rest, lineNo, "glyph " + Describe(code));
      ++i;
      const std::vector<std::string> rows = GridAt(i, "glyph " + Describe(code), g.line);
      if (rows.size() < LineRows) {
        Fail(g.line, "glyph " + Describe(code) + " has " + std::to_string(rows.size()) +
                         " grid rows; a glyph has 15 rows, or 16 or 17 when it reaches above "
                         "the line");
      }
      CheckWidth(rows, g.line, "glyph " + Describe(code));
      g.grid = Place(rows, g.line, "glyph " + Describe(code));
    }
    for (const Composition& c : compositions) Compose(c.code, c.line, c.text);
    if (cells_) {
      for (int code = FirstCellCode; code <= LastCellCode; ++code) {
        Glyph& g = glyphs_[code];
        if (g.present) {
          Fail(g.line, "glyph " + Describe(code) +
                           " is built from the cells line; it cannot be drawn as well");
        }
        g.present = true;
        g.advance = cells_->width;
        g.grid = CellGlyph(*cells_, code);
      }
    }
    for (int code = FirstCode; code < CodeCount; ++code) {
      if (IsFontCode(code) && !glyphs_[code].present) {
        throw SourceError{path_ + ": missing glyph " + Describe(code) +
                          (code >= FirstCellCode && code <= LastCellCode
                               ? " (a \"cells W TOP BOTTOM\" line builds codes 176..223)"
                               : "")};
      }
    }
    return glyphs_;
  }

 private:
  [[noreturn]] void Fail(int line, const std::string& message) const {
    throw SourceError{path_ + ":" + std::to_string(line) + ": " + message};
  }
  // The message of the parts one after the other.
  [[noreturn]] void Fail(int line, std::initializer_list<std::string_view> parts) const {
    std::string message;
    for (const std::string_view part : parts) message += part;
    Fail(line, message);
  }

  void Claim(Glyph& g, int code, int lineNo) {
    if (g.present) {
      Fail(lineNo, "glyph " + Describe(code) + " is defined twice (first on line " +
                       std::to_string(g.line) + ")");
    }
    g.present = true;
    g.line = lineNo;
  }

  void ReadCells(const std::string& line, int lineNo) {
    std::istringstream s(line.substr(6));
    Cells c;
    std::string extra;
    if (!(s >> c.width >> c.top >> c.bottom) || (s >> extra)) {
      Fail(lineNo, "expected \"cells WIDTH TOP BOTTOM\"");
    }
    if (c.width < 3 || c.width > MaxAdvance || c.top < -RowsAbove || c.bottom >= LineRows ||
        c.bottom - c.top < 4) {
      Fail(lineNo, "cells: the width is 3.." + std::to_string(MaxAdvance) +
                       ", the rows lie within -2..14 and span 5 or more");
    }
    if (mono_ && c.width != *mono_) Fail(lineNo, "cells: a monospace font's cells are its width");
    if (cells_) Fail(lineNo, "a second cells line");
    cells_ = c;
  }

  // The code of the character between the brackets of a glyph header; after
  // is set to the position behind the closing bracket.
  int HeaderCode(const std::string& line, int lineNo, size_t& after) const {
    size_t at = 1;
    const std::optional<char32_t> c = NextUtf8Character(line, at);
    if (!c || at >= line.size() || line[at] != ']') {
      Fail(lineNo, "malformed glyph header \"" + line + "\" (expected \"[c] WIDTH\")");
    }
    const std::optional<uint8_t> code = Cp437Byte(*c);
    if (!code || !IsFontCode(*code)) {
      Fail(lineNo,
           "glyph header for a character that is not one of code page 437's "
           "32..126 and 128..255");
    }
    after = at + 1;
    return *code;
  }

  std::optional<int> Advance(const std::string& text, int lineNo, const std::string& what) const {
    if (text.empty()) {
      if (!mono_) Fail(lineNo, what + " has no advance width");
      return mono_;
    }
    if (text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) {
      Fail(lineNo, what + ": the advance width \"" + text + "\" is not a whole number");
    }
    const int advance = std::stoi(text);
    if (advance < 1 || advance > MaxAdvance) {
      Fail(lineNo,
           what + ": advance width " + text + " is outside 1.." + std::to_string(MaxAdvance));
    }
    if (mono_ && advance != *mono_) {
      Fail(lineNo, what + ": advance width " + text + " in a monospace font of width " +
                       std::to_string(*mono_));
    }
    return advance;
  }

  // The grid rows from line index i on; i moves past them.
  std::vector<std::string> GridAt(size_t& i, const std::string& what, int headerLine) const {
    const size_t firstRow = i;
    while (i < lines_.size() && IsGridRow(lines_[i])) ++i;
    if (i - firstRow > GridRows) {
      Fail(static_cast<int>(firstRow + GridRows) + 1,
           what + " is taller than " + std::to_string(GridRows) + " rows");
    }
    if (i < lines_.size() && !IsBlank(lines_[i]) && !IsComment(lines_[i]) && lines_[i][0] != '[' &&
        lines_[i][0] != '{' && lines_[i].compare(0, 6, "cells ") != 0) {
      Fail(static_cast<int>(i) + 1, what + ": unexpected character in grid row \"" + lines_[i] +
                                        "\" (use '#' for ink and '.' for background)");
    }
    if (i == firstRow) Fail(headerLine, what + " has no grid rows");
    std::vector<std::string> rows(lines_.begin() + static_cast<long>(firstRow),
                                  lines_.begin() + static_cast<long>(i));
    for (size_t r = 0; r < rows.size(); ++r) {
      if (rows[r].size() != rows.front().size()) {
        Fail(static_cast<int>(firstRow + r) + 1,
             what + ": ragged grid, row " + std::to_string(r + 1) + " is " +
                 std::to_string(rows[r].size()) + " columns wide, row 1 is " +
                 std::to_string(rows.front().size()));
      }
    }
    return rows;
  }

  void CheckWidth(const std::vector<std::string>& rows, int lineNo, const std::string& what) const {
    if (mono_ && static_cast<int>(rows.front().size()) != *mono_) {
      Fail(lineNo, what + " is " + std::to_string(rows.front().size()) +
                       " columns wide; every glyph of this monospace font is " +
                       std::to_string(*mono_));
    }
  }

  // A grid of 15..17 rows whose last row is y+14, as rows y-2..y+14; "_" only
  // on the baseline.
  Grid Place(const std::vector<std::string>& rows, int headerLine, const std::string& what) const {
    const int top = LineRows - static_cast<int>(rows.size());
    Grid g = EmptyGrid(static_cast<int>(rows.front().size()));
    for (size_t r = 0; r < rows.size(); ++r) {
      const int row = top + static_cast<int>(r);
      if (rows[r].find('_') != std::string::npos && row != BaselineRow) {
        Fail(headerLine + static_cast<int>(r) + 1,
             what + ": '_' marks the baseline row (the 11th row of the line) only");
      }
      for (size_t x = 0; x < rows[r].size(); ++x) {
        if (rows[r][x] == '#') g.SetInk(static_cast<int>(x), row);
      }
    }
    return g;
  }

  void ReadPart(size_t& i) {
    const std::string& line = lines_[i];
    const int lineNo = static_cast<int>(i) + 1;
    const size_t close = line.find('}');
    if (close == std::string::npos || close == 1) {
      Fail(lineNo, "malformed part header \"" + line + "\" (expected \"{name} [WIDTH]\")");
    }
    const std::string name = line.substr(1, close - 1);
    if (parts_.count(name)) {
      Fail(lineNo, "part {" + name + "} is defined twice (first on line " +
                       std::to_string(parts_[name].line) + ")");
    }
    Part& p = parts_[name];
    p.line = lineNo;
    const std::string rest = Trim(line.substr(close + 1));
    if (!rest.empty()) p.advance = Advance(rest, lineNo, "part {" + name + "}");
    ++i;
    p.rows = GridAt(i, "part {" + name + "}", lineNo);
  }

  // "B + {mark}@R[,C] + ..." for the glyph of code.
  void Compose(int code, int lineNo, const std::string& text) {
    const std::string what = "glyph " + Describe(code);
    std::vector<std::string> terms;
    for (size_t start = 0;;) {
      const size_t plus = text.find(" + ", start);
      terms.push_back(
          Trim(text.substr(start, plus == std::string::npos ? std::string::npos : plus - start)));
      if (plus == std::string::npos) break;
      start = plus + 3;
    }
    Glyph& g = glyphs_[code];
    const std::string& base = terms.front();
    if (base.size() > 2 && base.front() == '{' && base.back() == '}') {
      const Part& p = FindPart(base.substr(1, base.size() - 2), lineNo);
      if (p.rows.size() < LineRows) {
        Fail(lineNo, what + ": the base {" + base + "} has fewer than 15 rows");
      }
      if (!p.advance && !mono_) Fail(lineNo, what + ": the base " + base + " has no advance width");
      g.advance = p.advance ? p.advance : mono_;
      g.grid = Place(p.rows, p.line, "part " + base);
    } else {
      size_t at = 0;
      const std::optional<char32_t> c = NextUtf8Character(base, at);
      const std::optional<uint8_t> baseCode = c ? Cp437Byte(*c) : std::nullopt;
      if (!baseCode || at != base.size() || !glyphs_[*baseCode].present ||
          !glyphs_[*baseCode].advance) {
        Fail(lineNo, what + ": the base \"" + base + "\" is neither a drawn glyph nor a {part}");
      }
      g.advance = glyphs_[*baseCode].advance;
      g.grid = glyphs_[*baseCode].grid;
    }
    int left = g.grid.Width(), right = -1;
    for (int row = -RowsAbove; row < LineRows; ++row) {
      for (int x = 0; x < g.grid.Width(); ++x) {
        if (g.grid.Ink(x, row)) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    }
    for (size_t t = 1; t < terms.size(); ++t) {
      const std::string& term = terms[t];
      const size_t atSign = term.find('@');
      if (term.empty() || term[0] != '{' || atSign == std::string::npos || atSign < 2 ||
          term[atSign - 1] != '}') {
        Fail(lineNo,
             {what, ": expected \"{mark}@ROW\" or \"{mark}@ROW,COLUMN\", found \"", term, "\""});
      }
      const Part& mark = FindPart(term.substr(1, atSign - 2), lineNo);
      const std::string place = term.substr(atSign + 1);
      const size_t comma = place.find(',');
      const std::optional<int> top = SmallNumber(place.substr(0, comma));
      const int markWidth = static_cast<int>(mark.rows.front().size());
      std::optional<int> column = comma == std::string::npos
                                      ? std::optional<int>((left + right + 1 - markWidth) / 2)
                                      : SmallNumber(place.substr(comma + 1));
      if (!top || !column) Fail(lineNo, {what, ": \"", place, "\" is no row and column"});
      const int bottom = *top + static_cast<int>(mark.rows.size()) - 1;
      if (*top < -RowsAbove || bottom >= LineRows || *column < 0) {
        Fail(lineNo, {what, ": the mark ", term, " leaves rows -2..14 or starts left of 0"});
      }
      for (size_t r = 0; r < mark.rows.size(); ++r) {
        for (int x = 0; x < markWidth; ++x) {
          if (mark.rows[r][x] == '#') g.grid.SetInk(*column + x, *top + static_cast<int>(r));
        }
      }
    }
    if (mono_ && g.grid.Width() != *mono_) {
      Fail(lineNo, what + ": the marks reach beyond the monospace width " + std::to_string(*mono_));
    }
  }

  const Part& FindPart(const std::string& name, int lineNo) const {
    const auto it = parts_.find(name);
    if (it == parts_.end()) Fail(lineNo, "no part {" + name + "}");
    return it->second;
  }

  std::string path_;
  std::optional<int> mono_;
  std::vector<std::string> lines_;
  std::array<Glyph, CodeCount> glyphs_;
  std::map<std::string, Part> parts_;
  std::optional<Cells> cells_;
};

// A horizontal or vertical run of ink pixels, in glyph coordinates (x right
// from the origin, y down from the pen's line).
struct Run {
  int x1, y1, x2, y2;
};

// Covers the ink with runs: repeatedly takes the maximal horizontal or
// vertical run that covers the most pixels not yet covered.
std::vector<Run> CoverInk(const Grid& grid) {
  const int h = GridRows;
  const int w = grid.Width();
  auto ink = [&](int x, int y) { return grid.Ink(x, y - RowsAbove); };

  std::vector<Run> candidates;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!ink(x, y)) continue;
      if (!ink(x - 1, y)) {
        int e = x;
        while (ink(e + 1, y)) ++e;
        candidates.push_back({x, y, e, y});
      }
      if (!ink(x, y - 1)) {
        int e = y;
        while (ink(x, e + 1)) ++e;
        if (e > y) candidates.push_back({x, y, x, e});
      }
    }
  }

  std::vector<std::vector<bool>> covered(h, std::vector<bool>(w, false));
  auto uncoveredIn = [&](const Run& r) {
    int n = 0;
    for (int y = r.y1; y <= r.y2; ++y)
      for (int x = r.x1; x <= r.x2; ++x) n += covered[y][x] ? 0 : 1;
    return n;
  };
  std::vector<Run> chosen;
  for (;;) {
    int best = -1, bestCount = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
      const int n = uncoveredIn(candidates[i]);
      if (n > bestCount) {
        best = static_cast<int>(i);
        bestCount = n;
      }
    }
    if (best < 0) break;
    Run r = candidates[best];
    for (int y = r.y1; y <= r.y2; ++y)
      for (int x = r.x1; x <= r.x2; ++x) covered[y][x] = true;
    chosen.push_back(r);
  }
  for (Run& r : chosen) {
    r.y1 -= PenRow + RowsAbove;
    r.y2 -= PenRow + RowsAbove;
  }
  return chosen;
}

std::string Signed(int v) {
  return (v < 0 ? "-" : "+") + std::to_string(std::abs(v));
}

// A blank relative move by (dx, dy); nothing when both are zero.
std::string BlankMove(int dx, int dy) {
  if (dx == 0 && dy == 0) return "";
  if (dx == 0) return (dy < 0 ? "BU" : "BD") + std::to_string(std::abs(dy));
  if (dy == 0) return (dx < 0 ? "BL" : "BR") + std::to_string(std::abs(dx));
  return "BM" + Signed(dx) + "," + Signed(dy);
}

// The stroke string of one glyph: its runs in a nearest-first order, each
// entered by a blank move (none when the pen is already on its first pixel)
// and drawn from the end nearer the pen.
std::string StrokeString(const Grid& grid, int advance) {
  std::vector<Run> runs = CoverInk(grid);
  std::string out;
  int px = 0, py = 0;
  std::vector<bool> done(runs.size(), false);
  for (size_t n = 0; n < runs.size(); ++n) {
    int best = -1, bestCost = 0;
    bool bestReversed = false;
    for (size_t i = 0; i < runs.size(); ++i) {
      if (done[i]) continue;
      const Run& r = runs[i];
      const int a = std::abs(r.x1 - px) + std::abs(r.y1 - py);
      const int b = std::abs(r.x2 - px) + std::abs(r.y2 - py);
      if (best < 0 || std::min(a, b) < bestCost) {
        best = static_cast<int>(i);
        bestCost = std::min(a, b);
        bestReversed = b < a;
      }
    }
    done[best] = true;
    Run r = runs[best];
    if (bestReversed) {
      std::swap(r.x1, r.x2);
      std::swap(r.y1, r.y2);
    }
    out += BlankMove(r.x1 - px, r.y1 - py);
    const int dx = r.x2 - r.x1, dy = r.y2 - r.y1;
    if (dy == 0) {
      out += (dx < 0 ? "L" : "R") + std::to_string(std::abs(dx));
    } else {
      out += (dy < 0 ? "U" : "D") + std::to_string(std::abs(dy));
    }
    px = r.x2;
    py = r.y2;
  }
  out += BlankMove(advance - px, -py);
  return out;
}

int Usage() {
  std::cerr << "usage: fontgen <source.txt> <output.FNT> [--mono N]\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::optional<int> mono;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--mono") {
      if (i + 1 >= args.size()) return Usage();
      const std::string& v = args[++i];
      if (v.empty() || v.size() > 2 || v.find_first_not_of("0123456789") != std::string::npos ||
          std::stoi(v) < 1 || std::stoi(v) > MaxAdvance) {
        std::cerr << "fontgen: --mono needs a width of 1.." << MaxAdvance << "\n";
        return 1;
      }
      mono = std::stoi(v);
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 2) return Usage();

  std::array<Glyph, CodeCount> glyphs;
  try {
    glyphs = SourceReader(files[0], mono).Read();
  } catch (const SourceError& e) {
    std::cerr << "fontgen: " << e.message << "\n";
    return 1;
  }

  std::string text;
  for (int code = FirstCode; code < CodeCount; ++code) {
    if (!IsFontCode(code)) continue;
    const Glyph& g = glyphs[code];
    text += StrokeString(g.grid, *g.advance) + "\r\n";
    if (!mono) text += std::to_string(*g.advance) + "\r\n";
  }
  std::ofstream out(files[1], std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "fontgen: " << files[1] << ": cannot write the font\n";
    return 1;
  }
  return 0;
}
