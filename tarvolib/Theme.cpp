#include "Theme.h"

#include "Dos.h"
#include "Paths.h"
#include "ProcessState.h"
#include "Settings.h"
#include "SettingsTable.h"

ThemeColorSet ThemeColors;

int16_t ThemeNumber(const std::string& text) {
  return static_cast<int16_t>(RoundHalfEven(NumericValue(text)) & 15);
}

namespace {

struct ColourKey {
  const char* key;
  const char* startFallback;    // when the start-up finds no entry
  const char* previewFallback;  // when the theme selector's loader finds none
  int16_t ThemeColorSet::*colour;
};
// The order in which both loaders read the keys.
constexpr ColourKey ColourKeys[] = {
    {"ClrDesktop", "3", "3", &ThemeColorSet::ClrDesktop},
    {"ClrDesktopText", "0", "0", &ThemeColorSet::ClrDesktopText},
    {"ClrWindow", "7", "7", &ThemeColorSet::ClrWindow},
    {"ClrButton", "7", "7", &ThemeColorSet::ClrButton},
    {"ClrTextbox", "15", "15", &ThemeColorSet::ClrTextbox},
    {"ClrTextboxText", "0", "0", &ThemeColorSet::ClrTextboxText},
    {"ClrWindowText", "0", "0", &ThemeColorSet::ClrWindowText},
    {"ClrTitlebar", "0", "1", &ThemeColorSet::ClrTitlebar},
    {"ClrTitlebarText", "15", "15", &ThemeColorSet::ClrTitlebarText},
    {"Clr3DLight", "7", "7", &ThemeColorSet::Clr3DLight},
    {"Clr3DShadow", "8", "8", &ThemeColorSet::Clr3DShadow},
    {"ClrSelect", "1", "1", &ThemeColorSet::ClrSelect},
    {"ClrSelectText", "15", "1", &ThemeColorSet::ClrSelectText},
};

}  // namespace

std::string LoadedThemeName;
std::string LoadedThemeAuthor;

namespace {
const StateReset themeReset([] {
  ThemeColors = ThemeColorSet{};
  LoadedThemeName.clear();
  LoadedThemeAuthor.clear();
});
}  // namespace

void LoadTheme() {
  const std::string file = std::string(Paths::ThemesDir) + ReadSetting(Setting::ThemeFile) + ".THM";
  for (const ColourKey& k : ColourKeys)
    ThemeColors.*k.colour = ThemeNumber(ReadSetting(file, k.key, k.startFallback));
}

void LoadThemeFile(const std::string& name) {
  std::string file = name;
  if (file.size() < 4 || ToUpper(file.substr(file.size() - 4)) != ".THM") file += ".THM";
  file = Paths::ThemesDir + file;
  LoadedThemeName = ReadSetting(file, "ThemeName", "Untitled theme");
  LoadedThemeAuthor = ReadSetting(file, "ThemeAuthor", "Unknown author");
  for (const ColourKey& k : ColourKeys)
    ThemeColors.*k.colour = ThemeNumber(ReadSetting(file, k.key, k.previewFallback));
}
