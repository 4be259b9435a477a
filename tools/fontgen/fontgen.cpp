// fontgen: turns a readable glyph source (one pixel grid per character) into a
// stroke font file (.FNT) for the shell's text renderer.
//
//   fontgen <source.txt> <output.FNT> [--mono N]
//
// The source holds the 95 glyphs of codes 32..126, each a header line "[c] W"
// (the character and its advance width) followed by exactly 15 grid rows of
// "#" (ink) and "." (background); the background of row 11, the baseline (the
// bottom row of capitals, one above the pen's line), may be written "_". Lines starting with "//"
// are comments, blank lines are ignored. With --mono N every grid must be N columns wide and the
// advance is N (a header may omit it).
//
// The output is plain text with CR LF line ends: for each code in order, the
// glyph's stroke string and, unless --mono, its advance width on the next
// line. A stroke string starts at the glyph's origin (left edge, on the pen's
// line y+11, the row under the baseline) and ends there plus the advance. It
// only uses blank relative moves and horizontal or vertical drawing runs, so
// it draws the grid pixel for pixel whatever the pen's fraction, and changes
// no persistent pen state.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int FirstCode = 32;
constexpr int LastCode = 126;
constexpr int GlyphCount = LastCode - FirstCode + 1;
constexpr int GridRows = 15;     // y+0 .. y+14 of the text line
constexpr int PenRow = 11;       // y+11, zero-based: where each glyph starts and ends
constexpr int BaselineRow = 10;  // y+10: capitals stand on it, underlines go below
constexpr int MaxAdvance = 64;

struct Glyph {
  bool present = false;
  int headerLine = 0;
  std::optional<int> advance;
  std::vector<std::string> rows;  // '#' ink, anything else background
};

struct SourceError {
  std::string message;
};

std::string Describe(int code) {
  std::ostringstream s;
  s << "'" << static_cast<char>(code) << "' (code " << code << ")";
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

class SourceReader {
 public:
  SourceReader(std::string path, std::optional<int> mono) : path_(std::move(path)), mono_(mono) {}

  std::array<Glyph, GlyphCount> Read() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) throw SourceError{path_ + ": cannot open the glyph source"};
    std::string raw;
    std::vector<std::string> lines;
    while (std::getline(in, raw)) lines.push_back(TrimRight(raw));

    std::array<Glyph, GlyphCount> glyphs;
    size_t i = 0;
    while (i < lines.size()) {
      const std::string& line = lines[i];
      const int lineNo = static_cast<int>(i) + 1;
      if (IsBlank(line) || IsComment(line)) {
        ++i;
        continue;
      }
      if (line[0] != '[') {
        Fail(lineNo, IsGridRow(line)
                         ? "grid row outside a glyph (a glyph has exactly 15 rows)"
                         : "expected a glyph header \"[c] WIDTH\", found \"" + line + "\"");
      }
      const int code = ParseHeader(line, lineNo, glyphs);
      Glyph& g = glyphs[code - FirstCode];
      ++i;
      const size_t firstRow = i;
      while (i < lines.size() && IsGridRow(lines[i])) ++i;
      const size_t rowCount = i - firstRow;
      if (rowCount > GridRows) {
        Fail(static_cast<int>(firstRow + GridRows) + 1,
             "glyph " + Describe(code) + " is taller than " + std::to_string(GridRows) + " rows");
      }
      if (rowCount < GridRows) {
        if (i < lines.size() && !IsBlank(lines[i]) && !IsComment(lines[i]) && lines[i][0] != '[') {
          Fail(static_cast<int>(i) + 1, "glyph " + Describe(code) +
                                            ": unexpected character in grid row \"" + lines[i] +
                                            "\" (use '#' for ink and '.' for background)");
        }
        Fail(g.headerLine, "glyph " + Describe(code) + " has " + std::to_string(rowCount) +
                               " grid rows; every glyph has exactly " + std::to_string(GridRows));
      }
      for (size_t r = firstRow; r < i; ++r) {
        CheckRow(lines[r], static_cast<int>(r) + 1, code, g);
        g.rows.push_back(lines[r]);
      }
    }
    for (int code = FirstCode; code <= LastCode; ++code) {
      if (!glyphs[code - FirstCode].present) {
        throw SourceError{path_ + ": missing glyph " + Describe(code)};
      }
    }
    return glyphs;
  }

 private:
  [[noreturn]] void Fail(int line, const std::string& message) const {
    throw SourceError{path_ + ":" + std::to_string(line) + ": " + message};
  }

  int ParseHeader(const std::string& line, int lineNo,
                  std::array<Glyph, GlyphCount>& glyphs) const {
    if (line.size() < 3 || line[2] != ']') {
      Fail(lineNo, "malformed glyph header \"" + line + "\" (expected \"[c] WIDTH\")");
    }
    const int code = static_cast<unsigned char>(line[1]);
    if (code < FirstCode || code > LastCode)
      Fail(lineNo, "glyph header for a character outside 32..126");
    Glyph& g = glyphs[code - FirstCode];
    if (g.present) {
      Fail(lineNo, "glyph " + Describe(code) + " is defined twice (first on line " +
                       std::to_string(g.headerLine) + ")");
    }
    g.present = true;
    g.headerLine = lineNo;

    const std::string rest = line.substr(3);
    const size_t first = rest.find_first_not_of(" \t");
    if (first == std::string::npos) {
      if (!mono_) Fail(lineNo, "glyph " + Describe(code) + " has no advance width");
      g.advance = *mono_;
      return code;
    }
    const std::string number = rest.substr(first);
    if (number.size() > 3 || number.find_first_not_of("0123456789") != std::string::npos) {
      Fail(lineNo, "glyph " + Describe(code) + ": the advance width \"" + number +
                       "\" is not a whole number");
    }
    const int advance = std::stoi(number);
    if (advance < 1 || advance > MaxAdvance) {
      Fail(lineNo, "glyph " + Describe(code) + ": advance width " + number + " is outside 1.." +
                       std::to_string(MaxAdvance));
    }
    if (mono_ && advance != *mono_) {
      Fail(lineNo, "glyph " + Describe(code) + ": advance width " + number +
                       " in a monospace font of width " + std::to_string(*mono_));
    }
    g.advance = advance;
    return code;
  }

  void CheckRow(const std::string& row, int lineNo, int code, const Glyph& g) const {
    const int rowIndex = static_cast<int>(g.rows.size());
    if (!g.rows.empty() && row.size() != g.rows.front().size()) {
      Fail(lineNo, "glyph " + Describe(code) + ": ragged grid, row " +
                       std::to_string(rowIndex + 1) + " is " + std::to_string(row.size()) +
                       " columns wide, row 1 is " + std::to_string(g.rows.front().size()));
    }
    if (mono_ && static_cast<int>(row.size()) != *mono_) {
      Fail(lineNo, "glyph " + Describe(code) + " is " + std::to_string(row.size()) +
                       " columns wide; every glyph of this monospace font is " +
                       std::to_string(*mono_));
    }
    if (row.find('_') != std::string::npos && rowIndex != BaselineRow) {
      Fail(lineNo, "glyph " + Describe(code) + ": '_' marks the baseline row (row " +
                       std::to_string(BaselineRow + 1) + ") only");
    }
  }

  std::string path_;
  std::optional<int> mono_;
};

// A horizontal or vertical run of ink pixels, in glyph coordinates (x right
// from the origin, y down from the pen's line).
struct Run {
  int x1, y1, x2, y2;
};

// Covers the ink with runs: repeatedly takes the maximal horizontal or
// vertical run that covers the most pixels not yet covered.
std::vector<Run> CoverInk(const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size());
  const int w = h ? static_cast<int>(rows.front().size()) : 0;
  auto ink = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && rows[y][x] == '#'; };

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
    r.y1 -= PenRow;
    r.y2 -= PenRow;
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
std::string StrokeString(const std::vector<std::string>& rows, int advance) {
  std::vector<Run> runs = CoverInk(rows);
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

  std::array<Glyph, GlyphCount> glyphs;
  try {
    glyphs = SourceReader(files[0], mono).Read();
  } catch (const SourceError& e) {
    std::cerr << "fontgen: " << e.message << "\n";
    return 1;
  }

  std::string text;
  for (const Glyph& g : glyphs) {
    text += StrokeString(g.rows, *g.advance) + "\r\n";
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
