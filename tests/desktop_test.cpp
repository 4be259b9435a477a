// The desktop: drawing the links and the menu bar, and the loop driven by
// input scripts. A link is told apart from another by what starting it
// writes into RUN.BAT.
#include "Desktop.h"

#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Backend.h"
#include "Canvas.h"
#include "Controls.h"
#include "DeskKit.h"
#include "DesktopRules.h"
#include "Devices.h"
#include "Fixture.h"
#include "Images.h"
#include "LinkFields.h"
#include "LinkMenu.h"
#include "Links.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "Text.h"
#include "Theme.h"

namespace {

const char* const LinkFile = "DATA\\CONFIG\\DESKLINK.DAT";
const char* const RunBatch = "DATA\\TEMP\\RUN.BAT";
const char* const DesktopSettings = "DATA\\CONFIG\\DESKTOP.CFG";
const char* const ShellSettings = "DATA\\CONFIG\\TARVO.CFG";

// A link whose program is NAME.EXE, so that RUN.BAT tells which one started.
LinkRecord Link(const std::string& name, int16_t x, int16_t y) {
  return MakeLink(name, x, y, name + ".EXE");
}

class DesktopTest : public ShellTest {
 protected:
  // Writes the link file (records in the order given), gives the run a fresh
  // keyboard, mouse and clock, and opens the screen. The menu bar is not
  // animated here: its pauses would let the first scripted key fall due
  // before the desktop discards typed-ahead keys.
  void Start(const LinkTable& links) {
    InstallBackend(std::make_unique<HeadlessBackend>());
    ClearKeys();
    ResetMouseDriver();
    WriteSetting(ShellSettings, "Animations", "0");
    int16_t count = static_cast<int16_t>(links.size());
    std::string bytes(reinterpret_cast<const char*>(&count), 2);
    for (const LinkRecord& r : links) bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
    WriteText(LinkFile, bytes);
    OpenShell();
  }
  int RunDesktopWith(const std::string& script) {
    Script(script);
    return Run([] { RunDesktop(); });
  }
  // The program line of RUN.BAT ("" when no batch file was written).
  std::string StartedCommand() const {
    if (!Exists(RunBatch)) return "";
    const std::string text = ReadText(RunBatch);
    // "@ECHO OFF", then the command, then "CD C:\TARVO" for a link without a path.
    const size_t start = text.find("\r\n") + 2;
    return text.substr(start, text.find("\r\n", start) - start);
  }
  void RemoveBatch() { std::remove(Host(RunBatch).c_str()); }
  // A page of links for the drawing tests.
  LinkPage desk;
  // Pixels of the desktop in a rectangle that differ from the desktop colour.
  int NonDesktopPixels(int x1, int y1, int x2, int y2) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) n += GetPixel(x, y) != ThemeColors.ClrDesktop;
    }
    return n;
  }
};

TEST(DesktopRules, HitTestCoversTheIconAndPrefersTheHigherIndex) {
  const LinkTable links = {Link("LOW", 100, 100), Link("HIGH", 110, 110)};
  struct Case {
    int x, y, hit;
  } cases[] = {{100, 100, 0}, {131, 109, 0}, {99, 100, -1},  {132, 105, -1}, {110, 110, 1},
               {131, 131, 1}, {141, 141, 1}, {142, 141, -1}, {105, 132, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(HitLink(links, c.x, c.y), c.hit) << c.x << "," << c.y;
  }
  // A first record without a caption means no links at all.
  LinkTable none = {Link("", 100, 100), Link("HIGH", 110, 110)};
  EXPECT_EQ(HitLink(none, 120, 120), -1);
}

TEST(DesktopRules, FreePlacesFillTheLinkAreaColumnByColumnAroundOtherLinks) {
  const LinkTable shipped = {Link("A", 20, 104), Link("B", 20, 168), Link("C", 20, 232),
                             Link("D", 20, 296), Link("E", 20, 360), Link("F", 20, 424)};
  struct Case {
    const char* what;
    LinkTable links;
    std::optional<LinkPlace> place;
  } cases[] = {
      {"no links", {LinkRecord{}}, LinkPlace{20, 104}},
      {"a full first column", shipped, LinkPlace{148, 104}},
      {"a gap in the column", {Link("A", 20, 104), Link("C", 20, 232)}, LinkPlace{20, 168}},
      {"a link partly over the place", {Link("A", 51, 135)}, LinkPlace{20, 168}},
      {"links that only touch it", {Link("A", 52, 104), Link("B", 20, 136)}, LinkPlace{20, 104}},
      {"a record without a caption", {Link("", 20, 104)}, LinkPlace{20, 104}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FreeLinkPlace(c.links), c.place) << c.what;
  }
  // Filling place after place takes the whole area once, then none is left.
  LinkTable links;
  std::vector<LinkPlace> taken;
  while (const std::optional<LinkPlace> place = FreeLinkPlace(links)) {
    ASSERT_LT(taken.size(), 100u);
    taken.push_back(*place);
    links.push_back(Link("L", static_cast<int16_t>(place->x), static_cast<int16_t>(place->y)));
  }
  ASSERT_EQ(taken.size(), 30u);
  EXPECT_EQ(taken[5], (LinkPlace{20, 424}));
  EXPECT_EQ(taken[6], (LinkPlace{148, 104}));
  EXPECT_EQ(taken.back(), LastLinkPlace);
  EXPECT_LE(LastLinkPlace.x + 31, ScreenWidth - 1);
}

TEST_F(DesktopTest, LinkgenPlacesALinkWithoutAPlaceOnTheFirstFreeOne) {
  const std::string list = tempRoot + "/links.txt", out = tempRoot + "/DESKLINK.DAT";
  std::ofstream(list) << "link Placed\n  program A.EXE\n  image PROGRAM\n  at 20 104\n"
                         "link Free\n  builtin CALC\n  image CALC\n";
  const std::string linkgen = std::string(TARVO_BUILD_DIR) + "/tools/linkgen/linkgen";
  ASSERT_EQ(RunChild({linkgen, list, out}, {}, tempRoot).code, 0);
  const std::string bytes = ReadHostFile(out);
  ASSERT_EQ(bytes.size(), 2 + 2 * sizeof(LinkRecord));
  LinkRecord second;
  std::memcpy(&second, bytes.data() + 2 + sizeof(LinkRecord), sizeof second);
  EXPECT_EQ(FieldText(second.Description), "Free");
  // Copied out of the packed record, whose fields are not aligned.
  const int x = second.X, y = second.Y;
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 168);
}

TEST(DesktopRules, SelectionStepsWrapAtBothEnds) {
  EXPECT_EQ(StepSelection(-1, 3, false), 0);
  EXPECT_EQ(StepSelection(2, 3, false), 0);
  EXPECT_EQ(StepSelection(-1, 3, true), 2);
  EXPECT_EQ(StepSelection(0, 3, true), 2);
  EXPECT_EQ(StepSelection(1, 3, true), 0);
}

TEST_F(DesktopTest, ClicksInTheTopRowsNeverHitALink) {
  // The icon covers rows 10 to 41; x = 250 lies between the menu buttons.
  struct Case {
    int y;
    int code;
  } cases[] = {{20, 3}, {32, 3}, {33, 2}, {41, 2}, {42, 3}};
  WriteSetting(DesktopSettings, "LinkMenuOnLeftClick", "0");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    RemoveBatch();
    Start({Link("HIGHUP", 240, 10)});
    EXPECT_EQ(RunDesktopWith("click 250 " + std::to_string(c.y)), c.code);
    EXPECT_EQ(StartedCommand(), c.code == 2 ? "HIGHUP.EXE" : "");
  }
}

TEST_F(DesktopTest, OverlappingIconsGoToTheOneDrawnLater) {
  WriteSetting(DesktopSettings, "LinkMenuOnLeftClick", "0");
  struct Case {
    const char* script;
    const char* started;
  } cases[] = {
      {"click 120 120", "HIGH.EXE"},
      {"click 105 105", "LOW.EXE"},
      {"click 140 140", "HIGH.EXE"},
      // The right button opens the menu of the same link; "o" opens it.
      {"rclick 120 120\nkey o", "HIGH.EXE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    RemoveBatch();
    Start({Link("LOW", 100, 100), Link("HIGH", 110, 110)});
    EXPECT_EQ(RunDesktopWith(c.script), 2);
    EXPECT_EQ(StartedCommand(), c.started);
  }
}

TEST_F(DesktopTest, LeftClickOpensTheMenuOrStartsTheLinkAsTheSettingSays) {
  struct Case {
    const char* setting;
    const char* script;
    int code;
  } cases[] = {
      {"1", "click 110 110", 3},           // the menu opened and waits
      {"1", "click 110 110\nkey o", 2},    // "Open/run" in it
      {"0", "click 110 110", 2},           // started at once
      {"0", "rclick 110 110", 3},          // the menu, still
      {"0", "rclick 110 110\nkey o", 2},   //
      {"1.0", "click 110 110\nkey o", 2},  // read as the number 1
      {"yes", "click 110 110", 2},         // not a number: off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + ": " + c.script);
    RemoveBatch();
    WriteSetting(DesktopSettings, "LinkMenuOnLeftClick", c.setting);
    Start({Link("ONE", 100, 100)});
    EXPECT_EQ(RunDesktopWith(c.script), c.code);
    EXPECT_EQ(StartedCommand(), c.code == 2 ? "ONE.EXE" : "");
  }
}

TEST_F(DesktopTest, TabAndShiftTabOrderWithThreeLinks) {
  // Enter opens the menu of the selected link and "o" starts it.
  struct Case {
    const char* keys;
    const char* started;
  } cases[] = {
      {"key Tab", "A.EXE"},
      {"key Tab\nkey Tab", "B.EXE"},
      {"key Tab\nkey Tab\nkey Tab", "C.EXE"},
      {"key Tab\nkey Tab\nkey Tab\nkey Tab", "A.EXE"},
      {"key ShiftTab", "C.EXE"},
      {"key ShiftTab\nkey ShiftTab", "B.EXE"},
      {"key Tab\nkey ShiftTab", "C.EXE"},
      {"key Tab\nkey Tab\nkey ShiftTab", "A.EXE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    RemoveBatch();
    Start({Link("A", 20, 40), Link("B", 20, 104), Link("C", 300, 40)});
    EXPECT_EQ(RunDesktopWith(std::string(c.keys) + "\nkey Enter\nkey o"), 2);
    EXPECT_EQ(StartedCommand(), c.started);
  }
}

TEST_F(DesktopTest, TheSelectionFrameMovesWithTabAndSpaceClearsIt) {
  const LinkTable links = {Link("A", 20, 40), Link("B", 20, 104), Link("C", 300, 40)};
  // The frame's white outer edge at the top-left corner, 3 pixels out.
  auto framed = [&](const LinkRecord& link) { return GetPixel(link.X - 3, link.Y - 3) == 15; };
  struct Case {
    const char* keys;
    int framedIndex;  // -1 none
  } cases[] = {{"key Tab", 0},
               {"key Tab\nkey Tab", 1},
               {"key ShiftTab", 2},
               {"key Tab\nkey Space", -1},
               {"key Tab\nkey Space\nkey Enter\nkey o", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    RemoveBatch();
    Start(links);
    EXPECT_EQ(RunDesktopWith(c.keys), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(framed(links[i]), i == c.framedIndex) << "link " << i;
    EXPECT_FALSE(Exists(RunBatch));
    if (c.framedIndex == 1) ReviewShot("desktop_selection");
  }
}

TEST_F(DesktopTest, WithoutLinksTabSelectsNothingAndEnterDoesNothing) {
  Start({});
  ASSERT_EQ(RunDesktopWith(""), 3);
  const std::vector<uint8_t> idle = Pixels();
  for (const char* keys : {"key Tab\nkey Enter\nkey o", "key ShiftTab\nkey Enter\nkey o",
                           "key Tab\nkey Tab\nkey Space"}) {
    SCOPED_TRACE(keys);
    Start({});
    EXPECT_EQ(RunDesktopWith(keys), 3);
    EXPECT_FALSE(Exists(RunBatch));
    EXPECT_TRUE(Pixels() == idle) << "something was drawn for the empty table";
  }
}

TEST_F(DesktopTest, AddLinkWithEitherLetterAndCancelLeavesEverythingAsItWas) {
  for (const char* key : {"l", "L"}) {
    SCOPED_TRACE(key);
    Start({Link("A", 20, 40)});
    const std::string file = ReadText(LinkFile);
    ASSERT_EQ(RunDesktopWith("key Tab"), 3);
    const std::vector<uint8_t> before = Pixels();
    Start({Link("A", 20, 40)});
    EXPECT_EQ(RunDesktopWith(std::string("key Tab\nkey ") + key + "\nkey Esc"), 3);
    EXPECT_EQ(ReadText(LinkFile), file);
    EXPECT_TRUE(Pixels() == before) << "the screen changed";
  }
}

TEST_F(DesktopTest, AddLinkConfirmedSavesTheDefaultLink) {
  for (const char* key : {"l", "L"}) {
    SCOPED_TRACE(key);
    Start({});
    EXPECT_EQ(RunDesktopWith(std::string("key ") + key + "\nkey Enter"), 3);
    const LinkTable saved = ParseLinks(ReadText(LinkFile));
    ASSERT_EQ(saved.size(), 1u);
    const LinkRecord& link = saved[0];
    EXPECT_EQ(FieldText(link.Description), "Unnamed link");
    EXPECT_EQ(FieldText(link.Image), "PROGRAM");
    EXPECT_EQ(FieldText(link.Program), "");
    EXPECT_EQ(int{link.X}, NewLinkPlace.x);
    EXPECT_EQ(int{link.Y}, NewLinkPlace.y);
    EXPECT_EQ(int{link.PauseAfter}, 0);
    EXPECT_EQ(ReadText(LinkFile).size(), 2 + sizeof(LinkRecord));
    // The new link is drawn on the desktop.
    EXPECT_GT(
        NonDesktopPixels(NewLinkPlace.x, NewLinkPlace.y, NewLinkPlace.x + 31, NewLinkPlace.y + 31),
        0);
  }
}

TEST_F(DesktopTest, EscapeAndETheExitQuestion) {
  struct Case {
    const char* confirm;
    std::string script;
    int code;
  } cases[] = {
      {"0", "key Esc", 0},
      {"0", "key e", 0},
      {"0", "key E", 0},
      {"1", "key Esc\nkey y", 0},
      {"1", "key e\nkey y", 0},
      {"1", "key Esc\nkey n", 3},                           // declined: back on the desktop
      {"1", ClickLine(LayoutMenuBar().exit) + "key y", 0},  // the "Exit" button
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.confirm) + ": " + c.script);
    WriteSetting(ShellSettings, "ConfirmExit", c.confirm);
    Start({Link("A", 20, 40)});
    EXPECT_EQ(RunDesktopWith(c.script), c.code);
    if (c.code == 3) {
      // Declined: the menu bar is back.
      EXPECT_EQ(GetPixel(300, 27), ThemeColors.Clr3DShadow);
      EXPECT_EQ(GetPixel(300, 28), 0);
    }
  }
}

class LinkDrawingTest : public DesktopTest {
 protected:
  // Draws a link alone on the desktop colour and returns the screen.
  std::vector<uint8_t> Drawn(const LinkRecord& link) {
    desk.links = {link};
    FillBox(0, 0, 639, 479, ThemeColors.ClrDesktop);
    desk.Draw();
    return Pixels();
  }
  // The expected picture: the icon, then texts (x, y, font) in the desktop
  // text colour.
  struct Label {
    std::string text;
    int x, y;
    Font font;
  };
  std::vector<uint8_t> Expected(const LinkRecord& link, const std::vector<Label>& labels) {
    FillBox(0, 0, 639, 479, ThemeColors.ClrDesktop);
    ImageRecord icon;
    icon.x = link.X;
    icon.y = link.Y;
    icon.name.Set(FieldText(link.Image));
    DrawImage(icon);
    for (const Label& l : labels) DrawText(l.text, l.x, l.y, ThemeColors.ClrDesktopText, l.font);
    return Pixels();
  }
  // A caption of exactly this width in font 2.
  static std::string CaptionOfWidth(int width) {
    for (const char* base : {"Editor", "Games", "Word", "Mail", "Paint", "Disk", "Music"}) {
      for (std::string text = base; text.size() < 25; text += "i") {
        if (TextWidth(text, Font::Normal) == width) return text;
        for (const char* tail : {"l", "r", "t", "x", "m", "w"}) {
          if (TextWidth(text + tail, Font::Normal) == width) return text + tail;
        }
      }
    }
    return "";
  }
};

TEST_F(LinkDrawingTest, CaptionsBesideTheIconWithTheTargetBelow) {
  OpenShell();
  LinkRecord program = Link("Word Processor", 100, 200);
  SetField(program.Program, "C:\\WP\\WP.EXE");
  LinkRecord builtIn = Link("Calculator", 100, 200);
  SetField(builtIn.Path, "\rCALC");
  for (const LinkRecord& link : {program, builtIn}) {
    const bool isBuiltIn = link.Path[0] == '\r';
    EXPECT_TRUE(
        Drawn(link) ==
        Expected(link, {{FieldText(link.Description), 138, 204, Font::Heading},
                        {isBuiltIn ? "Built-in" : "c:\\wp\\wp.exe", 138, 218, Font::Normal}}));
  }
  Drawn(program);
  ReviewShot("desktop_caption_beside");
  // With today's habits the target shows in the case it is stored in.
  WriteSetting(Setting::TodaysHabits, "1");
  SetField(program.Program, "Notes/Quarterly Report.TXT");
  EXPECT_TRUE(Drawn(program) ==
              Expected(program, {{FieldText(program.Description), 138, 204, Font::Heading},
                                 {"Notes/Quarterly Report.TXT", 138, 218, Font::Normal}}));
}

TEST_F(LinkDrawingTest, CentredCaptionsRoundHalvesToEven) {
  OpenShell();
  WriteSetting(DesktopSettings, "ShowLinkTargetFiles", "0");
  for (int width : {51, 53}) {
    const std::string caption = CaptionOfWidth(width);
    ASSERT_FALSE(caption.empty()) << "no caption of width " << width << " in font 2";
    SCOPED_TRACE(caption);
    const LinkRecord link = Link(caption, 100, 200);
    EXPECT_TRUE(Drawn(link) == Expected(link, {{caption, 90, 238, Font::Normal}}));
  }
  EXPECT_EQ(CentredCaptionX(100, 51), 90);
  EXPECT_EQ(CentredCaptionX(100, 53), 90);
  EXPECT_EQ(CentredCaptionX(100, 52), 90);
  EXPECT_EQ(CentredCaptionX(100, 49), 92);
  ReviewShot("desktop_caption_centred");
}

TEST_F(LinkDrawingTest, WithoutDescriptionsOnlyTheIconsAreDrawn) {
  OpenShell();
  WriteSetting(DesktopSettings, "ShowLinkDescriptions", "0");
  const LinkRecord link = Link("Word Processor", 100, 200);
  for (const char* targets : {"1", "0"}) {
    SCOPED_TRACE(targets);
    WriteSetting(DesktopSettings, "ShowLinkTargetFiles", targets);
    EXPECT_TRUE(Drawn(link) == Expected(link, {}));
  }
  // Read at every draw: switched back on, the caption is there at once.
  WriteSetting(DesktopSettings, "ShowLinkDescriptions", "1");
  EXPECT_FALSE(Drawn(link) == Expected(link, {}));
}

TEST_F(LinkDrawingTest, TheEmptyTableIsDrawnAsNothing) {
  OpenShell();
  LinkRecord blankImage = Link("Named", 100, 200);
  SetField(blankImage.Image, "");
  FillBox(0, 0, 639, 479, ThemeColors.ClrDesktop);
  const std::vector<uint8_t> empty = Pixels();
  for (const LinkRecord& first : {LinkRecord{}, blankImage}) {
    desk.links = {first, Link("Second", 300, 300)};
    desk.Draw();
    EXPECT_TRUE(Pixels() == empty);
  }
}

class MenuBarTest : public DesktopTest {
 protected:
  std::vector<uint8_t> After(const char* animations, void (*step)()) {
    WriteSetting(ShellSettings, "Animations", animations);
    FillBox(0, 0, 639, 479, ThemeColors.ClrDesktop);
    EXPECT_EQ(Run(step), -1);
    return Pixels();
  }
};

TEST_F(MenuBarTest, ShownAndHiddenAlikeWithAndWithoutAnimation) {
  OpenShell();
  const std::vector<uint8_t> shown = After("0", ShowMenuBar);
  // Rows 0-26 in the window colour between the buttons, then the shadow and
  // black; the buttons' white top-left edges at y = 2.
  for (int y = 0; y <= 26; ++y) EXPECT_EQ(GetPixel(300, y), ThemeColors.ClrWindow) << y;
  EXPECT_EQ(GetPixel(300, 27), ThemeColors.Clr3DShadow);
  EXPECT_EQ(GetPixel(300, 28), 0);
  EXPECT_EQ(GetPixel(300, 29), ThemeColors.ClrDesktop);
  for (int x : {3, 102, 446, 545}) EXPECT_EQ(GetPixel(x, 2), 15) << x;
  ReviewShot("desktop_menu_bar");
  EXPECT_TRUE(After("1", ShowMenuBar) == shown);

  const std::vector<uint8_t> hidden = After("0", [] {
    ShowMenuBar();
    HideMenuBar();
  });
  for (int x : {0, 50, 300, 639}) {
    EXPECT_EQ(GetPixel(x, 0), ThemeColors.ClrWindow);
    EXPECT_EQ(GetPixel(x, 1), ThemeColors.Clr3DShadow);
    EXPECT_EQ(GetPixel(x, 2), 0);
    for (int y = 3; y <= 28; ++y)
      EXPECT_EQ(GetPixel(x, y), ThemeColors.ClrDesktop) << x << "," << y;
  }
  EXPECT_TRUE(After("1", [] {
                ShowMenuBar();
                HideMenuBar();
              }) == hidden);
}

TEST_F(DesktopTest, TheStartedDesktopShowsLinksAndMenuBar) {
  LinkRecord calc = Link("Calculator", 20, 40);
  SetField(calc.Path, "\rCALC");
  SetField(calc.Image, "CALC");
  Start({calc, Link("Editor", 20, 104)});
  EXPECT_EQ(RunDesktopWith(""), 3);
  EXPECT_GT(NonDesktopPixels(20, 40, 51, 71), 0);
  EXPECT_GT(NonDesktopPixels(20, 104, 51, 135), 0);
  EXPECT_EQ(GetPixel(300, 28), 0);
  ReviewShot("desktop_started");
}

}  // namespace

// ---- A desktop with as many links as the link file can count ---------------

class FullDesktopTest : public DeskTest {
 protected:
  // Writes a link file of a negative count followed by count records, all of
  // them at one place clear of the screen's centre.
  void WriteManyLinks(size_t count) {
    LinkTable links(count, MakeLink("A", 40, 60, "A.EXE", "C:\\"));
    WriteLinkFile(links);
    std::string bytes = LinkFileBytes();
    bytes[0] = bytes[1] = '\xFF';
    WriteText(LinkFile, bytes);
  }
};

TEST_F(FullDesktopTest, AddLinkOnAFullDesktopSaysSoAndAddsNothing) {
  WriteManyLinks(MaxLinks);
  const std::string file = LinkFileBytes();
  Script("key l");
  const size_t message = Snap("desktop-full");
  Script("key Enter");
  const size_t after = Mark();
  ASSERT_EQ(Run([] { RunDesktop(); }), 3);
  EXPECT_EQ(LinkFileBytes(), file);
  // A box stood in the middle of the screen and was gone after Enter.
  ASSERT_FALSE(Snapped(message).empty());
  ASSERT_FALSE(Snapped(after).empty());
  EXPECT_NE(Pixel(Snapped(message), 320, 240), ThemeColors.ClrDesktop);
  EXPECT_EQ(CountColour(Snapped(after), 200, 200, 440, 280, ThemeColors.ClrDesktop), 241 * 81);
}

TEST_F(FullDesktopTest, TheLastOfMoreLinksThanTheCountCanHoldIsRemoved) {
  WriteManyLinks(MaxLinks + 2);
  SetSetting("DESKTOP.CFG", "ConfirmLinkDelete", "0");
  desk.Load();
  ASSERT_EQ(desk.links.size(), MaxLinks);
  Script("key r");
  ASSERT_EQ(Run([&] { LinkMenu(desk, desk.links.size() - 1, 56, 76); }), -1);
  EXPECT_EQ(ParseLinks(LinkFileBytes()).size(), MaxLinks - 1);
  EXPECT_EQ(desk.links.size(), MaxLinks - 1);
}
