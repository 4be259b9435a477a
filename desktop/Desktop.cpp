// The desktop: a page of links on the desktop colour under a menu bar of four
// buttons, and the loop that turns clicks and keys into commands.
//
// Settings are read at the moment they are needed, never kept, so a change
// made in the configuration accessory shows at the next use. The loop polls
// without waiting; the backend hands the processor back while nothing happens.
#include "Desktop.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "Canvas.h"
#include "DesktopRules.h"
#include "Devices.h"
#include "Dialogs.h"
#include "DroppedLink.h"
#include "FileLink.h"
#include "Images.h"
#include "Input.h"
#include "LinkEditor.h"
#include "LinkFields.h"
#include "LinkMenu.h"
#include "LinkPage.h"
#include "LinkStart.h"
#include "Modal.h"
#include "Screens.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "ShellDialogs.h"
#include "Theme.h"
#include "Widgets.h"

namespace {

bool Animated() {
  return SettingOn(Setting::Animations);
}

// The selection frame: a raised button face around the icon, the icon on it.
void DrawSelectionFrame(ImageRecord& icon) {
  MouseHide();
  ButtonRecord frame;
  frame.x = static_cast<int16_t>(icon.x - 3);
  frame.y = static_cast<int16_t>(icon.y - 3);
  frame.width = 38;
  frame.height = 38;
  frame.caption.Set("");
  DrawButton(frame);
  DrawImage(icon);
  MouseShow();
}

void EraseSelectionFrame(ImageRecord& icon) {
  MouseHide();
  FillBox(icon.x - 3, icon.y - 3, icon.x + 35, icon.y + 35, ThemeColors.ClrDesktop);
  DrawImage(icon);
  MouseShow();
}

ButtonRecord MenuButton(int x, const char* caption) {
  ButtonRecord button;
  SetButton(button, x, 2, 92, 22, caption);
  return button;
}

// The menu bar's buttons with the key each stands for, in polling order.
struct MenuCommand {
  ButtonRecord button;
  const char* key;
};
std::array<MenuCommand, 4> MenuCommands() {
  const MenuBarLayout bar = LayoutMenuBar();
  return {{{bar.addLink, "l"}, {bar.execute, "x"}, {bar.about, "a"}, {bar.exit, "e"}}};
}

}  // namespace

MenuBarLayout LayoutMenuBar() {
  return {MenuButton(3, "Add &link"), MenuButton(102, "E&xecute"), MenuButton(446, "&About..."),
          MenuButton(545, "&Exit")};
}

namespace {

// The menu bar's lower edge: the shadow line at y and the dark line under it.
void DrawBarEdge(int y) {
  DrawLine(0, y, ScreenWidth - 1, y, ThemeColors.Clr3DShadow);
  DrawLine(0, y + 1, ScreenWidth - 1, y + 1, FixedColors::EdgeDark);
}

// The menu bar's slide: frame(y) for y from first to last in steps of step
// (either sign), with a pause of 0.01 seconds after every fourth frame.
template <typename Frame>
void SlideMenuBar(int first, int last, int step, Frame frame) {
  int frames = 0;
  for (int y = first; step > 0 ? y <= last : y >= last; y += step) {
    frame(y);
    if (++frames % 4 == 0) Pause(0.01f);
  }
}

}  // namespace

void ShowMenuBar() {
  MouseHide();
  if (Animated()) {
    SlideMenuBar(0, 26, 2, [](int y) {
      FillBox(0, 0, ScreenWidth - 1, y, ThemeColors.ClrWindow);
      DrawBarEdge(y + 1);
    });
  } else {
    FillBox(0, 0, ScreenWidth - 1, 26, ThemeColors.ClrWindow);
    DrawBarEdge(27);
  }
  MouseShow();
  for (MenuCommand& command : MenuCommands()) DrawButton(command.button);
}

void HideMenuBar() {
  MouseHide();
  if (Animated()) {
    FillBox(0, 0, ScreenWidth - 1, 28, ThemeColors.ClrWindow);
    SlideMenuBar(25, 1, -2, [](int y) {
      DrawBarEdge(y);
      FillBox(0, y + 2, ScreenWidth - 1, y + 3, ThemeColors.ClrDesktop);
    });
  } else {
    FillBox(0, 3, ScreenWidth - 1, 28, ThemeColors.ClrDesktop);
    DrawLine(0, 0, ScreenWidth - 1, 0, ThemeColors.ClrWindow);
    DrawBarEdge(1);
  }
  MouseShow();
}

namespace {

// The desktop while it runs: its page of links, the menu bar's controls, and
// what each kind of input does.
struct DesktopRun {
  LinkPage& page;
  std::array<MenuCommand, 4> menu = MenuCommands();
  std::vector<KeyedControl> menuControls;

  // Draws the desktop with its links and the menu bar, and waits for the
  // buttons to be up.
  void Open() {
    for (MenuCommand& command : menu) {
      menuControls.push_back(OnButton(command.button, command.key));
    }
    page.Load();
    page.Repaint(2);
    ShowMenuBar();
    MouseShow();
    WaitNoButton();
    DiscardKeys();
  }

  void ClearSelection() {
    if (page.selected != -1) EraseSelectionFrame(page.selectedIcon);
    page.selected = -1;
  }

  // Opens the "Add desktop link" editor on a new link; the desktop is
  // reloaded when it was added and restored when not.
  void AddLink(const LinkRecord& added) {
    if (page.Full()) {
      MessageBox("The desktop is full",
                 "The desktop holds 32,767 links, the most\rit can hold. Remove a link "
                 "before\radding another.",
                 MessageKind::Information);
      return;
    }
    page.links.push_back(added);
    HideMenuBar();
    SaveScreen("DESKTOP");
    if (EditLink(page, page.links.size() - 1, LinkEditorMode::Add)) {
      page.selected = -1;
      page.Load();
      page.Repaint(29);
    } else {
      page.links.pop_back();
      RestoreScreen("DESKTOP");
    }
    ShowMenuBar();
  }

  // A press below the top 33 rows, tested against the icons: a link's menu or
  // the link started. False when no link was hit.
  bool PressOnLink() {
    const MouseState mouse = ReadMouse();
    if (mouse.y <= 32 || !mouse.AnyButton()) return false;
    const int mx = mouse.x, my = mouse.y;
    const int hit = HitLink(page.links, mx, my);
    if (hit < 0) return false;
    HideMenuBar();
    if ((mouse.right && !mouse.left) || SettingOn(Setting::LinkMenuOnLeftClick)) {
      ClearSelection();
      LinkMenu(page, static_cast<size_t>(hit), static_cast<int16_t>(mx), static_cast<int16_t>(my));
    } else {
      StartLink(page, page.links[static_cast<size_t>(hit)]);
    }
    ShowMenuBar();
    return true;
  }

  // A file dropped on the window becomes a link where it fell, if the user
  // confirms it in the editor. False when none was dropped.
  bool TakeDrop() {
    DroppedFile drop;
    if (!PopDrop(drop)) return false;
    HideMenuBar();
    const std::optional<FileLinkFields> fields = LinkFieldsOffering(drop.path);
    ShowMenuBar();
    if (fields) AddLink(LinkForFields(*fields, drop.path, drop.x, drop.y));
    return true;
  }

  // A new link at the default place; the editor saves it or not.
  void AddDefaultLink() {
    LinkRecord added{};
    SetField(added.Description, "Unnamed link");
    SetField(added.Program, "");
    SetField(added.Path, "");
    SetField(added.Parameters, "");
    SetField(added.Image, "PROGRAM");
    added.PauseAfter = 0;
    added.X = NewLinkPlace.x;
    added.Y = NewLinkPlace.y;
    AddLink(added);
  }

  // Tab or Shift+Tab: the frame moves to the next or previous link.
  void StepSelectionFrame(bool backwards) {
    if (page.selected > -1) EraseSelectionFrame(page.selectedIcon);
    page.selected = StepSelection(page.selected, static_cast<int>(page.links.size()), backwards);
    const LinkRecord& link = page.links[static_cast<size_t>(page.selected)];
    if (std::all_of(std::begin(link.Image), std::end(link.Image), [](char c) { return c == 0; })) {
      page.selected = -1;
    } else {
      page.selectedIcon = IconOf(link);
      DrawSelectionFrame(page.selectedIcon);
    }
  }

  // Enter opens the selected link's menu at its icon; Space only drops the
  // selection.
  void ChooseSelected(bool openMenu) {
    EraseSelectionFrame(page.selectedIcon);
    const size_t index = static_cast<size_t>(page.selected);
    page.selected = -1;
    if (openMenu && index < page.links.size()) {
      const LinkRecord& link = page.links[index];
      HideMenuBar();
      LinkMenu(page, index, static_cast<int16_t>(link.X + 15), static_cast<int16_t>(link.Y + 15));
      ShowMenuBar();
    }
  }

  // What a key (or a menu button's key) does.
  void Act(const std::string& key) {
    if (key == "l") {
      AddDefaultLink();
    } else if (key == "x") {
      HideMenuBar();
      RunCommand();
      ShowMenuBar();
    } else if (key == "a") {
      HideMenuBar();
      SaveScreen("DESKTOP");
      ShowAbout();
      RestoreScreen("DESKTOP");
      ShowMenuBar();
    } else if (key == "e" || key == Keys::Escape) {
      HideMenuBar();
      AskExit();
      ShowMenuBar();
    } else if (key == Keys::Tab || key == Keys::ShiftTab) {
      StepSelectionFrame(key == Keys::ShiftTab);
    } else if ((key == Keys::Enter || key == Keys::Space) && page.selected > -1) {
      ChooseSelected(key == Keys::Enter);
    }
  }
};

}  // namespace

void RunDesktop() {
  LinkPage desktop;
  DesktopRun run{desktop};
  run.Open();
  for (;;) {
    const std::string key = PollControls(run.menuControls);
    if (run.PressOnLink()) continue;
    if (key.empty() && run.TakeDrop()) continue;
    if (!key.empty()) run.Act(key);
  }
}
