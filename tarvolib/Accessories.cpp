/*
 * Finds and runs accessories through a table installed at run time, and hands the desktop back
 * after a run. RunAccessory passes the result of an entry's run to GiveBackDesktop, which repaints
 * or restores the screen, so "DESKTOP" must have been saved beforehand. A marker file under the
 * install path carries an id across a hand-off: ResumeAfterHandOff writes it and
 * TakeResumedAccessory uses it up.
 */
#include "Accessories.h"

#include "Canvas.h"
#include "Dos.h"
#include "HiddenPointer.h"
#include "Paths.h"
#include "ProcessState.h"
#include "Screens.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "Theme.h"

namespace {

// The table the program entry installed; a fresh process has none.
std::span<const AccessoryEntry> installed;
const StateReset installedReset([] { installed = {}; });

// The desktop drawn afresh in the theme ThemeFile names.
void RepaintDesktop(Backdrop* backdrop) {
  // Loaded first, because the fill below takes its colour from ThemeColors.
  LoadThemeFile(ReadSetting(Setting::ThemeFile));
  {
    HiddenPointer hidden;
    FillBox(0, 0, ScreenWidth - 1, ScreenHeight - 1, ThemeColors.ClrDesktop);
  }
  if (backdrop) backdrop->DrawLinks();
}

}  // namespace

void InstallAccessories(std::span<const AccessoryEntry> table) {
  installed = table;
}

const AccessoryEntry* NamedAccessory(const std::string& path) {
  for (const AccessoryEntry& entry : installed) {
    // The id may be followed by more text, so an id that begins another must come later in the
    // table: "\rCALC2" also matches "CALC".
    if (path.find(BuiltInMarker + std::string(entry.id)) != std::string::npos) return &entry;
  }
  return nullptr;
}

void RunAccessory(std::string_view id, const std::string& document, Backdrop* backdrop) {
  bool desktopChanged = false;
  for (const AccessoryEntry& entry : installed) {
    if (entry.id == id && entry.run) {
      desktopChanged = entry.run(AccessoryRun{document, backdrop});
      break;
    }
  }
  GiveBackDesktop(desktopChanged, backdrop);
}

void GiveBackDesktop(bool desktopChanged, Backdrop* backdrop) {
  if (desktopChanged) {
    RepaintDesktop(backdrop);
  } else {
    RestoreScreen("DESKTOP");
  }
  MouseShow();
}

void ResumeAfterHandOff(std::string_view id) {
  const std::string marker = InstallPath() + Paths::ResumeMarker;
  if (id.empty()) {
    DeleteFile(marker);
  } else {
    WriteFile(marker, std::string(id) + "\r\n");
  }
}

std::optional<std::string> TakeResumedAccessory() {
  const std::string marker = InstallPath() + Paths::ResumeMarker;
  const std::optional<std::string> text = ReadFile(marker);
  if (!text) return std::nullopt;
  // Deleted before the text is examined, so an empty marker is used up too.
  DeleteFile(marker);
  const std::vector<std::string> lines = SplitTextLines(*text);
  if (lines.empty() || lines[0].empty()) return std::nullopt;
  return lines[0];
}
