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
  // The advance widths of a shipped font, read from its file here.
  std::vector<int> ShippedWidths(int font) const {
    const std::vector<std::string> lines = SplitTextLines(ReadText(FontPath(font)));
    std::vector<int> widths;
    for (size_t i = 1; i < lines.size() && widths.size() < 95; i += 2) {
      widths.push_back(std::stoi(lines[i]));
    }
    return widths;
  }
  int Width(int font, char c) const { return ShippedWidths(font).at(c - 32); }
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
      {"code 200 alone", "\xC8", 1, -2},
      {"one letter", "A", 1, Width(1, 'A') - 2},
      {"a letter and a tab", "A\t", 1, Width(1, 'A') - 2},
      {"two letters", "AB", 1, Width(1, 'A') + Width(1, 'B') - 2},
      {"two letters in font 2", "ab", 2, Width(2, 'a') + Width(2, 'b') - 2},
      {"code 200 between letters adds nothing", "A\xC8W", 1, Width(1, 'A') + Width(1, 'W') - 2},
      {"blanks count", "A  ", 1, Width(1, 'A') + 2 * Width(1, ' ') - 2},
  };
  for (const Case& c : cases) EXPECT_EQ(TextWidth(c.text, c.font), c.expected) << c.what;
}

TEST_F(TextTest, ShippedGlyphsStayInTheirLineAndAdvanceByTheirWidth) {
  // Every glyph inks only rows y..y+14 (11 above the baseline row, 3 below)
  // and leaves the pen on the baseline, its advance further right.
  LoadFonts();
  for (int font = 1; font <= 3; ++font) {
    const std::vector<int> widths = font < 3 ? ShippedWidths(font) : std::vector<int>(95, 7);
    for (int code = 32; code <= 126; ++code) {
      ResetCanvas();
      ThePen() = PenState{};
      DrawText(std::string(1, static_cast<char>(code)), 100, 100, 15, font);
      const std::string what = "font " + std::to_string(font) + " code " + std::to_string(code);
      EXPECT_EQ(PenY(), 111) << what;
      EXPECT_EQ(PenX(), code == 32 ? 100 : 100 + widths[code - 32]) << what;
      EXPECT_EQ(ThePen().scale, 0) << what;
      EXPECT_EQ(ThePen().angle, 0) << what;
      // All ink lies in the glyph's box: rows y..y+14, a little around its advance.
      const auto& px = TheCanvas().pixels;
      const long inked = std::count_if(px.begin(), px.end(), [](uint8_t p) { return p != 0; });
      long inBox = 0;
      for (int y = 100; y <= 114; ++y) {
        for (int x = 90; x < 130; ++x) inBox += GetPixel(x, y) != 0;
      }
      EXPECT_EQ(inBox, inked) << what;
      if (code == 32) {
        EXPECT_EQ(inked, 0) << what;
      } else {
        EXPECT_GT(inked, 0) << what;
      }
    }
  }
}

TEST_F(TextTest, BlanksOnlyDrawNothingButMoveThePenAndSetTheColour) {
  LoadFonts();
  for (const std::string& text : {std::string(""), std::string("   ")}) {
    for (int font : {1, 2, 3}) {
      FillBox(0, 0, 639, 479, 3);
      const std::vector<uint8_t> before = Pixels();
      DrawText(text, 40, 50, 12, font);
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
    DrawText("Hello", 40, 50, 9, font);
    EXPECT_EQ(Pixels(), before) << font;
    EXPECT_EQ(PenX(), 40);
    EXPECT_EQ(PenY(), 61);
    EXPECT_EQ(ThePen().colour, 9);
  }
}

TEST_F(TextTest, DrawsInTheColourFromTheTopLeftAndDropsTrailingBlanks) {
  LoadFonts();
  DrawText("Hi  ", 200, 300, 4, 1);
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
    DrawText("A B", 10, 10, 15, font);
    const std::vector<uint8_t> withBlank = Pixels();
    const int blankEnd = PenX();
    ResetCanvas();
    DrawText(
        "A\xC8"
        "B",
        10, 10, 15, font);
    EXPECT_EQ(Pixels(), withBlank) << font;
    EXPECT_EQ(PenX(), blankEnd) << font;
    ResetCanvas();
    DrawText("A\tB", 10, 10, 15, font);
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
  heading[2 * ('A' - 32)] = "  BR2, BU1 BD1 ";  // the whole line, blanks and commas included
  heading[2 * ('A' - 32) + 1] = "  12, anything";
  heading[2 * ('B' - 32) + 1] = "-3 ";
  heading.push_back("lines after the last record are not read");
  WriteFont(1, heading);
  // LF alone ends lines too.
  std::string normal;
  for (const std::string& line : WidthFont(1)) normal += line + "\n";
  WriteText(FontPath(2), normal);
  WriteFont(3, MonoFont());
  ASSERT_EQ(Run(LoadFonts), -1);
  EXPECT_EQ(GlyphStrings[1]['A' - 32], "  BR2, BU1 BD1 ");
  EXPECT_EQ(GlyphWidths[1]['A' - 32], 12);
  EXPECT_EQ(GlyphWidths[1]['B' - 32], -3);
  EXPECT_EQ(GlyphStrings[1]['~' - 32], Glyph('~'));
  EXPECT_EQ(GlyphWidths[1]['~' - 32], '~' % 10 + 1);
  EXPECT_EQ(GlyphStrings[2][0], Glyph(33));
  EXPECT_EQ(GlyphWidths[2][0], 32 % 10 + 2);
  EXPECT_EQ(GlyphStrings[3]['~' - 32], "BR7");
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
    GlyphStrings[1][0] = "before";
    if (c.lines) {
      WriteFont(c.font, *c.lines);
    } else {
      fs::remove(Host(FontPath(c.font)));
    }
    const auto [code, out, err] = LoadFontsCapturingOutput();
    EXPECT_EQ(code, 1) << c.what;
    EXPECT_EQ(out, message) << c.what;
    EXPECT_EQ(err, "font file " + Host(FontPath(c.font)) + ": " + c.problem + "\n") << c.what;
    EXPECT_EQ(GlyphStrings[1][0], "before") << c.what << ": the tables stay as they were";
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
