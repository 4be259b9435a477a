#include "Theme.h"

#include "Settings.h"

ThemeColorSet ThemeColors;

int16_t ThemeNumber(const std::string& text) {
  return static_cast<int16_t>(RoundHalfEven(NumericValue(text)) & 15);
}

void LoadTheme() {
  struct ColourKey {
    const char* key;
    const char* fallback;
    int16_t ThemeColorSet::*colour;
  };
  // The order in which the start-up reads the keys.
  static const ColourKey keys[] = {
      {"ClrDesktop", "3", &ThemeColorSet::ClrDesktop},
      {"ClrDesktopText", "0", &ThemeColorSet::ClrDesktopText},
      {"ClrWindow", "7", &ThemeColorSet::ClrWindow},
      {"ClrButton", "7", &ThemeColorSet::ClrButton},
      {"ClrTextbox", "15", &ThemeColorSet::ClrTextbox},
      {"ClrTextboxText", "0", &ThemeColorSet::ClrTextboxText},
      {"ClrWindowText", "0", &ThemeColorSet::ClrWindowText},
      {"ClrTitlebar", "0", &ThemeColorSet::ClrTitlebar},
      {"ClrTitlebarText", "15", &ThemeColorSet::ClrTitlebarText},
      {"Clr3DLight", "7", &ThemeColorSet::Clr3DLight},
      {"Clr3DShadow", "8", &ThemeColorSet::Clr3DShadow},
      {"ClrSelect", "1", &ThemeColorSet::ClrSelect},
      {"ClrSelectText", "15", &ThemeColorSet::ClrSelectText},
  };
  const std::string name = ReadSetting("DATA\\CONFIG\\TARVO.CFG", "ThemeFile", "Default");
  const std::string file = "DATA\\THEMES\\" + name + ".THM";
  for (const ColourKey& k : keys)
    ThemeColors.*k.colour = ThemeNumber(ReadSetting(file, k.key, k.fallback));
}
