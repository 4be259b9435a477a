// The configuration hub and its three pages: the theme selector, the file
// association editor and the other settings page.
#include "Config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BuiltInAccessories.h"
#include "ConfigPages.h"
#include "Controls.h"
#include "DeskKit.h"
#include "Dialogs.h"
#include "Dos.h"
#include "Launch.h"
#include "Paths.h"
#include "Screens.h"
#include "SettingsTable.h"
#include "WidgetSupport.h"

namespace {

namespace fs = std::filesystem;

// The shipped theme files in listing order, with the colour each paints the
// desktop in.
struct ShippedTheme {
  // The name is also the file name without its extension: the tests build DATA/THEMES/<name>.THM
  // from it and store it as ThemeFile.
  const char* name;
  // This is the ClrDesktop value expected from the theme's file, written out here so that the
  // preview test does not rely on the theme reader alone.
  int desktop;
};
constexpr ShippedTheme ShippedThemes[] = {{"Contrast", 0}, {"Default", 3}, {"Forest", 2},
                                          {"Midnight", 0}, {"Navy", 1},    {"Olive", 6},
                                          {"Slate", 8},    {"Wine", 4}};

// The fixture puts a desktop with two links on the screen, and the pages are opened over it. Tests
// compare the screen with the picture in before when a page should leave no trace, and with
// Repainted() when the hub should have drawn the desktop anew.
class ConfigTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    InstallAccessories(BuiltInAccessories());
    ShowDesktop({MakeLink("Editor", 40, 60, "EDIT.EXE", "", "EDITOR"),
                 MakeLink("Games", 40, 140, "GAMES.BAT", "C:\\GAMES\\", "GAME")});
    // The desktop must be drawn before this. Tests that later paint on the screen on purpose save
    // it again under the same name, so that their paint becomes part of the saved desktop.
    SaveScreen("DESKTOP");
    before = Pixels();
  }

  // The desktop as the hub repaints it in the colours ThemeColors holds now.
  std::vector<uint8_t> Repainted() {
    // The desktop is drawn on the live canvas and the old screen is pasted back before returning.
    // A call such as ScreenDiff(Pixels(), Repainted()) therefore works whichever argument is
    // evaluated first.
    const std::vector<uint8_t> now = Pixels();
    FillBox(0, 0, 639, 479, ThemeColors.ClrDesktop);
    desk.Draw();
    std::vector<uint8_t> painted = Pixels();
    PasteScreen(now);
    return painted;
  }
  static void PasteScreen(const std::vector<uint8_t>& pixels) {
    // The copy runs to the end of pixels with no check against the canvas size, so only pictures
    // of at most a full screen may be passed.
    std::copy(pixels.begin(), pixels.end(), TheCanvas().pixels.begin());
  }
  // Whether the text box in the picture shows text as DrawTextBox draws it.
  static bool BoxShows(const std::vector<uint8_t>& picture, TextBoxRecord box,
                       const std::string& text) {
    // The expected box is drawn on the live canvas, compared with the picture pixel by pixel, and
    // then the screen is put back. DrawTextBox runs now, not when the picture was taken, so the
    // theme must be the same at both times.
    const std::vector<uint8_t> now(TheCanvas().pixels.begin(), TheCanvas().pixels.end());
    DrawTextBox(box, text);
    bool same = true;
    // Both bounds are included, so the comparison covers width + 1 by height + 1 pixels and takes
    // in the right and bottom edges.
    for (int y = box.y; y <= box.y + box.height; ++y) {
      for (int x = box.x; x <= box.x + box.width; ++x) {
        same = same && Pixel(picture, x, y) == GetPixel(x, y);
      }
    }
    PasteScreen(now);
    return same;
  }

  // The untouched desktop as SetUp left it, the reference for pages that must give the screen
  // back.
  std::vector<uint8_t> before;
  // What the last settings page run directly returned: whether it changed
  // how the desktop looks.
  bool pageChangedLook = false;
};

// ---- The hub ---------------------------------------------------------------

TEST_F(ConfigTest, EveryPageOpenedAndCancelledGivesTheDesktopBack) {
  const HubLayout hub = LayoutHub();
  const ThemeSelectorLayout themes = LayoutThemeSelector();
  const AssociationLayout associations = LayoutAssociations();
  const OtherSettingsLayout other = LayoutOtherSettings();
  // Each script closes whatever it opens. In the two-level ones the second last close is for the
  // page and the last for the hub, and letters are tried in both cases because either must work.
  const std::string cases[] = {
      "key c",
      "key C",
      "key Esc",
      ClickLine(hub.close),
      "key t\nkey Right\nkey Left\nkey c\nkey c",
      "key T\nkey Esc\nkey Esc",
      ClickLine(hub.pictures[0]) + ClickLine(themes.cancel) + "key c",
      "key f\nkey c\nkey c",
      "key F\nkey Esc\nkey Esc",
      ClickLine(hub.pictures[1]) + ClickLine(associations.close) + "key c",
      "key o\nkey c\nkey c",
      "key O\nkey m\nkey Esc\nkey Esc",
      ClickLine(hub.pictures[2]) + ClickLine(other.cancel) + ClickLine(hub.close),
  };
  const std::string settings = ReadText(Paths::TarvoCfg) + ReadText(Paths::DesktopCfg);
  for (const std::string& script : cases) {
    Script(script);
    EXPECT_EQ(Run([this] { RunAccessory("CONFIG", "", &backdrop); }), -1) << script;
    // All scripted events must have been used. A page that closed too early would leave a key
    // behind, and the next script in this loop would start with it.
    EXPECT_EQ(Headless().NextEvent(), Headless().EventCount()) << script;
    EXPECT_EQ(ScreenDiff(Pixels(), before), "") << script;
    // Stepping through themes and cancelling must not mark the desktop as changed, since that mark
    // makes the hub repaint when it closes.
    EXPECT_FALSE(desk.lookChanged) << script;
  }
  EXPECT_EQ(ReadText(Paths::TarvoCfg) + ReadText(Paths::DesktopCfg), settings);
}

TEST_F(ConfigTest, HubScreen) {
  // Snap queues a picture at this point of the script, before the closing key is queued, so it
  // shows the open hub. The returned key fetches the picture with Snapped once Run has ended; Mark
  // is used in the same way without a name.
  const size_t shown = Snap("config-hub");
  Script("key c");
  ASSERT_EQ(Run([this] { RunAccessory("CONFIG", "", &backdrop); }), -1);
  const std::vector<uint8_t> s = Snapped(shown);
  ASSERT_FALSE(s.empty());
  const HubLayout l = LayoutHub();
  EXPECT_EQ(l.window.x, 115);
  EXPECT_EQ(l.window.y, 118);
  for (int i = 0; i < l.pages; ++i) {
    const ButtonRecord& picture = l.pictures[i];
    // Raised, its face left as the window's, with an icon inside.
    EXPECT_EQ(Pixel(s, picture.x, picture.y), 15);
    EXPECT_EQ(Pixel(s, picture.x + 46, picture.y + 46), 0);
    EXPECT_EQ(Pixel(s, picture.x + 3, picture.y + 3), ThemeColors.ClrWindow);
    EXPECT_GT(CountColour(s, picture.x + 7, picture.y + 7, picture.x + 38, picture.y + 38, 7), 0);
    // The title and its hot-key mark in the window text colour.
    EXPECT_GT(CountColour(s, picture.x + 60, picture.y, picture.x + 160, picture.y + 40, 0), 50);
    EXPECT_EQ(Pixel(s, picture.x + 59, picture.y + 11), ThemeColors.ClrWindowText);
  }
}

TEST_F(ConfigTest, ASavedThemeRepaintsTheDesktopAtEveryLaterClose) {
  // The step to the right goes from Default to Forest, the next name in the listing. Saving closes
  // the selector, so the last key closes the hub.
  Script("key t\nkey Right\nkey s\nkey c");
  ASSERT_EQ(Run([this] { RunAccessory("CONFIG", "", &backdrop); }), -1);
  EXPECT_EQ(ReadSetting(Setting::ThemeFile), "Forest");
  EXPECT_TRUE(desk.lookChanged);
  EXPECT_EQ(ThemeColors.ClrDesktop, 2);
  EXPECT_EQ(ScreenDiff(Pixels(), Repainted()), "");
  ReviewShot("config-forest-desktop");

  // A later close repaints again, though nothing changed on the way.
  FillBox(300, 300, 400, 400, 12);
  // The painted box is now part of the saved desktop. A hub that merely pasted the saved screen
  // back would show the box again, so only a real repaint can match Repainted() below.
  SaveScreen("DESKTOP");
  Script("key o\nkey c\nkey c");
  ASSERT_EQ(Run([this] { RunAccessory("CONFIG", "", &backdrop); }), -1);
  EXPECT_EQ(ScreenDiff(Pixels(), Repainted()), "");
}

// ---- The theme selector ----------------------------------------------------

class ThemeSelectorTest : public ConfigTest {
 protected:
  // Runs the selector with ThemeFile set to stored and returns the ThemeFile
  // afterwards.
  std::string Select(const std::string& stored, const std::string& script) {
    // Script adds to the queue rather than replacing it. Keys and marks that a test queued before
    // calling Select are played first, and the script given here follows them.
    SetSetting("TARVO.CFG", "ThemeFile", stored);
    Script(script);
    EXPECT_EQ(Run([this] { pageChangedLook = ThemeSelector(); }), -1) << script;
    return ReadSetting(Setting::ThemeFile);
  }
};

TEST_F(ThemeSelectorTest, StepsWrapAndSaveTheListedName) {
  const ThemeSelectorLayout l = LayoutThemeSelector();
  struct Case {
    const char* stored;
    std::string script;
    const char* saved;
  };
  // The listing is a ring: Left from Contrast gives Wine and Right from Wine gives Contrast. Two
  // steps back from Navy pass Midnight and end on Forest. The saved name is the file's own
  // spelling, so a stored "wine" comes back as "Wine".
  const Case cases[] = {
      {"Default", "key Right\nkey s", "Forest"},
      {"Default", "key Right\nkey Left\nkey Enter", "Default"},
      {"Contrast", "key Left\nkey S", "Wine"},
      {"Wine", "key Right\nkey s", "Contrast"},
      {"wine", "key s", "Wine"},  // matched without regard to case
      {"MIDNIGHT", ClickLine(l.next) + ClickLine(l.save), "Navy"},
      {"Navy", ClickLine(l.previous) + ClickLine(l.previous) + "key s", "Forest"},
      {"Nowhere", "key s", "Contrast"},  // an unlisted name selects the first
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that a run that ends before the selector returns cannot pass on
    // the true left by the case before.
    pageChangedLook = false;
    EXPECT_EQ(Select(c.stored, c.script), c.saved) << c.stored << ": " << c.script;
    EXPECT_TRUE(pageChangedLook);
  }
}

TEST_F(ThemeSelectorTest, AStepShowsWhatOpeningOnThatThemeShows) {
  // The longer name and author of the theme before are cleared away.
  SetSetting("TARVO.CFG", "ThemeFile", "Olive");
  // These events are queued ahead of Select's own script: the selector opens on Olive, steps to
  // Slate, has its picture taken and is then left with Escape.
  Script("key Right");
  const size_t stepped = Mark();
  Select("Olive", "key Esc");
  // The second picture is taken with the selector opened directly on Slate. It must equal the
  // stepped one over the whole screen, which shows up any leftover of Olive's text.
  const size_t opened = Mark();
  Select("Slate", "key Esc");
  ASSERT_FALSE(Snapped(stepped).empty());
  EXPECT_EQ(ScreenDiff(Snapped(stepped), Snapped(opened)), "");
}

TEST_F(ThemeSelectorTest, ALongNameStaysInsideItsArea) {
  // The value area is 198 pixels wide, from 115 to 312. With 120 letters the text is too long for
  // it even at two pixels a letter, so it has to be cut.
  const std::string wide(120, 'W');
  WriteText("DATA\\THEMES\\AAA.THM",
            "$ThemeName,\"" + wide + "\"\r\n$ThemeAuthor,\"" + wide + "\"\r\n");
  const ThemeSelectorLayout l = LayoutThemeSelector();
  const size_t shown = Snap("config-theme-long-name");
  // AAA comes first in the listing, so this step replaces the long texts with a shipped theme's
  // short ones. The second picture thus checks the clearing as the first checks the cutting.
  Script("key Right");
  const size_t stepped = Mark();
  Select("AAA", "key Esc");
  for (size_t key : {shown, stepped}) {
    const std::vector<uint8_t> s = Snapped(key);
    ASSERT_FALSE(s.empty());
    // Right of the value area only the window's face, its edges and the
    // desktop as it was.
    EXPECT_EQ(CountColour(s, l.window.x + 313, l.window.y + 29, l.window.x + 321, l.window.y + 59,
                          ThemeColors.ClrWindowText),
              0);
    EXPECT_TRUE(SameOutside(s, before, l.window.x, l.window.y, l.window.x + 325, l.window.y + 348));
  }
  // Without this check an empty name area would satisfy the loop above.
  EXPECT_GT(CountColour(Snapped(shown), l.window.x + 115, l.window.y + 32, l.window.x + 312,
                        l.window.y + 44, ThemeColors.ClrWindowText),
            100);
}

TEST_F(ThemeSelectorTest, CancelAfterBrowsingChangesNothing) {
  // A theme in force that lacks keys: its colours stay as the start-up made
  // them, not as the preview's defaults would.
  WriteText("DATA\\THEMES\\Bare.THM", "$ClrDesktop,\"5\"\r\n");
  SetSetting("TARVO.CFG", "ThemeFile", "Bare");
  // The theme has to be in force, not just stored, because the test compares the live colours
  // before and after browsing.
  LoadTheme();
  const ThemeColorSet colours = ThemeColors;
  const std::string settings = ReadText(Paths::TarvoCfg);
  const ThemeSelectorLayout l = LayoutThemeSelector();
  for (const std::string& script : {std::string("key Right\nkey Right\nkey c"),
                                    std::string("key Left\nkey Esc"), ClickLine(l.cancel)}) {
    Script(script);
    ASSERT_EQ(Run([this] { pageChangedLook = ThemeSelector(); }), -1);
    EXPECT_EQ(ReadText(Paths::TarvoCfg), settings);
    // The whole structure is compared, so a single colour role left behind by the preview makes
    // this fail.
    EXPECT_EQ(std::memcmp(&ThemeColors, &colours, sizeof colours), 0) << script;
    EXPECT_FALSE(pageChangedLook);
  }
}

TEST_F(ThemeSelectorTest, OneThemeStepsToItself) {
  for (const ShippedTheme& t : ShippedThemes) {
    if (std::string(t.name) != "Olive")
      fs::remove(Host("DATA/THEMES/" + std::string(t.name) + ".THM"));
  }
  // Three pictures are queued: on opening, after Right and after Left. With one theme in the list
  // both steps wrap round to it, so all three must be alike.
  const size_t first = Mark();
  Script("key Right");
  const size_t right = Mark();
  Script("key Left");
  const size_t left = Mark();
  // Default was deleted above, so the stored name is not in the list. The selector falls back to
  // the first entry, here Olive, and saves that name.
  EXPECT_EQ(Select("Default", "key s"), "Olive");
  ASSERT_FALSE(Snapped(first).empty());
  EXPECT_EQ(ScreenDiff(Snapped(right), Snapped(first)), "");
  EXPECT_EQ(ScreenDiff(Snapped(left), Snapped(first)), "");
}

TEST_F(ThemeSelectorTest, EachShippedThemePreviewsInItsOwnColours) {
  const ThemeSelectorLayout l = LayoutThemeSelector();
  const int fx = l.preview.x, fy = l.preview.y;
  // Storing a ThemeFile below does not load it, so these colours stay in force through the whole
  // loop. That lets the test tell the selector's own window, drawn in them, from the miniature,
  // drawn in the listed theme's colours.
  const ThemeColorSet inForce = ThemeColors;
  for (const ShippedTheme& t : ShippedThemes) {
    SetSetting("TARVO.CFG", "ThemeFile", t.name);
    const size_t shown = Snap(std::string("config-theme-") + t.name);
    Script("key Esc");
    ASSERT_EQ(Run([this] { pageChangedLook = ThemeSelector(); }), -1);
    const std::vector<uint8_t> s = Snapped(shown);
    ASSERT_FALSE(s.empty());
    // The miniature is compared with the colours read from the theme's file, while the desktop
    // colour is also checked against the number in ShippedThemes.
    const ThemeColorSet theme = ReadThemeFile(t.name).colours;
    EXPECT_EQ(theme.ClrDesktop, t.desktop) << t.name;
    // The miniature desktop and window in the theme's colours.
    EXPECT_EQ(Pixel(s, fx + 5, fy + 5), theme.ClrDesktop) << t.name;
    EXPECT_EQ(Pixel(s, fx + 297, fy + 237), theme.ClrDesktop) << t.name;
    EXPECT_EQ(Pixel(s, fx + 26, fy + 26), theme.ClrTitlebar) << t.name;
    EXPECT_EQ(Pixel(s, fx + 30, fy + 100), theme.ClrWindow) << t.name;
    EXPECT_EQ(Pixel(s, fx + 250, fy + 104), theme.ClrTextbox) << t.name;
    // Letters cover only part of their rectangle, so text is checked by a minimum count of pixels
    // in its colour rather than at fixed points.
    EXPECT_GT(CountColour(s, fx + 32, fy + 52, fx + 200, fy + 80, theme.ClrWindowText), 50)
        << t.name;
    EXPECT_GT(CountColour(s, fx + 138, fy + 194, fx + 220, fy + 222, theme.ClrDesktopText), 30)
        << t.name;
    // The frame, the name area and the window around in the colours in force.
    EXPECT_EQ(Pixel(s, fx + 300, fy + 240), 15);
    EXPECT_EQ(Pixel(s, fx, fy), inForce.Clr3DShadow);
    EXPECT_EQ(Pixel(s, l.window.x + 312, l.window.y + 59), inForce.ClrWindow);
    EXPECT_GT(CountColour(s, l.window.x + 115, l.window.y + 32, l.window.x + 312, l.window.y + 58,
                          inForce.ClrWindowText),
              30)
        << t.name;
  }
}

TEST_F(ThemeSelectorTest, NoThemeFilesShowsAnErrorAndCloses) {
  for (const ShippedTheme& t : ShippedThemes) {
    fs::remove(Host("DATA/THEMES/" + std::string(t.name) + ".THM"));
  }
  Snap("config-no-themes");
  // Enter answers the error box and the selector then returns without another key. The stored name
  // stays although its file is gone.
  EXPECT_EQ(Select("Default", "key Enter"), "Default");
  EXPECT_FALSE(pageChangedLook);
}

TEST_F(ThemeSelectorTest, LoadThemeFileTakesTheExtensionInAnyCase) {
  for (const char* name : {"Forest", "Forest.THM", "forest.thm", "FOREST.tHm"}) {
    const ThemeFile theme = ReadThemeFile(name);
    EXPECT_EQ(theme.name, "Forest Green") << name;
    EXPECT_EQ(theme.author, "The Tarvo developers") << name;
    EXPECT_EQ(theme.colours.ClrDesktop, 2) << name;
    // The colours are reset for each name, so that those loaded by the name before cannot stand in
    // for this one's.
    ThemeColors = ThemeColorSet{};
    LoadThemeFile(name);
    EXPECT_EQ(ThemeColors.ClrDesktop, 2) << name;
  }
}

TEST_F(ThemeSelectorTest, MissingKeysTakeThePreviewDefaults) {
  // Both the file name and the key differ in case from what is asked for, so this also covers
  // finding them without regard to case.
  WriteText("DATA\\THEMES\\BARE.THM", "$clrdesktop,\"5\"\r\n");
  const ThemeFile theme = ReadThemeFile("Bare");
  EXPECT_EQ(theme.name, "Untitled theme");
  EXPECT_EQ(theme.author, "Unknown author");
  std::vector<int> got;
  // The colours are collected through the member pointers in ThemeRoles, so the expected list is
  // in that table's order. Its first value, 5, comes from the file and the other twelve are
  // defaults.
  for (const ThemeRole& role : ThemeRoles) got.push_back(theme.colours.*role.colour);
  EXPECT_EQ(got, (std::vector<int>{5, 0, 7, 0, 7, 15, 0, 7, 8, 1, 15, 1, 1}));
}

// ---- The file association editor -------------------------------------------

class AssociationTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    // The two entries are fixed here so that tests can compare the whole file. The lengths of the
    // program names matter too: TARVO100 takes eight Backspaces to erase and QBASIC six.
    WriteText(Paths::FileTypeCfg, "$TXT,\"TARVO100\"\r\n$BAS,\"QBASIC\"\r\n");
  }
  // Builds the keys that replace a box's text: Backspaces, the new text, then Enter to end the
  // entry. Retype(3, "bas") gives three Backspaces, the typed bas and Enter; an empty text leaves
  // the typing out, so the box ends up empty.
  static std::string Retype(int erase, const std::string& text) {
    std::string script;
    for (int i = 0; i < erase; ++i) script += "key Backspace\n";
    if (!text.empty()) script += "type " + text + "\n";
    return script + "key Enter\n";
  }
};

// The type is a key found without regard to case; the program is a Linux
// program's name, kept as typed ("viewpng" is not "VIEWPNG").
TEST_F(AssociationTest, TheFileTypeIsCutToThreeUpperCaseLettersAndTheProgramKeptAsTyped) {
  struct Case {
    const char* typed;
    const char* program;
    const char* expected;  // FILETYPE.CFG afterwards
  };
  // The dot counts towards the three characters and is then dropped: .txt is cut to .tx and stored
  // as TX, so the TXT entry is left alone. A new type goes to the end of the file, while a known
  // one such as BAS is replaced in its place.
  const Case cases[] = {
      {".txt", "edit.com", "$TXT,\"TARVO100\"\r\n$BAS,\"QBASIC\"\r\n$TX,\"edit.com\"\r\n"},
      {"log", "Notes", "$TXT,\"TARVO100\"\r\n$BAS,\"QBASIC\"\r\n$LOG,\"Notes\"\r\n"},
      {"bas", "qb.exe", "$TXT,\"TARVO100\"\r\n$BAS,\"qb.exe\"\r\n"},
      {".b", "x", "$TXT,\"TARVO100\"\r\n$BAS,\"QBASIC\"\r\n$B,\"x\"\r\n"},
  };
  for (const Case& c : cases) {
    // Restored for each case, because every case here saves a change to the file.
    WriteText(Paths::FileTypeCfg, "$TXT,\"TARVO100\"\r\n$BAS,\"QBASIC\"\r\n");
    // A program already stored is replaced: the box is emptied first.
    Script("key f\ntype " + std::string(c.typed) + "\nkey Enter\nkey o\n" + Retype(6, c.program) +
           "key s\nkey Enter\nkey c");
    ASSERT_EQ(Run(FileAssociationEditor), -1) << c.typed;
    EXPECT_EQ(ReadText(Paths::FileTypeCfg), c.expected) << c.typed;
  }
}

// With today's habits the type and the program are typed over what the boxes
// show, and Alt with a letter goes on to the next control.
TEST_F(AssociationTest, WithTodaysHabitsTheBoxesAreTypedOver) {
  // The habit must be stored before the editor runs. The script then needs neither Backspaces nor
  // an Enter after the typed texts; its one Enter answers the message shown after saving.
  WriteSetting(Setting::TodaysHabits, "1");
  Script("key f\ntype log\nkey alt+o\ntype Notes\nkey alt+s\nkey Enter\nkey c");
  ASSERT_EQ(Run(FileAssociationEditor), -1);
  EXPECT_EQ(ReadText(Paths::FileTypeCfg),
            "$TXT,\"TARVO100\"\r\n$BAS,\"QBASIC\"\r\n$LOG,\"Notes\"\r\n");
}

TEST_F(AssociationTest, ATypedTypeShowsItsProgramOnlyWhenTheTypeChanged) {
  const AssociationLayout l = LayoutAssociations();
  // "txt" shows its program; typing it again keeps the program typed since.
  Script("key f\ntype txt\nkey Enter");
  const size_t looked = Mark();
  // Eight Backspaces clear TARVO100 and view is typed in its place. The type is then entered again
  // as TXT, which is the same type, so the program must not be looked up again and view has to
  // stay.
  Script("key o\n" + Retype(8, "view") + "key f\n" + Retype(3, "TXT"));
  const size_t kept = Mark();
  // Another type shows its own program; an empty type empties the box.
  Script(ClickLine(l.typeBox) + Retype(3, "bas"));
  const size_t other = Mark();
  // Three Backspaces and no text leave the type box empty, which is a change of type and so
  // empties the program box too.
  Script("key f\n" + Retype(3, ""));
  const size_t emptied = Mark();
  Script("key c");
  ASSERT_EQ(Run(FileAssociationEditor), -1);
  EXPECT_TRUE(BoxShows(Snapped(looked), l.programBox, "TARVO100"));
  EXPECT_TRUE(BoxShows(Snapped(looked), l.typeBox, "TXT"));
  EXPECT_TRUE(BoxShows(Snapped(kept), l.programBox, "view"));
  EXPECT_TRUE(BoxShows(Snapped(other), l.programBox, "QBASIC"));
  EXPECT_TRUE(BoxShows(Snapped(emptied), l.programBox, ""));
  // The script has no save in it, so looking types up and typing over them must leave the file as
  // it was.
  EXPECT_EQ(ReadText(Paths::FileTypeCfg), "$TXT,\"TARVO100\"\r\n$BAS,\"QBASIC\"\r\n");
}

TEST_F(AssociationTest, AnEmptyProgramRemovesTheKeyAlsoWhenThereIsNone) {
  // This is the two-entry text written by SetUp. It is put back before each case, since the first
  // case takes the TXT line out.
  const std::string shipped = ReadText(Paths::FileTypeCfg);
  struct Case {
    const char* type;
    const char* expected;
  };
  // For txt the line is removed. There is no entry for doc, so its box is already empty, the
  // Backspaces have nothing to erase and the file stays the same.
  const Case cases[] = {{"txt", "$BAS,\"QBASIC\"\r\n"},
                        {"doc", "$TXT,\"TARVO100\"\r\n$BAS,\"QBASIC\"\r\n"}};
  for (const Case& c : cases) {
    WriteText(Paths::FileTypeCfg, shipped);
    Script("key f\ntype " + std::string(c.type) + "\nkey Enter\nkey o\n" + Retype(8, "") + "key s");
    Snap(std::string("config-association-removed-") + c.type);
    Script("key Enter\nkey c");
    ASSERT_EQ(Run(FileAssociationEditor), -1);
    EXPECT_EQ(ReadText(Paths::FileTypeCfg), c.expected) << c.type;
  }
}

TEST_F(AssociationTest, SaveWithoutAFileTypeWritesNothing) {
  Script("key o\ntype edit\nkey Enter\nkey s");
  Snap("config-association-no-filetype");
  // The first Enter answers the message. Saving again must be refused in the same way, since there
  // is still no file type, and the page stays usable until c closes it.
  Script("key Enter\nkey s\nkey Enter\nkey c");
  ASSERT_EQ(Run(FileAssociationEditor), -1);
  EXPECT_EQ(ReadText(Paths::FileTypeCfg), "$TXT,\"TARVO100\"\r\n$BAS,\"QBASIC\"\r\n");
}

TEST_F(AssociationTest, TheEnableQuestionComesUnlessTheFeatureIsExactlyOn) {
  struct Case {
    const char* stored;
    const char* answer;  // "" when no question comes
    const char* after;
    bool opens;
  };
  // The stored text must be exactly 1 to count as on: 1.0 brings the question here, though the
  // other settings page shows such a value as checked. Enter answers yes and stores 1, while n and
  // Escape leave the stored text as it is.
  const Case cases[] = {
      {"1", "", "1", true},
      {"0", "key y", "1", true},
      {"0", "key n", "0", false},
      {"1.0", "key Esc", "1.0", false},
      {"yes", "key Enter", "1", true},
  };
  for (const Case& c : cases) {
    // A case that opened the page may leave it on the screen, so each one starts from the clean
    // desktop.
    PasteScreen(before);
    SetSetting("TARVO.CFG", "AssignFileTypes", c.stored);
    if (*c.answer) Script(c.answer);
    // The page, once open, is closed; a page that did not open leaves the
    // key unused.
    Script("key c");
    const int code = Run(FileAssociationEditor);
    EXPECT_EQ(ReadSetting(Setting::AssignFileTypes), c.after) << c.stored << " " << c.answer;
    if (c.opens) {
      EXPECT_EQ(code, -1) << c.stored;
      EXPECT_EQ(Headless().NextEvent(), Headless().EventCount()) << c.stored;
    } else {
      EXPECT_EQ(code, -1);
      // Run gives -1 whether or not the page opened, so the unread key tells the two apart:
      // exactly one event, the final c, must be left.
      EXPECT_EQ(Headless().NextEvent() + 1, Headless().EventCount()) << c.stored;
      // Takes the unread c out of the queue, or the next case would begin with it.
      PollKey();
      EXPECT_EQ(ScreenDiff(Pixels(), before), "") << c.stored;
    }
  }
}

TEST_F(AssociationTest, DisableAsksFirst) {
  const AssociationLayout l = LayoutAssociations();
  Script("key d");
  Snap("config-association-disable");
  // Answering n returns to the page with the feature still on, so its button can ask again.
  // Answering y switches it off and closes the page, which is why no closing key follows.
  Script("key n\n" + ClickLine(l.disable) + "key y");
  ASSERT_EQ(Run(FileAssociationEditor), -1);
  EXPECT_EQ(ReadSetting(Setting::AssignFileTypes), "0");
}

TEST_F(AssociationTest, PageAndMessageScreens) {
  // With the feature off the question comes first, so one run can take pictures of the question,
  // the page and the saved message.
  SetSetting("TARVO.CFG", "AssignFileTypes", "0");
  Snap("config-association-enable");
  Script("key y\nkey f\ntype txt\nkey Enter");
  Snap("config-association-page");
  Script("key s");
  Snap("config-association-saved");
  Script("key Enter\nkey c");
  ASSERT_EQ(Run(FileAssociationEditor), -1);
}

// ---- Other settings ---------------------------------------------------------

class OtherSettingsTest : public ConfigTest {
 protected:
  // The page's settings in its table order.
  static constexpr const SettingKey* PageSettings[OptionCount] = {
      &Setting::ShowLinkDescriptions, &Setting::ShowLinkTargetFiles, &Setting::LinkMenuOnLeftClick,
      &Setting::ConfirmLinkDelete,    &Setting::Animations,          &Setting::ConfirmExit,
      &Setting::GreyOutOnMsgBox,      &Setting::TodaysHabits,        &Setting::DesktopFileManager};
  // The stored values of the first shown options in table order.
  std::vector<std::string> Stored(int shown) {
    std::vector<std::string> values(static_cast<size_t>(shown));
    // The results keep the table's order, so an index into them is the option's number on the
    // page: 0 is the descriptions, 1 the targets, 6 the greying and 7 today's habits.
    for (int i = 0; i < shown; ++i) values[static_cast<size_t>(i)] = ReadSetting(*PageSettings[i]);
    return values;
  }
  // The stored values of the options the page showed, after it ran script.
  std::vector<std::string> Saved(const std::string& script) {
    // The count is taken before the page runs, because it depends on the stored TodaysHabits,
    // which the script may change. If h switches the habits off, the page still showed nine
    // options and all nine are read back.
    const int shown = LayoutOtherSettings().options;
    Script(script);
    EXPECT_EQ(Run([this] { pageChangedLook = OtherSettings(); }), -1) << script;
    return Stored(shown);
  }
  using Values = std::vector<std::string>;
};

TEST_F(OtherSettingsTest, WithoutFilesSixAreOnAndAllEightAreWrittenInOrder) {
  // With both files gone the page has only its built-in defaults to show, and saving has to create
  // the files again.
  fs::remove(Host(Paths::TarvoCfg));
  fs::remove(Host(Paths::DesktopCfg));
  Snap("config-other-defaults");
  EXPECT_EQ(Saved("key s"), (Values{"1", "1", "1", "1", "1", "1", "0", "0"}));
  // The first four options go to DESKTOP.CFG and the next four to TARVO.CFG. The desktop's file
  // manager is not written, since the classic page does not show it.
  EXPECT_EQ(ReadText(Paths::DesktopCfg),
            "$ShowLinkDescriptions,\"1\"\r\n$ShowLinkTargetFiles,\"1\"\r\n"
            "$LinkMenuOnLeftClick,\"1\"\r\n$ConfirmLinkDelete,\"1\"\r\n");
  EXPECT_EQ(ReadText(Paths::TarvoCfg),
            "$Animations,\"1\"\r\n$ConfirmExit,\"1\"\r\n"
            "$GreyOutOnMsgbox,\"0\"\r\n$TodaysHabits,\"0\"\r\n");
  EXPECT_FALSE(pageChangedLook);
}

TEST_F(OtherSettingsTest, OnlyAValueOfOneIsChecked) {
  struct Case {
    const char* stored;
    const char* saved;
  };
  // Only the whole-number part counts: 1.0 and 1.2 are checked, 0.5 and 2 are not. A leading blank
  // is skipped, and text that is no number is unchecked. Saving turns each into a plain 1 or 0.
  const Case cases[] = {{"2", "0"},   {"yes", "0"}, {"1.0", "1"},
                        {"1.2", "1"}, {" 1", "1"},  {"0.5", "0"}};
  for (const Case& c : cases) {
    for (const char* key :
         {"Animations", "ConfirmExit", "GreyOutOnMsgBox", "TodaysHabits", "DesktopFileManager"}) {
      SetSetting("TARVO.CFG", key, c.stored);
    }
    const Values saved = Saved("key s");
    // Starts at 4 because the values were stored in TARVO.CFG, and the four options before that
    // are kept in DESKTOP.CFG. The end follows the page, which shows eight or nine options.
    for (size_t i = 4; i < saved.size(); ++i) EXPECT_EQ(saved[i], c.saved) << c.stored << i;
  }
}

TEST_F(OtherSettingsTest, EachHotKeyAndEachClickTogglesItsSetting) {
  // This must come before the layout is taken: only with TodaysHabits on does it have all nine
  // boxes.
  for (const SettingKey* s : PageSettings) WriteSetting(*s, "1");
  const OtherSettingsLayout l = LayoutOtherSettings();
  // One hot key for each option in table order, so keys[i] and l.boxes[i] stand for the same
  // setting.
  const char* const keys = "dtmraxghf";
  for (int i = 0; i < OptionCount; ++i) {
    for (const std::string& toggle : {std::string("key ") + keys[i], ClickLine(l.boxes[i])}) {
      // Every flag starts on, so that each goes from 1 to 0; with the habits
      // on, the page shows all of them.
      for (const SettingKey* s : PageSettings) WriteSetting(*s, "1");
      pageChangedLook = false;
      Values expected(OptionCount, "1");
      expected[i] = "0";
      EXPECT_EQ(Saved(toggle + "\nkey s"), expected) << toggle;
      // Only the first two options, descriptions and targets, change how the desktop looks.
      EXPECT_EQ(pageChangedLook, i <= 1) << toggle;
    }
  }
}

// With today's habits the page shows one more option, the desktop's file
// manager, in a row below the others; the classic page stays as it is, and
// its Save leaves that setting alone.
TEST_F(OtherSettingsTest, WithTodaysHabitsTheDesktopsFileManagerHasARowBelowTheOthers) {
  const OtherSettingsLayout classic = LayoutOtherSettings();
  ASSERT_EQ(classic.options, OptionCount - 1);
  const size_t classicShot = Mark();
  // The classic page has no such option, so f does nothing and eight values are saved.
  EXPECT_EQ(Saved("key f\nkey s").size(), 8u);
  EXPECT_EQ(ReadSetting(Setting::DesktopFileManager), "0");

  WriteSetting(Setting::TodaysHabits, "1");
  // The layout is taken again because it depends on the stored habit; classic keeps the old one
  // for comparison.
  const OtherSettingsLayout l = LayoutOtherSettings();
  ASSERT_EQ(l.options, OptionCount);
  const CheckBoxRecord& box = l.boxes[OptionCount - 1];
  EXPECT_EQ(box.x, classic.boxes[OptionCount - 2].x);
  // One row is 22 pixels high. The window keeps its top and grows downwards by the same amount.
  EXPECT_EQ(box.y, classic.boxes[OptionCount - 2].y + 22);
  EXPECT_EQ(l.window.y, classic.window.y);
  EXPECT_EQ(l.window.height, classic.window.height + 22);
  const size_t habitsShot = Snap("config-other-habits");
  EXPECT_EQ(Saved("key f\nkey s").back(), "1");
  EXPECT_EQ(Saved(ClickLine(box) + "key s").back(), "0");
  // The setting is 0 after the click above. Here f checks the box and c cancels, so 0 must still
  // be stored.
  EXPECT_EQ(Saved("key f\nkey c").back(), "0") << "Cancel writes nothing";
  // Both pages agree above the habits' box, which only one of them has checked.
  const RectRecord& w = l.window;
  // The two pages may differ only from the habits' box down to the bottom of the taller window.
  // All the rows above must be the same.
  EXPECT_TRUE(SameOutside(Snapped(classicShot), Snapped(habitsShot), w.x - 1,
                          classic.boxes[OptionCount - 2].y, w.x + w.width + 2, w.y + w.height + 2));
}

TEST_F(OtherSettingsTest, TargetsAreInertWhileDescriptionsAreOff) {
  const OtherSettingsLayout l = LayoutOtherSettings();
  SetSetting("DESKTOP.CFG", "ShowLinkDescriptions", "0");
  Snap("config-other-greyed");
  // Neither the key nor the click may toggle the greyed box, so targets keep their 1, and the look
  // counts as unchanged.
  EXPECT_EQ(Saved("key t\n" + ClickLine(l.boxes[1]) + "key s")[1], "1");
  EXPECT_FALSE(pageChangedLook);
  // Descriptions off and on again: targets kept, and live again.
  SetSetting("DESKTOP.CFG", "ShowLinkDescriptions", "1");
  // The first t falls while descriptions are off and is ignored. The second comes after they are
  // on again and turns targets from 1 to 0.
  EXPECT_EQ(Saved("key d\nkey t\nkey d\nkey t\nkey s"),
            (Values{"1", "0", "1", "1", "0", "1", "0", "0"}));
}

TEST_F(OtherSettingsTest, TurningDescriptionsOffGreysTargetsAsTheyOpenGreyed) {
  const OtherSettingsLayout l = LayoutOtherSettings();
  const CheckBoxRecord& t = l.boxes[1];
  Script("key d");
  const size_t toggled = Mark();
  Script("key Esc");
  ASSERT_EQ(Run([this] { pageChangedLook = OtherSettings(); }), -1);
  // Escape saved nothing, so descriptions are still on in the file. They are stored as off here to
  // have the page open with targets already greyed.
  SetSetting("DESKTOP.CFG", "ShowLinkDescriptions", "0");
  const size_t opened = Mark();
  Script("key Esc");
  ASSERT_EQ(Run([this] { pageChangedLook = OtherSettings(); }), -1);
  const std::vector<uint8_t> a = Snapped(toggled), b = Snapped(opened);
  ASSERT_FALSE(a.empty());
  // The face blanked in the window colour, the label grey, no mark.
  EXPECT_EQ(CountColour(a, t.x + 2, t.y + 2, t.x + 12, t.y + 12, ThemeColors.ClrWindow), 121);
  EXPECT_GT(CountColour(a, t.x + 20, t.y + 3, t.x + 120, t.y + 14, ThemeColors.Clr3DShadow), 30);
  EXPECT_EQ(CountColour(a, t.x + 20, t.y + 3, t.x + 120, t.y + 14, ThemeColors.ClrWindowText), 0);
  // Both screens agree but for the corner of the face the toggle blanks too.
  EXPECT_TRUE(SameOutside(a, b, t.x + 2, t.y + 2, t.x + 13, t.y + 13));
}

TEST_F(OtherSettingsTest, CancelWritesNothingButDescriptionsStillMarkTheDesktop) {
  const std::string settings = ReadText(Paths::TarvoCfg) + ReadText(Paths::DesktopCfg);
  const OtherSettingsLayout l = LayoutOtherSettings();
  Snap("config-other");
  // Three options are toggled and then cancelled. Descriptions must still read 1, and the file
  // texts below cover the other two.
  EXPECT_EQ(Saved("key m\nkey x\nkey d\n" + ClickLine(l.cancel))[0], "1");
  EXPECT_EQ(ReadText(Paths::TarvoCfg) + ReadText(Paths::DesktopCfg), settings);
  // The look counts as changed although the toggle was cancelled, and this is what makes the hub
  // repaint in the second half of the test.
  EXPECT_TRUE(pageChangedLook);
  // Through the hub the desktop is repainted.
  Script("key o\nkey d\nkey c\nkey c");
  FillBox(300, 300, 400, 400, 12);
  // The painted box is saved with the desktop, so pasting the saved screen back would show it and
  // only a repaint removes it.
  SaveScreen("DESKTOP");
  ASSERT_EQ(Run([this] { RunAccessory("CONFIG", "", &backdrop); }), -1);
  EXPECT_EQ(ScreenDiff(Pixels(), Repainted()), "");
}

TEST_F(OtherSettingsTest, ASavedGreyOutGreysTheNextMessageBox) {
  ASSERT_EQ(Saved("key g\nkey s")[6], "1");
  const size_t shown = Mark();
  Script("key Enter");
  ASSERT_EQ(Run([] { MessageBox("Heading", "Text", MessageKind::Information); }), -1);
  const std::vector<uint8_t> s = Snapped(shown);
  ASSERT_FALSE(s.empty());
  // The greying leaves some pixels as they were: of these two neighbours the first has the shadow
  // colour and the second still the desktop's.
  EXPECT_EQ(Pixel(s, 0, 40), ThemeColors.Clr3DShadow);
  EXPECT_EQ(Pixel(s, 1, 40), ThemeColors.ClrDesktop);
}

TEST_F(OtherSettingsTest, SavedTargetsOffShowOnTheRepaintedDesktop) {
  Script("key o\nkey t\nkey s\nkey c");
  ASSERT_EQ(Run([this] { RunAccessory("CONFIG", "", &backdrop); }), -1);
  EXPECT_EQ(ReadSetting(Setting::ShowLinkTargetFiles), "0");
  // The "edit.exe" target line under the first caption is gone.
  EXPECT_EQ(CountColour(Pixels(), 78, 78, 140, 92, ThemeColors.ClrDesktopText), 0);
  // The picture from before shows that the target text did stand in this area, so the count of
  // zero above means it was removed.
  EXPECT_GT(CountColour(before, 78, 78, 140, 92, ThemeColors.ClrDesktopText), 20);
  EXPECT_EQ(ScreenDiff(Pixels(), Repainted()), "");
}

}  // namespace
