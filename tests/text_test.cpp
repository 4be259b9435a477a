// Fonts and text: loading the three font files, the font error, measuring and
// drawing text.
#include "Text.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "Canvas.h"
#include "Devices.h"
#include "Dos.h"
#include "Fixture.h"
#include "Strokes.h"

namespace {

namespace fs = std::filesystem;

const char* const FontFiles[] = {"HEADING.FNT", "NORMAL.FNT", "SYSTEM.FNT"};

std::string FontPath(int font) {
  return std::string("DATA\\FONTS\\") + FontFiles[font - 1];
}

// Pen position in whole pixels.
int PenX() {
  return ThePen().x256 >> 8;
}
int PenY() {
  return ThePen().y256 >> 8;
}

// Runs LoadFonts with standard input on /dev/null (so that waiting for a key
// never waits); returns the exit code (-1 when it returned), what it printed and
// what it wrote on the error stream.
struct FontLoad {
  int code = -1;
  std::string out, err;
};
FontLoad LoadFontsCapturingOutput() {
  const int savedIn = dup(0);
  const int null = open("/dev/null", O_RDONLY);
  dup2(null, 0);
  close(null);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  FontLoad load;
  try {
    LoadFonts();
  } catch (const ProcessExit& exit) {
    load.code = exit.code;
  }
  load.err = testing::internal::GetCapturedStderr();
  load.out = testing::internal::GetCapturedStdout();
  dup2(savedIn, 0);
  close(savedIn);
  return load;
}

class TextTest : public ShellTest {
 protected:
  // The advance widths of a shipped font by code (32..126 and 128..255), read
  // from its file here; 0 for the codes without a glyph.
  std::vector<int> ShippedWidths(int font) const {
    const std::vector<std::string> lines = SplitTextLines(ReadText(FontPath(font)));
    std::vector<int> widths(256, 0);
    int code = 32;
    for (size_t i = 1; i < lines.size() && code < 256; i += 2) {
      widths[code] = std::stoi(lines[i]);
      code = code == 126 ? 128 : code + 1;
    }
    return widths;
  }
  int Width(int font, char c) const {
    return ShippedWidths(font).at(static_cast<unsigned char>(c));
  }
};

TEST_F(TextTest, TextWidthAgainstTheShippedFonts) {
  LoadFonts();
  struct Case {
    const char* what;
    std::string text;
    int font;
    int expected;
  };
  const Case cases[] = {
      {"empty, font 1", "", 1, 0},
      {"empty, font 2", "", 2, 0},
      {"empty, font 3", "", 3, 0},
      {"any text in font 3", "Hello, world", 3, 0},
      {"any text in font 0", "Hello", 0, 0},
      {"any text in font 4", "Hello", 4, 0},
      {"code 127 alone", "\x7f", 1, -2},
      {"code 200 alone", "\xC8", 1, Width(1, '\xC8') - 2},
      {"code 142 in font 2", "\x8E", 2, Width(2, '\x8E') - 2},
      {"one letter", "A", 1, Width(1, 'A') - 2},
      {"a letter and a tab", "A\t", 1, Width(1, 'A') - 2},
      {"two letters", "AB", 1, Width(1, 'A') + Width(1, 'B') - 2},
      {"two letters in font 2", "ab", 2, Width(2, 'a') + Width(2, 'b') - 2},
      {"code 127 between letters adds nothing", "A\x7fW", 1, Width(1, 'A') + Width(1, 'W') - 2},
      {"code 1 adds nothing", "A\x01", 1, Width(1, 'A') - 2},
      {"blanks count", "A  ", 1, Width(1, 'A') + 2 * Width(1, ' ') - 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextWidth(c.text, static_cast<Font>(c.font)), c.expected) << c.what;
}

// The ink of one glyph drawn alone at (100, 100) in white on black.
struct GlyphInk {
  int top = 1000, bottom = -1000, left = 1000, right = -1000;  // relative to (100, 100)
  long pixels = 0;
};
GlyphInk DrawAlone(int font, int code) {
  ResetCanvas();
  ThePen() = PenState{};
  DrawText(std::string(1, static_cast<char>(code)), 100, 100, 15, static_cast<Font>(font));
  GlyphInk ink;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      if (GetPixel(x, y) == 0) continue;
      ++ink.pixels;
      ink.top = std::min(ink.top, y - 100);
      ink.bottom = std::max(ink.bottom, y - 100);
      ink.left = std::min(ink.left, x - 100);
      ink.right = std::max(ink.right, x - 100);
    }
  }
  return ink;
}

TEST_F(TextTest, ShippedGlyphsStayInTheirCellAndAdvanceByTheirWidth) {
  // Every glyph of codes 32..126 and 128..255 inks only its font's rows and
  // the columns of its advance, and leaves the pen on the baseline, its
  // advance further right. Codes 32..126 stay within the line y..y+14; the
  // others may use two rows above it for the marks of capitals, and in the
  // system font end where the text viewer's rows (15 pixels apart, from y-2)
  // meet.
  struct Limits {
    int top, bottom;
  };
  const Limits limits[] = {{0, 0}, {-2, 14}, {-2, 14}, {-2, 12}};
  LoadFonts();
  for (int font = 1; font <= 3; ++font) {
    const std::vector<int> widths = font < 3 ? ShippedWidths(font) : std::vector<int>(256, 7);
    for (int code = 32; code <= 255; ++code) {
      if (code == 127) continue;
      const std::string what = "font " + std::to_string(font) + " code " + std::to_string(code);
      ASSERT_TRUE(HasGlyph(static_cast<Font>(font), static_cast<unsigned char>(code))) << what;
      const GlyphInk ink = DrawAlone(font, code);
      EXPECT_EQ(PenY(), 111) << what;
      EXPECT_EQ(PenX(), code == 32 ? 100 : 100 + widths[code]) << what;
      EXPECT_EQ(ThePen().scale, 0) << what;
      EXPECT_EQ(ThePen().angle, 0) << what;
      if (code == 32 || code == 255) {
        EXPECT_EQ(ink.pixels, 0) << what;
        continue;
      }
      ASSERT_GT(ink.pixels, 0) << what;
      EXPECT_GE(ink.top, code < 128 ? 0 : limits[font].top) << what;
      EXPECT_LE(ink.bottom, code < 128 ? 14 : limits[font].bottom) << what;
      EXPECT_GE(ink.left, 0) << what;
      EXPECT_LT(ink.right, widths[code]) << what;
    }
  }
}

TEST_F(TextTest, BoxDrawingAndBlocksJoinAcrossCellsAndRows) {
  // The arms of each box-drawing character, codes 179..218 in order: up,
  // down, left, right; 0 none, 1 a single line, 2 a double line.
  const std::string arms =
      "1100 1110 1120 2210 0210 0120 2220 2200 0220 2020 2010 1020 0110 1001 1011 0111 1101 0011 "
      "1111 1102 2201 2002 0202 2022 0222 2202 0022 2222 1022 2011 0122 0211 2001 1002 0102 0201 "
      "2211 1122 1010 0101";
  LoadFonts();
  for (int font = 1; font <= 3; ++font) {
    // The cell is the full block; the lines of the others lie where those
    // of the plain lines (codes 196, 205 across, 179, 186 down) lie.
    const GlyphInk full = DrawAlone(font, 219);
    const int width = full.right + 1, height = full.bottom - full.top + 1;
    EXPECT_EQ(full.left, 0);
    EXPECT_EQ(height, 15) << "font " << font << ": rows 15 pixels apart meet";
    EXPECT_EQ(full.pixels, width * height) << "font " << font;
    EXPECT_EQ(PenX(), 100 + width) << "font " << font << ": cells side by side meet";
    auto edge = [&](int code, char side) {
      DrawAlone(font, code);
      std::string marks;
      const int n = side == 'u' || side == 'd' ? width : height;
      for (int i = 0; i < n; ++i) {
        int x = 0, y = 0;
        if (side == 'u' || side == 'd') {
          x = 100 + i;
          y = 100 + (side == 'u' ? full.top : full.bottom);
        } else {
          x = 100 + (side == 'l' ? 0 : width - 1);
          y = 100 + full.top + i;
        }
        marks += GetPixel(x, y) ? '#' : '.';
      }
      return marks;
    };
    const std::string none(static_cast<size_t>(height), '.');
    const std::string across[3] = {none, edge(196, 'l'), edge(205, 'l')};
    const std::string down[3] = {std::string(static_cast<size_t>(width), '.'), edge(179, 'u'),
                                 edge(186, 'u')};
    EXPECT_EQ(std::count(across[1].begin(), across[1].end(), '#'), 1);
    EXPECT_EQ(std::count(across[2].begin(), across[2].end(), '#'), 2);
    EXPECT_EQ(std::count(down[1].begin(), down[1].end(), '#'), 1);
    EXPECT_EQ(std::count(down[2].begin(), down[2].end(), '#'), 2);
    for (int code = 179; code <= 218; ++code) {
      const std::string what = "font " + std::to_string(font) + " code " + std::to_string(code);
      const char* a = arms.c_str() + static_cast<ptrdiff_t>(code - 179) * 5;
      EXPECT_EQ(edge(code, 'u'), down[a[0] - '0']) << what;
      EXPECT_EQ(edge(code, 'd'), down[a[1] - '0']) << what;
      EXPECT_EQ(edge(code, 'l'), across[a[2] - '0']) << what;
      EXPECT_EQ(edge(code, 'r'), across[a[3] - '0']) << what;
      EXPECT_EQ(PenX(), 100 + width) << what;
    }
    // The halves make the whole; the shades lie within the cell.
    for (auto [one, other] : {std::pair{220, 223}, std::pair{221, 222}}) {
      const GlyphInk a = DrawAlone(font, one), b = DrawAlone(font, other);
      EXPECT_EQ(a.pixels + b.pixels, full.pixels) << "font " << font << " code " << one;
    }
    for (int code : {176, 177, 178}) {
      const GlyphInk shade = DrawAlone(font, code);
      EXPECT_GE(shade.top, full.top);
      EXPECT_LE(shade.bottom, full.bottom);
      EXPECT_LT(shade.pixels, full.pixels);
    }
  }
}

TEST_F(TextTest, BlanksOnlyDrawNothingButMoveThePenAndSetTheColour) {
  LoadFonts();
  for (const std::string& text : {std::string(""), std::string("   ")}) {
    for (int font : {1, 2, 3}) {
      FillBox(0, 0, 639, 479, 3);
      const std::vector<uint8_t> before = Pixels();
      DrawText(text, 40, 50, 12, static_cast<Font>(font));
      EXPECT_EQ(Pixels(), before);
      EXPECT_EQ(PenX(), 40);
      EXPECT_EQ(PenY(), 61);
      EXPECT_EQ(ThePen().colour, 12);
    }
  }
}

TEST_F(TextTest, FontsOtherThanOneToThreeDrawNothing) {
  LoadFonts();
  for (int font : {0, 4, -1}) {
    const std::vector<uint8_t> before = Pixels();
    DrawText("Hello", 40, 50, 9, static_cast<Font>(font));
    EXPECT_EQ(Pixels(), before) << font;
    EXPECT_EQ(PenX(), 40);
    EXPECT_EQ(PenY(), 61);
    EXPECT_EQ(ThePen().colour, 9);
  }
}

TEST_F(TextTest, DrawsInTheColourFromTheTopLeftAndDropsTrailingBlanks) {
  LoadFonts();
  DrawText("Hi  ", 200, 300, 4, Font::Heading);
  const int endX = PenX();
  EXPECT_EQ(endX, 200 + Width(1, 'H') + Width(1, 'i'));
  int inked = 0;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      const int c = GetPixel(x, y);
      if (c == 0) continue;
      EXPECT_EQ(c, 4);
      ++inked;
    }
  }
  EXPECT_GT(inked, 0);
  EXPECT_EQ(TheMouseDriver().visibility, -1) << "the pointer is shown again as it was";
}

TEST_F(TextTest, UnprintableCodesDrawAsTheBlank) {
  LoadFonts();
  for (int font : {1, 2, 3}) {
    ResetCanvas();
    DrawText("A B", 10, 10, 15, static_cast<Font>(font));
    const std::vector<uint8_t> withBlank = Pixels();
    const int blankEnd = PenX();
    ResetCanvas();
    for (const char* unprintable : {"\x01", "\x1f", "\x7f"}) {
      ResetCanvas();
      DrawText(std::string("A") + unprintable + "B", 10, 10, 15, static_cast<Font>(font));
      EXPECT_EQ(Pixels(), withBlank) << font;
      EXPECT_EQ(PenX(), blankEnd) << font;
    }
    ResetCanvas();
    DrawText("A\tB", 10, 10, 15, static_cast<Font>(font));
    EXPECT_EQ(PenX(), blankEnd) << font;
  }
}

// Font files written by the test, with glyphs that only move the pen.
class FontFileTest : public ShellTest {
 protected:
  bool WithTemplate() const override { return false; }

  static std::string Glyph(int code) { return "BR" + std::to_string(code % 10 + 1); }
  // A font with widths: each record is the glyph line and the width line.
  static std::vector<std::string> WidthFont(int offset) {
    std::vector<std::string> lines;
    for (int code = 32; code <= 126; ++code) {
      lines.push_back(Glyph(code + offset));
      lines.push_back(std::to_string(code % 10 + 1 + offset));
    }
    return lines;
  }
  static std::vector<std::string> MonoFont() {
    std::vector<std::string> lines;
    for (int code = 32; code <= 126; ++code) lines.push_back("BR7");
    return lines;
  }
  void WriteFont(int font, const std::vector<std::string>& lines) const {
    WriteText(FontPath(font), JoinTextLines(lines));
  }
  void WriteGoodFonts() const {
    WriteFont(1, WidthFont(0));
    WriteFont(2, WidthFont(1));
    WriteFont(3, MonoFont());
  }
};

TEST_F(FontFileTest, LoadsEveryRecordAsWritten) {
  std::vector<std::string> heading = WidthFont(0);
  constexpr size_t A = 2 * size_t{'A' - 32};  // the line of A's strokes
  heading[A] = "  BR2, BU1 BD1 ";             // the whole line, blanks and commas included
  heading[A + 1] = "  12, anything";
  heading[2 * ('B' - 32) + 1] = "-3 ";
  heading.push_back("lines after the last record are not read");
  WriteFont(1, heading);
  // LF alone ends lines too.
  std::string normal;
  for (const std::string& line : WidthFont(1)) normal += line + "\n";
  WriteText(FontPath(2), normal);
  WriteFont(3, MonoFont());
  ASSERT_EQ(Run(LoadFonts), -1);
  EXPECT_EQ(GlyphStrings[1]['A'], "  BR2, BU1 BD1 ");
  EXPECT_EQ(GlyphWidths[1]['A'], 12);
  EXPECT_EQ(GlyphWidths[1]['B'], -3);
  EXPECT_EQ(GlyphStrings[1]['~'], Glyph('~'));
  EXPECT_EQ(GlyphWidths[1]['~'], '~' % 10 + 1);
  EXPECT_EQ(GlyphStrings[2][' '], Glyph(33));
  EXPECT_EQ(GlyphWidths[2][' '], 32 % 10 + 2);
  EXPECT_EQ(GlyphStrings[3]['~'], "BR7");
  // Files of codes 32..126 only: codes 128..255 draw as the blank and measure
  // nothing, as the line after the records is not read.
  EXPECT_FALSE(HasGlyph(Font::Heading, 200));
  EXPECT_EQ(GlyphStrings[1][200], "");
  EXPECT_EQ(TextWidth("\xC8", Font::Heading), -2);
}

TEST_F(FontFileTest, CodesFrom128AreReadWhenTheFileHoldsAllOfThem) {
  // The heading font has its 128 further records, the normal font only 127
  // of them, which are not read; the system font has them all.
  std::vector<std::string> heading = WidthFont(0), normal = WidthFont(1);
  std::vector<std::string> system = MonoFont();
  for (int code = 128; code <= 255; ++code) {
    heading.push_back("BR" + std::to_string(code % 7 + 1));
    heading.push_back(std::to_string(code % 7 + 1));
    if (code < 255) {
      normal.push_back("BR3");
      normal.push_back("3");
    }
    system.push_back("BR7");
  }
  WriteFont(1, heading);
  WriteFont(2, normal);
  WriteFont(3, system);
  ASSERT_EQ(Run(LoadFonts), -1);
  EXPECT_TRUE(HasGlyph(Font::Heading, 128));
  EXPECT_TRUE(HasGlyph(Font::Heading, 255));
  EXPECT_FALSE(HasGlyph(Font::Heading, 127));
  EXPECT_FALSE(HasGlyph(Font::Heading, 31));
  EXPECT_EQ(GlyphStrings[1][200], "BR" + std::to_string(200 % 7 + 1));
  EXPECT_EQ(GlyphWidths[1][255], 255 % 7 + 1);
  EXPECT_EQ(TextWidth("A\xC8", Font::Heading), GlyphWidths[1]['A'] + 200 % 7 + 1 - 2);
  EXPECT_FALSE(HasGlyph(Font::Normal, 200));
  EXPECT_EQ(TextWidth("\xC8", Font::Normal), -2);
  EXPECT_TRUE(HasGlyph(Font::System, 200));

  // A width among them that is not a number is the font error.
  heading[2 * 95 + 2 * (130 - 128) + 1] = "x";
  WriteFont(1, heading);
  const auto [code, out, err] = LoadFontsCapturingOutput();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(err, "font file " + Host(FontPath(1)) + ": line " + std::to_string(190 + 2 * 2 + 2) +
                     ": the width \"x\" is not a whole number from -32768 to 32767\n");
}

TEST_F(FontFileTest, MissingShortOrMalformedFilesGiveTheFontError) {
  struct Case {
    const char* what;
    int font;
    std::optional<std::vector<std::string>> lines;  // nothing: no file
    const char* problem;                            // as the error stream names it
  };
  std::vector<std::string> shortHeading = WidthFont(0);
  shortHeading.pop_back();
  std::vector<std::string> wordWidth = WidthFont(1);
  wordWidth[2 * ('x' - 32) + 1] = "wide";
  std::vector<std::string> emptyWidth = WidthFont(1);
  emptyWidth[1] = "";
  std::vector<std::string> fractionWidth = WidthFont(0);
  fractionWidth[3] = "7.5";
  std::vector<std::string> hugeWidth = WidthFont(0);
  hugeWidth[5] = "40000";
  std::vector<std::string> shortSystem = MonoFont();
  shortSystem.pop_back();
  const Case cases[] = {
      {"NORMAL.FNT missing", 2, std::nullopt, "not found"},
      {"HEADING.FNT missing", 1, std::nullopt, "not found"},
      {"SYSTEM.FNT empty", 3, std::vector<std::string>{}, "empty"},
      {"HEADING.FNT one line short", 1, shortHeading, "cut short: 189 lines of the 190 it needs"},
      {"a width that is a word", 2, wordWidth,
       "line 178: the width \"wide\" is not a whole number from -32768 to 32767"},
      {"an empty width line", 2, emptyWidth,
       "line 2: the width \"\" is not a whole number from -32768 to 32767"},
      {"a width with a fraction", 1, fractionWidth,
       "line 4: the width \"7.5\" is not a whole number from -32768 to 32767"},
      {"a width beyond 16 bits", 1, hugeWidth,
       "line 6: the width \"40000\" is not a whole number from -32768 to 32767"},
      {"SYSTEM.FNT one line short", 3, shortSystem, "cut short: 94 lines of the 95 it needs"},
  };
  const std::string message =
      "One or more font files were not found.\n"
      "Make sure the font files are in C:\\TARVO\\DATA\\FONTS.\n"
      "\n"
      "Press any key to exit.\n";
  for (const Case& c : cases) {
    WriteGoodFonts();
    GlyphStrings[1][' '] = "before";
    if (c.lines) {
      WriteFont(c.font, *c.lines);
    } else {
      fs::remove(Host(FontPath(c.font)));
    }
    const auto [code, out, err] = LoadFontsCapturingOutput();
    EXPECT_EQ(code, 1) << c.what;
    EXPECT_EQ(out, message) << c.what;
    EXPECT_EQ(err, "font file " + Host(FontPath(c.font)) + ": " + c.problem + "\n") << c.what;
    EXPECT_EQ(GlyphStrings[1][' '], "before") << c.what << ": the tables stay as they were";
  }
  // All three files present and whole: no message.
  WriteGoodFonts();
  const auto [code, out, err] = LoadFontsCapturingOutput();
  EXPECT_EQ(code, -1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
}

TEST_F(TextTest, RenamingAShippedFontAwayEndsTheStart) {
  fs::rename(Host(FontPath(2)), Host("DATA\\FONTS\\NORMAL.OLD"));
  const auto [code, out, err] = LoadFontsCapturingOutput();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(out.substr(0, out.find('\n')), "One or more font files were not found.");
  EXPECT_EQ(err, "font file " + Host(FontPath(2)) + ": not found\n");
}

}  // namespace
