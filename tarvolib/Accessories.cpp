/*
 * Finds and runs accessories through a table installed at run time, then brings the desktop back.
 * RunAccessory passes the run's answer to GiveBackDesktop, which repaints or restores.
 */
#include "Accessories.h"

#include "Canvas.h"
#include "HiddenPointer.h"
#include "ProcessState.h"
#include "Screens.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "Theme.h"

namespace {

// What the program entry installed; a fresh process has none.
struct Installed {
  std::span<const AccessoryEntry> table;
  void (*drawLinks)() = nullptr;
};
Installed installed;
const StateReset installedReset([] { installed = Installed{}; });

// The desktop drawn afresh in the theme ThemeFile names.
void RepaintDesktop() {
  // The theme is loaded first because the fill below takes its colour from ThemeColors.
  LoadThemeFile(ReadSetting(Setting::ThemeFile));
  {
    HiddenPointer hidden;
    FillBox(0, 0, ScreenWidth - 1, ScreenHeight - 1, ThemeColors.ClrDesktop);
  }
  DrawDesktopLinks();
}

}  // namespace

void InstallAccessories(std::span<const AccessoryEntry> table, void (*drawLinks)()) {
  // Only a view of the table is kept, so the entries must outlive their use here.
  installed = Installed{table, drawLinks};
}

const AccessoryEntry* NamedAccessory(const std::string& path) {
  for (const AccessoryEntry& entry : installed.table) {
    // The first match wins, and an id also matches as the start of a longer one: "CALC" would
    // match "\rCALC2", so a longer id has to stand earlier in the table.
    if (path.find(BuiltInMarker + std::string(entry.id)) != std::string::npos) return &entry;
  }
  return nullptr;
}

void RunAccessory(std::string_view id, const std::string& document) {
  bool desktopChanged = false;
  for (const AccessoryEntry& entry : installed.table) {
    // An entry without a run leaves desktopChanged false, so the saved screen is restored.
    if (entry.id == id && entry.run) {
      desktopChanged = entry.run(document);
      break;
    }
  }
  GiveBackDesktop(desktopChanged);
}

void GiveBackDesktop(bool desktopChanged) {
  if (desktopChanged) {
    RepaintDesktop();
  } else {
    RestoreScreen("DESKTOP");
  }
  MouseShow();
}

void DrawDesktopLinks() {
  if (installed.drawLinks) installed.drawLinks();
}
