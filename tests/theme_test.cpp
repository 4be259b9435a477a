// Theme colours: the start-up defaults, the number conversion, and the themes
// an installation brings.
#include "Theme.h"

#include <filesystem>
#include <set>
#include <vector>

#include "Dos.h"
#include "Fixture.h"
#include "Settings.h"
#include "Startup.h"

namespace {

namespace fs = std::filesystem;

// The colours in the order of the theme table.
std::vector<int> AsList(const ThemeColorSet& c) {
  return {c.ClrDesktop,      c.ClrDesktopText, c.ClrWindow,    c.ClrWindowText, c.ClrButton,
          c.ClrTextbox,      c.ClrTextboxText, c.Clr3DLight,   c.Clr3DShadow,   c.ClrTitlebar,
          c.ClrTitlebarText, c.ClrSelect,      c.ClrSelectText};
}

const char* const ColourKeys[] = {
    "ClrDesktop",      "ClrDesktopText", "ClrWindow",    "ClrWindowText", "ClrButton",
    "ClrTextbox",      "ClrTextboxText", "Clr3DLight",   "Clr3DShadow",   "ClrTitlebar",
    "ClrTitlebarText", "ClrSelect",      "ClrSelectText"};

const std::vector<int> StartupDefaults = {3, 0, 7, 0, 7, 15, 0, 7, 8, 0, 15, 1, 15};

// Every colour set to 12, so that a default that LoadTheme fills in shows.
ThemeColorSet Scrambled() {
  ThemeColorSet c;
  for (int16_t* v : {&c.ClrDesktop, &c.ClrDesktopText, &c.ClrWindow, &c.ClrWindowText, &c.ClrButton,
                     &c.ClrTextbox, &c.ClrTextboxText, &c.Clr3DLight, &c.Clr3DShadow,
                     &c.ClrTitlebar, &c.ClrTitlebarText, &c.ClrSelect, &c.ClrSelectText}) {
    *v = 12;
  }
  return c;
}

TEST(ThemeNumberTest, ConversionTable) {
  const std::pair<const char*, int> cases[] = {
      {"12abc", 12},
      {"abc", 0},
      {" 9", 9},
      {"7.5", 8},
      {"6.5", 6},
      {"15", 15},
      {"", 0},
      {"+3", 3},
      {"0.49", 0},
      {"14.5", 14},
      {"8.51", 9},
      // Outside 0..15 only the low four bits count.
      {"16", 0},
      {"17", 1},
      {"-1", 15},
      {"-16", 0},
      {"255", 15},
      {"31.5", 0},
      {"99999999999999999999", 15},
  };
  for (const auto& [text, colour] : cases)
    EXPECT_EQ(ThemeNumber(text), colour) << '"' << text << '"';
}

class ThemeTest : public ShellTest {
 protected:
  bool WithTemplate() const override { return false; }
};

TEST_F(ThemeTest, WithoutConfigurationAndThemeTheStartupDefaultsApply) {
  ThemeColors = Scrambled();
  LoadTheme();
  EXPECT_EQ(AsList(ThemeColors), StartupDefaults);
}

TEST_F(ThemeTest, ReadsTheNamedThemeWithKeysInAnyCaseAndDefaultsForTheRest) {
  WriteText("DATA\\CONFIG\\TARVO.CFG", "$themefile,\"Sea\"\r\n");
  WriteText("DATA\\THEMES\\Sea.THM",
            "$ThemeName,\"Sea\"\r\n$CLRDESKTOP,\"9\"\r\n$clrselecttext,\" 4\"\r\n"
            "$ClrTitlebar,\"17\"\r\n$ClrWindow,\"junk\"\r\n");
  ThemeColors = Scrambled();
  LoadTheme();
  std::vector<int> expected = StartupDefaults;
  expected[0] = 9;   // ClrDesktop
  expected[12] = 4;  // ClrSelectText
  expected[9] = 1;   // ClrTitlebar: 17 reduced to 0..15
  expected[2] = 0;   // ClrWindow: no number
  EXPECT_EQ(AsList(ThemeColors), expected);
}

TEST_F(ThemeTest, TheThemeNameIsUsedExactlyAsStored) {
  // "Sea.THM" names the file Sea.THM.THM, which does not exist.
  WriteText("DATA\\CONFIG\\TARVO.CFG", "$ThemeFile,\"Sea.THM\"\r\n");
  WriteText("DATA\\THEMES\\Sea.THM", "$ClrDesktop,\"9\"\r\n");
  ThemeColors = Scrambled();
  LoadTheme();
  EXPECT_EQ(AsList(ThemeColors), StartupDefaults);
}

// The shipped themes.
class ShippedThemeTest : public ShellTest {
 protected:
  std::vector<std::string> ThemeFiles() const {
    return ListFiles(InstallPath() + "DATA\\THEMES\\*.THM");
  }
};

TEST_F(ShippedThemeTest, DefaultHoldsTheStartupDefaultsAndIsLoadedAtStartup) {
  ThemeColors = Scrambled();
  LoadTheme();
  EXPECT_EQ(AsList(ThemeColors), StartupDefaults);
  const std::string file = "DATA\\THEMES\\Default.THM";
  for (size_t i = 0; i < std::size(ColourKeys); ++i) {
    EXPECT_EQ(ReadSetting(file, ColourKeys[i], "absent"), std::to_string(StartupDefaults[i]))
        << ColourKeys[i];
  }
}

TEST_F(ShippedThemeTest, EveryThemeIsCompleteDistinctAndInTheSixteenColours) {
  const std::vector<std::string> files = ThemeFiles();
  EXPECT_GE(files.size(), 6u);
  std::set<std::vector<int>> looks;
  std::set<std::string> names;
  bool highContrast = false;
  for (const std::string& name : files) {
    const std::string file = "DATA\\THEMES\\" + name;
    const std::string text = ReadText(file);
    EXPECT_EQ(JoinTextLines(SplitTextLines(text)), text) << name << " has CR LF line ends";
    const std::string display = ReadSetting(file, "ThemeName", "");
    EXPECT_FALSE(display.empty()) << name;
    EXPECT_FALSE(ReadSetting(file, "ThemeAuthor", "").empty()) << name;
    names.insert(display);
    if (ToLower(display).find("contrast") != std::string::npos) highContrast = true;
    std::vector<int> look;
    for (const char* key : ColourKeys) {
      const std::string value = ReadSetting(file, key, "absent");
      ASSERT_NE(value, "absent") << name << " " << key;
      const int colour = std::stoi(value);
      EXPECT_EQ(std::to_string(colour), value) << name << " " << key;
      EXPECT_TRUE(colour >= 0 && colour <= 15) << name << " " << key;
      look.push_back(colour);
    }
    // Text must stand out from what it is drawn on.
    EXPECT_NE(look[0], look[1]) << name << ": desktop captions";
    EXPECT_NE(look[2], look[3]) << name << ": window text";
    EXPECT_NE(look[4], look[3]) << name << ": button captions";
    EXPECT_NE(look[5], look[6]) << name << ": text box text";
    EXPECT_NE(look[9], look[10]) << name << ": title bar caption";
    EXPECT_NE(look[11], look[12]) << name << ": highlighted menu item";
    // A greyed label (drawn in the shadow colour) must look unlike an active
    // one and still show on the window.
    EXPECT_NE(look[8], look[3]) << name << ": greyed labels";
    EXPECT_NE(look[8], look[2]) << name << ": greyed labels";
    looks.insert(look);
  }
  EXPECT_EQ(looks.size(), files.size()) << "two themes look the same";
  EXPECT_EQ(names.size(), files.size()) << "two themes have the same name";
  EXPECT_TRUE(highContrast);
}

}  // namespace
