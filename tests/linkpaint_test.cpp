// A page of links paints only what shows: its picture must be the one that
// drawing every link in order, icon then texts, glyph by glyph, gives. Checked
// on random pages (crowded, sparse, off the screen, missing icons, odd
// characters) in every caption setting, and with a font whose glyphs cannot
// be painted ahead, which takes the drawing in order.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Canvas.h"
#include "DeskKit.h"
#include "DesktopRules.h"
#include "Dos.h"
#include "FrontToBack.h"
#include "HostCommands.h"
#include "Images.h"
#include "LinkFields.h"
#include "LinkPage.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "Strings.h"
#include "Text.h"
#include "Theme.h"
#include "WidgetSupport.h"

namespace {

// DrawText as the glyph strings say, every glyph run through the strokes.
void StrokeText(const std::string& text, int x, int y, int colour, Font font) {
  MovePen(x, y + 11);
  DrawStrokes("C" + std::to_string(colour));
  const size_t end = text.find_last_not_of(' ');
  if (end == std::string::npos) return;
  for (size_t i = 0; i <= end; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    DrawStrokes(GlyphStrings[FontIndex(font)][HasGlyph(font, c) ? c : ' ']);
  }
}

// A target as today's habits show it: a file's name given as one word in the
// shell's quotes without them, anything else as it is stored.
std::string NameOf(const std::string& program) {
  const std::optional<std::vector<std::string>> words = LiteralWords(program);
  return program.rfind('\'', 0) == 0 && words && words->size() == 1 ? words->front() : program;
}

// Every link in order: its icon, then its texts (targets in their stored case
// and unquoted with today's habits); nothing when the first record is the
// empty table's.
void DrawEveryLink(const LinkTable& links, bool descriptions, bool targets, bool storedCase) {
  if (FieldText(links.front().Image).empty()) return;
  const int colour = ThemeColors.ClrDesktopText;
  for (const LinkRecord& link : links) {
    ImageRecord icon = IconOf(link);
    DrawImage(icon);
    if (!descriptions) continue;
    const std::string caption = FieldText(link.Description);
    if (targets) {
      StrokeText(caption, link.X + 38, link.Y + 4, colour, Font::Heading);
      const std::string program = FieldText(link.Program);
      const std::string target = IsBuiltIn(link) ? "Built-in"
                                 : storedCase    ? NameOf(program)
                                                 : ToLower(program);
      StrokeText(target, link.X + 38, link.Y + 18, colour, Font::Normal);
    } else {
      const int x = CentredCaptionX(link.X, TextWidth(caption, Font::Normal));
      StrokeText(caption, x, link.Y + 38, colour, Font::Normal);
    }
  }
}

class LinkPaintTest : public DeskTest {
 protected:
  // A random page: count links around a crowded spot or over the whole
  // screen and past its edges, some with icons that are not there, texts of
  // any characters, built-in ones; in the file's order.
  LinkTable RandomPage(std::mt19937& random, int count) {
    const char* const icons[] = {"PROGRAM", "FOLDER", "CALC", "DOCUMENT", "LOGO", "NOSUCH", ""};
    std::uniform_int_distribution<int> any(0, 1 << 30);
    const bool crowded = any(random) % 2 == 0;
    const int cx = any(random) % 640, cy = any(random) % 480;
    LinkTable links;
    for (int i = 0; i < count; ++i) {
      std::string caption, program;
      for (int n = any(random) % 26; n > 0; --n) {
        caption += static_cast<char>(any(random) % 4 == 0 ? any(random) % 256 : 'A' + n % 26);
      }
      for (int n = any(random) % 20; n > 0; --n)
        program += static_cast<char>(32 + any(random) % 95);
      // A file's name, as a link made from the file holds it.
      if (any(random) % 4 == 0) program = ShellWord(program);
      const int x = crowded ? cx + any(random) % 81 - 40 : any(random) % 800 - 80;
      const int y = crowded ? cy + any(random) % 81 - 40 : any(random) % 640 - 80;
      LinkRecord link =
          MakeLink(caption, static_cast<int16_t>(x), static_cast<int16_t>(y), program,
                   any(random) % 8 == 0 ? "\rCALC" : "C:\\", icons[any(random) % std::size(icons)]);
      links.push_back(link);
    }
    SortLinks(links);
    return links;
  }

  // The page drawn both ways over the same random background; "" when the
  // pictures agree, else where they first differ.
  std::string Compare(const LinkTable& links, std::mt19937& random) {
    const bool descriptions = SettingOn(Setting::ShowLinkDescriptions);
    const bool targets = SettingOn(Setting::ShowLinkTargetFiles);
    std::uniform_int_distribution<int> colour(0, 15);
    FillBox(0, 0, 639, 479, colour(random));
    FillBox(100, 100, 300, 200, colour(random));
    const std::vector<uint8_t> background = Pixels();
    const PenState pen = ThePen();
    DrawEveryLink(links, descriptions, targets, SettingOn(Setting::TodaysHabits));
    const std::vector<uint8_t> expected = Pixels();
    std::copy(background.begin(), background.end(), TheCanvas().pixels.begin());
    ThePen() = pen;
    desk.links = links;
    desk.Draw();
    return ScreenDiff(Pixels(), expected);
  }
};

TEST_F(LinkPaintTest, RandomPagesPaintAsEveryLinkDrawnInOrder) {
  std::mt19937 random(20240611);
  const std::pair<const char*, const char*> captions[] = {{"1", "1"}, {"1", "0"}, {"0", "1"}};
  for (int round = 0; round < 90; ++round) {
    const auto& [descriptions, targets] = captions[round % 3];
    SetSetting("DESKTOP.CFG", "ShowLinkDescriptions", descriptions);
    SetSetting("DESKTOP.CFG", "ShowLinkTargetFiles", targets);
    SetSetting("TARVO.CFG", "TodaysHabits", round % 4 == 3 ? "1" : "0");
    const int count = round % 10 == 0 ? 2000 : 1 + static_cast<int>(random() % 120);
    const LinkTable links = RandomPage(random, count);
    ASSERT_EQ(Compare(links, random), "") << "round " << round << ", " << count << " links";
  }
}

// With today's habits a link made from a file shows the file's name, not
// the quotes the shell needs around it; a target of more than one word, or
// not a whole word, shows as it is stored; the classic page is as before.
TEST_F(LinkPaintTest, WithTodaysHabitsAFilesNameShowsWithoutTheShellsQuotes) {
  SetSetting("DESKTOP.CFG", "ShowLinkDescriptions", "1");
  SetSetting("DESKTOP.CFG", "ShowLinkTargetFiles", "1");
  struct Case {
    const char* stored;
    bool habits;
    const char* shown;
  };
  const Case cases[] = {
      {"'my file.txt'", true, "my file.txt"},
      {"'it'\\''s here.txt'", true, "it's here.txt"},
      {"'Report (final).PDF'", true, "Report (final).PDF"},
      {"'a b' c", true, "'a b' c"},
      {"'open", true, "'open"},
      {"notes.txt", true, "notes.txt"},
      {"'My File.TXT'", false, "'my file.txt'"},
  };
  for (const Case& c : cases) {
    SetSetting("TARVO.CFG", "TodaysHabits", c.habits ? "1" : "0");
    FillBox(0, 0, 639, 479, ThemeColors.ClrDesktop);
    desk.links = {MakeLink("Notes", 100, 104, c.stored, "C:\\", "DOCUMENT")};
    desk.Draw();
    const std::vector<uint8_t> drawn = Pixels();
    FillBox(0, 0, 639, 479, ThemeColors.ClrDesktop);
    DrawEveryLink({MakeLink("Notes", 100, 104, c.shown, "C:\\", "DOCUMENT")}, true, true, c.habits);
    EXPECT_EQ(ScreenDiff(drawn, Pixels()), "") << c.stored;
  }
}

TEST_F(LinkPaintTest, AFontThatCannotBePaintedAheadDrawsInOrder) {
  // A glyph that turns the pen, in each font the page draws with.
  for (const char* file : {"DATA\\FONTS\\HEADING.FNT", "DATA\\FONTS\\NORMAL.FNT"}) {
    std::vector<std::string> lines = SplitTextLines(ReadText(file));
    lines[size_t{2} * ('k' - 32)] = "TA45R6BU3";  // a stroke line, then a width line
    WriteText(file, JoinTextLines(lines));
  }
  LoadFonts();
  ASSERT_FALSE(TextPaintable());
  std::mt19937 random(7);
  for (int round = 0; round < 6; ++round) {
    LinkTable links = RandomPage(random, 60);
    for (LinkRecord& link : links) SetField(link.Description, "kkk link");
    ASSERT_EQ(Compare(links, random), "") << "round " << round;
  }
}

TEST_F(LinkPaintTest, TextsThatLeaveTheScreenDrawAsTheirGlyphsDo) {
  // Stepping over the glyphs that set no pixel on the screen leaves the
  // pixels and the pen as drawing them does.
  struct Case {
    int x, y;
  } cases[] = {{-200, 100}, {-30, 100}, {600, 100}, {700, 100}, {300, -20},
               {300, -8},   {300, 470}, {300, 500}, {-5, -5},   {630, 475}};
  for (const Case& c : cases) {
    for (const Font font : {Font::Heading, Font::Normal, Font::System}) {
      const std::string text = "Wide text \x81\x82 that runs off the edge";
      FillBox(0, 0, 639, 479, 1);
      StrokeText(text, c.x, c.y, 14, font);
      const std::vector<uint8_t> expected = Pixels();
      const PenState expectedPen = ThePen();
      FillBox(0, 0, 639, 479, 1);
      DrawText(text, c.x, c.y, 14, font);
      EXPECT_EQ(ScreenDiff(Pixels(), expected), "") << c.x << "," << c.y;
      EXPECT_EQ(ThePen().x256, expectedPen.x256) << c.x << "," << c.y;
      EXPECT_EQ(ThePen().y256, expectedPen.y256) << c.x << "," << c.y;
    }
  }
}

}  // namespace
