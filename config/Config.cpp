// The configuration hub: three picture buttons, one for each settings page.
// Each page draws over the hub and is removed by restoring the hub's pixels
// saved as CONF, so the hub never redraws itself.
#include "Config.h"

#include <optional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "ConfigPages.h"
#include "HiddenPointer.h"
#include "Launch.h"
#include "Modal.h"
#include "Screens.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "Text.h"
#include "Theme.h"

namespace {

struct HubEntry {
  const char* icon;
  const char* title;
  const char* line1;
  const char* line2;
  int16_t markEnd;  // the hot-key line runs from button x + 59 to button x + markEnd
  const char* key;  // the key the picture button stands for
  bool (*page)();   // true when the page changed how the desktop looks
};

const HubEntry Entries[3] = {
    {"THEMES", "Theme selector", "Change the colors of the user interface. Tarvo comes",
     "with a collection of themes for you to choose from.", 66, "t", ThemeSelector},
    {"UNKNOWN", "File associations", "Enable or disable file associations, and define which",
     "programs should open different file types.", 64, "f",
     [] {
       FileAssociationEditor();
       return false;
     }},
    {"MISCOPT", "Other settings", "Tweak various aspects of Tarvo, like how the desktop",
     "acts and if certain things require confirmation.", 66, "o", OtherSettings},
};

void DrawHub(HubLayout& l, const std::vector<KeyedControl>& controls) {
  DrawWindow(l.window);
  DrawControls(controls);
  for (ImageRecord& icon : l.icons) DrawImage(icon);
  const int colour = ThemeColors.ClrWindowText;
  for (int i = 0; i < 3; ++i) {
    const int x = l.pictures[i].x + 60, y = l.pictures[i].y;
    DrawText(Entries[i].title, x, y, colour, Font::Heading);
    DrawText(Entries[i].line1, x, y + 15, colour, Font::Normal);
    DrawText(Entries[i].line2, x, y + 29, colour, Font::Normal);
  }
  HiddenPointer hidden;
  for (int i = 0; i < 3; ++i) {
    const int x = l.pictures[i].x, y = l.pictures[i].y + 11;
    DrawLine(x + 59, y, x + Entries[i].markEnd, y, colour);
  }
}

// Runs a page over the hub and gives the hub's pixels back afterwards; what
// the page returned.
bool RunPage(bool (*page)()) {
  SaveScreen("CONF");
  const bool changed = page();
  RestoreScreen("CONF");
  return changed;
}

}  // namespace

HubLayout LayoutHub() {
  HubLayout l;
  const int wx = static_cast<int>(RoundHalfEven((640 - 410) / 2.0)),
            wy = static_cast<int>(RoundHalfEven((480 - 245) / 2.0));
  SetRect(l.window, wx, wy, 410, 245);
  l.window.caption.Set("Configuration");
  for (int i = 0; i < 3; ++i) {
    ButtonRecord& picture = l.pictures[i];
    SetRect(picture, wx + 14, wy + 36 + 60 * i, 46, 46);
    picture.noFace = true;
    SetRect(l.icons[i], picture.x + 7, picture.y + 7, -1, -1);
    l.icons[i].name.Set(Entries[i].icon);
  }
  SetButton(l.close, wx + 305, wy + 210, 92, 22, "&Close");
  return l;
}

bool ConfigurationHub() {
  HubLayout l = LayoutHub();
  const std::vector<KeyedControl> controls = {
      OnButton(l.pictures[0], Entries[0].key), OnButton(l.pictures[1], Entries[1].key),
      OnButton(l.pictures[2], Entries[2].key), OnButton(l.close)};
  DrawHub(l, controls);
  bool changed = false;
  RunModal(controls, [&changed](const std::string& key) -> std::optional<int> {
    if (key == "c" || key == Keys::Escape) return 0;
    for (const HubEntry& entry : Entries) {
      if (key == entry.key && RunPage(entry.page)) changed = true;
    }
    return std::nullopt;
  });
  return changed;
}
