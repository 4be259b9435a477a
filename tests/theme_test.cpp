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

// The colours in the order of the role table.
std::vector<int> AsList(const ThemeColorSet& c) {
  // The position in this list is all that ties a number to its role, so an expected list has to
  // follow the order of ThemeRoles.
  std::vector<int> list;
  for (const ThemeRole& role : ThemeRoles) list.push_back(c.*role.colour);
  return list;
}

// The position of a role in AsList.
size_t At(int ThemeColorSet::*colour) {
  // The field must be one that ThemeRoles names, because only a match ends the search.
  size_t i = 0;
  while (ThemeRoles[i].colour != colour) ++i;
  return i;
}

// The start-up defaults, as the default theme and a fresh process have them.
const std::vector<int> StartupDefaults = {3, 0, 7, 0, 7, 15, 0, 7, 8, 0, 15, 1, 15};

// Every colour set to 12, so that a default that LoadTheme fills in shows.
ThemeColorSet Scrambled() {
  // 12 occurs nowhere in StartupDefaults, so any colour that LoadTheme leaves untouched makes the
  // comparison with the defaults fail.
  ThemeColorSet c;
  for (const ThemeRole& role : ThemeRoles) c.*role.colour = 12;
  return c;
}

TEST(ThemeRoleTest, EachRoleIsOneFieldWithItsOwnKeyAndTheStartupDefaultOfAFreshSet) {
  // The set drops repeated keys, so its size equals the table's only when no two roles share a
  // key.
  std::set<std::string> keys;
  for (const ThemeRole& role : ThemeRoles) keys.insert(role.key);
  EXPECT_EQ(keys.size(), std::size(ThemeRoles));
  // A colour added to ThemeColorSet without a row in ThemeRoles makes the left side larger and
  // fails here.
  EXPECT_EQ(sizeof(ThemeColorSet), std::size(ThemeRoles) * sizeof(int));
  EXPECT_EQ(AsList(ThemeColorSet{}), StartupDefaults);
  EXPECT_EQ(std::string(ThemeRoles[At(&ThemeColorSet::Clr3DShadow)].key), "Clr3DShadow");
}

TEST(ThemeNumberTest, ConversionTable) {
  // Leading blanks and trailing text are ignored, and text without a number gives 0. Halves go to
  // the even neighbour: 7.5 becomes 8, but 6.5 becomes 6 and 14.5 becomes 14. Rounding comes
  // before the reduction to four bits: 31.5 becomes 32, whose low four bits are 0.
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
  // These tests write the configuration and theme they need themselves, and the first one relies
  // on neither being there.
  bool WithTemplate() const override { return false; }
};

TEST_F(ThemeTest, WithoutConfigurationAndThemeTheStartupDefaultsApply) {
  ThemeColors = Scrambled();
  LoadTheme();
  EXPECT_EQ(AsList(ThemeColors), StartupDefaults);
}

TEST_F(ThemeTest, ReadsTheNamedThemeWithKeysInAnyCaseAndDefaultsForTheRest) {
  WriteText("DATA\\CONFIG\\TARVO.CFG", "$themefile,\"Sea\"\r\n");
  // The key names differ in case from those in the role table, and the values take the conversions
  // of ThemeNumber: a leading blank, a number above 15 and text without a number.
  WriteText("DATA\\THEMES\\Sea.THM",
            "$ThemeName,\"Sea\"\r\n$CLRDESKTOP,\"9\"\r\n$clrselecttext,\" 4\"\r\n"
            "$ClrTitlebar,\"17\"\r\n$ClrWindow,\"junk\"\r\n");
  ThemeColors = Scrambled();
  LoadTheme();
  // Starting from the defaults covers the roles that the file leaves out; just the four it names
  // are replaced.
  std::vector<int> expected = StartupDefaults;
  expected[At(&ThemeColorSet::ClrDesktop)] = 9;
  expected[At(&ThemeColorSet::ClrSelectText)] = 4;
  expected[At(&ThemeColorSet::ClrTitlebar)] = 1;  // 17 reduced to 0..15
  expected[At(&ThemeColorSet::ClrWindow)] = 0;    // no number
  EXPECT_EQ(AsList(ThemeColors), expected);
}

TEST_F(ThemeTest, TheThemeNameIsUsedExactlyAsStored) {
  // "Sea.THM" names the file Sea.THM.THM, which does not exist.
  WriteText("DATA\\CONFIG\\TARVO.CFG", "$ThemeFile,\"Sea.THM\"\r\n");
  // This file does exist and sets the desktop to 9, which is no default, so a lookup that accepted
  // the name with its extension would show up in the comparison.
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
  // LoadTheme gives these same colours when there is no theme file at all, so the entries of the
  // file are compared one by one as well.
  const std::string file = "DATA\\THEMES\\Default.THM";
  for (const ThemeRole& role : ThemeRoles) {
    EXPECT_EQ(ReadSetting(file, role.key, "absent"), std::to_string(role.startDefault)) << role.key;
  }
}

TEST_F(ShippedThemeTest, EveryThemeIsCompleteDistinctAndInTheSixteenColours) {
  const std::vector<std::string> files = ThemeFiles();
  EXPECT_GE(files.size(), 6u);
  // Equal looks or equal names collapse into one entry here, which the size comparisons after the
  // loop detect.
  std::set<std::vector<int>> looks;
  std::set<std::string> names;
  bool highContrast = false;
  for (const std::string& name : files) {
    const std::string file = "DATA\\THEMES\\" + name;
    const std::string text = ReadText(file);
    // A line end that JoinTextLines would write differently does not survive this round trip.
    EXPECT_EQ(JoinTextLines(SplitTextLines(text)), text) << name << " has CR LF line ends";
    const std::string display = ReadSetting(file, "ThemeName", "");
    EXPECT_FALSE(display.empty()) << name;
    EXPECT_FALSE(ReadSetting(file, "ThemeAuthor", "").empty()) << name;
    names.insert(display);
    if (ToLower(display).find("contrast") != std::string::npos) highContrast = true;
    std::vector<int> look;
    for (const ThemeRole& role : ThemeRoles) {
      const char* key = role.key;
      const std::string value = ReadSetting(file, key, "absent");
      // This has to stop the test, since std::stoi throws on "absent".
      ASSERT_NE(value, "absent") << name << " " << key;
      const int colour = std::stoi(value);
      // std::stoi also accepts spellings such as " 4", "07" or "12abc"; writing the number back
      // allows only the plain decimal form.
      EXPECT_EQ(std::to_string(colour), value) << name << " " << key;
      EXPECT_TRUE(colour >= 0 && colour <= 15) << name << " " << key;
      // Added in table order, so that At finds the right entry below.
      look.push_back(colour);
    }
    // Text must stand out from what it is drawn on.
    const auto colour = [&look](int ThemeColorSet::*role) { return look[At(role)]; };
    using C = ThemeColorSet;
    EXPECT_NE(colour(&C::ClrDesktop), colour(&C::ClrDesktopText)) << name << ": desktop captions";
    EXPECT_NE(colour(&C::ClrWindow), colour(&C::ClrWindowText)) << name << ": window text";
    // Button captions share the window text colour, so that colour has to differ from both
    // backgrounds.
    EXPECT_NE(colour(&C::ClrButton), colour(&C::ClrWindowText)) << name << ": button captions";
    EXPECT_NE(colour(&C::ClrTextbox), colour(&C::ClrTextboxText)) << name << ": text box text";
    EXPECT_NE(colour(&C::ClrTitlebar), colour(&C::ClrTitlebarText))
        << name << ": title bar caption";
    EXPECT_NE(colour(&C::ClrSelect), colour(&C::ClrSelectText))
        << name << ": highlighted menu item";
    // A greyed label (drawn in the shadow colour) must look unlike an active
    // one and still show on the window.
    EXPECT_NE(colour(&C::Clr3DShadow), colour(&C::ClrWindowText)) << name << ": greyed labels";
    EXPECT_NE(colour(&C::Clr3DShadow), colour(&C::ClrWindow)) << name << ": greyed labels";
    looks.insert(look);
  }
  EXPECT_EQ(looks.size(), files.size()) << "two themes look the same";
  EXPECT_EQ(names.size(), files.size()) << "two themes have the same name";
  EXPECT_TRUE(highContrast);
}

}  // namespace
