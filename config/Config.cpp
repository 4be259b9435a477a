// The configuration hub: three picture buttons, one for each settings page,
// and with today's habits a fourth for the drives.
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
  const char* title;  // "&" marks its hot key
  const char* line1;
  const char* line2;
  int markEnd;     // the hot-key line runs from the title's x - 1 to its x + markEnd
  bool (*page)();  // true when the page changed how the desktop looks
};

const HubEntry Entries[HubPageCount] = {
    {"THEMES", "&Theme selector", "Change the colors of the user interface. Tarvo comes",
     "with a collection of themes for you to choose from.", 6, ThemeSelector},
    {"UNKNOWN", "&File associations", "Enable or disable file associations, and define which",
     "programs should open different file types.", 4,
     [] {
       FileAssociationEditor();
       return false;
     }},
    {"MISCOPT", "&Other settings", "Tweak various aspects of Tarvo, like how the desktop",
     "acts and if certain things require confirmation.", 6, OtherSettings},
    {"DISK", "&Drives", "Map drive letters to folders of this computer, so that",
     "links and DOS programs reach them by a short path.", 6,
     [] {
       DrivesPage();
       return false;
     }},
};

// A page's picture button (its title names it), or Close.
enum class HubAction : int { Close = -1 };

void DrawHub(HubLayout& l, const ControlSet& controls) {
  DrawWindow(l.window);
  controls.Draw();
  for (int i = 0; i < l.pages; ++i) DrawImage(l.icons[i]);
  const int colour = ThemeColors.ClrWindowText;
  for (int i = 0; i < l.pages; ++i) {
    const LabelRecord& title = l.titles[i];
    DrawText(Entries[i].line1, title.x, title.y + 15, colour, Font::Normal);
    DrawText(Entries[i].line2, title.x, title.y + 29, colour, Font::Normal);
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
  l.pages = SettingOn(Setting::TodaysHabits) ? HubPageCount : 3;
  const int extra = 60 * (l.pages - 3);
  SetRect(l.window, wx, wy, 410, 245 + extra);
  l.window.caption.Set("Configuration");
  for (int i = 0; i < l.pages; ++i) {
    ButtonRecord& picture = l.pictures[i];
    SetRect(picture, wx + 14, wy + 36 + 60 * i, 46, 46);
    picture.noFace = true;
    SetRect(l.icons[i], picture.x + 7, picture.y + 7, -1, -1);
    l.icons[i].name.Set(Entries[i].icon);
    SetLabel(l.titles[i], picture.x + 60, picture.y, Entries[i].title);
    l.titles[i].mark = LabelRecord::MarkLine{-1, Entries[i].markEnd, 11};
  }
  SetButton(l.close, wx + 305, wy + 210 + extra, 92, 22, "&Close");
  return l;
}

bool ConfigurationHub() {
  HubLayout l = LayoutHub();
  ControlList<HubAction> controls;
  for (int i = 0; i < l.pages; ++i) {
    controls.Add(ButtonControl(l.pictures[i], static_cast<HubAction>(i)).Labelled(l.titles[i]));
  }
  controls.Add(ButtonControl(l.close, HubAction::Close).Cancel());
  DrawHub(l, controls);
  bool changed = false;
  RunModal(controls, [&changed](const ModalEvent<HubAction>& event) -> std::optional<int> {
    if (!event.action) return std::nullopt;
    if (*event.action == HubAction::Close) return 0;
    if (RunPage(Entries[static_cast<int>(*event.action)].page)) changed = true;
    return std::nullopt;
  });
  return changed;
}
