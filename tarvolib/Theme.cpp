/*
 * Reads theme files into colour sets and puts one in force. Both loaders share ReadColours and
 * differ in the defaults they pass; ReadThemeFile only returns its theme, so a caller can look at
 * it without changing ThemeColors.
 */
#include "Theme.h"

#include "Dos.h"
#include "Paths.h"
#include "ProcessState.h"
#include "Settings.h"
#include "SettingsTable.h"

ThemeColorSet ThemeColors;

int ThemeNumber(const std::string& text) {
  return static_cast<int>(RoundHalfEven(NumericValue(text)) & 15);
}

namespace {

const StateReset themeReset([] { ThemeColors = ThemeColorSet{}; });

// The colours of a theme file, each role's key read once, with the defaults
// that member of ThemeRole names.
ThemeColorSet ReadColours(const std::string& file, int ThemeRole::*fallback) {
  ThemeColorSet colours;
  for (const ThemeRole& role : ThemeRoles) {
    // The default goes in as text, so it takes the same path through ThemeNumber as an entry does;
    // an entry of "17" becomes 1.
    colours.*role.colour = ThemeNumber(ReadSetting(file, role.key, std::to_string(role.*fallback)));
  }
  return colours;
}

}  // namespace

void LoadTheme() {
  const std::string file = std::string(Paths::ThemesDir) + ReadSetting(Setting::ThemeFile) + ".THM";
  ThemeColors = ReadColours(file, &ThemeRole::startDefault);
}

ThemeFile ReadThemeFile(const std::string& name) {
  std::string file = name;
  // The length is tested first, because size() - 4 would wrap for a shorter name.
  if (file.size() < 4 || ToUpper(file.substr(file.size() - 4)) != ".THM") file += ".THM";
  file = Paths::ThemesDir + file;
  ThemeFile theme;
  theme.name = ReadSetting(file, "ThemeName", "Untitled theme");
  theme.author = ReadSetting(file, "ThemeAuthor", "Unknown author");
  theme.colours = ReadColours(file, &ThemeRole::previewDefault);
  return theme;
}

void LoadThemeFile(const std::string& name) {
  ThemeColors = ReadThemeFile(name).colours;
}
