// Theme files: loaded at start-up and by the theme selector; every theme
// colour is a colour number.
#include "FuzzTree.h"
#include "Settings.h"
#include "Theme.h"

namespace {

bool AllColours(const ThemeColorSet& c) {
  for (const ThemeRole& role : ThemeRoles) {
    if (c.*role.colour < 0 || c.*role.colour > 15) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeFuzzTree();
  static bool chosen = (WriteSetting("DATA\\CONFIG\\TARVO.CFG", "ThemeFile", "Fuzz"), true);
  (void)chosen;
  WriteTreeFile("DATA/THEMES/Fuzz.THM", InputText(data, size));
  LoadTheme();
  Require(AllColours(ThemeColors), "start-up colours are colour numbers");
  LoadThemeFile("Fuzz");
  Require(AllColours(ThemeColors), "selector colours are colour numbers");
  return 0;
}
