// The desktop: the links on the desktop colour under a menu bar of four
// buttons, and the loop that turns clicks and keys into commands.
//
// Settings are read at the moment they are needed, never kept, so a change
// made in the configuration accessory shows at the next use. The loop polls
// without waiting; the backend hands the processor back while nothing happens.
#include "Desktop.h"

#include <array>
#include <string>
#include <vector>

#include "Canvas.h"
#include "DesktopRules.h"
#include "Devices.h"
#include "Dialogs.h"
#include "Dos.h"
#include "DosPrograms.h"
#include "DroppedLink.h"
#include "FileLink.h"
#include "Images.h"
#include "Input.h"
#include "Launch.h"
#include "LinkEditor.h"
#include "LinkFields.h"
#include "LinkMenu.h"
#include "Links.h"
#include "Modal.h"
#include "Screens.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "ShellDialogs.h"
#include "Text.h"
#include "Theme.h"
#include "Widgets.h"

namespace {

bool Animated() {
  return SettingOn(Setting::Animations);
}

template <size_t N>
bool AllZero(const char (&field)[N]) {
  for (char c : field) {
    if (c != '\0') return false;
  }
  return true;
}

ImageRecord IconOf(const LinkRecord& link) {
  ImageRecord icon;
  icon.x = link.X;
  icon.y = link.Y;
  icon.name = FixedText<8>(std::string(link.Image, sizeof link.Image));
  return icon;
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
  DrawButton(frame, 0);
  DrawImage(icon);
  MouseShow();
}

void EraseSelectionFrame(ImageRecord& icon) {
  MouseHide();
  FillBox(icon.x - 3, icon.y - 3, icon.x + 35, icon.y + 35, ThemeColors.ClrDesktop);
  DrawImage(icon);
  MouseShow();
}

ButtonRecord MenuButton(int x, const char* caption, int hotKey) {
  ButtonRecord button;
  SetButton(button, x, 2, 92, 22, caption, hotKey);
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
  return {MenuButton(3, "Add link", 5), MenuButton(102, "Execute", 2),
          MenuButton(446, "About...", 1), MenuButton(545, "Exit", 1)};
}

void StartLink(const LinkRecord& link) {
  std::string program = FieldText(link.Program);
  std::string parameters = FieldText(link.Parameters);
  std::string path = FieldText(link.Path);
  int16_t pause = link.PauseAfter;
  SaveScreen("DESKTOP");
  LaunchProgram(program, parameters, path, pause);
}

void RepaintDesktop(int top) {
  MouseHide();
  FillBox(0, top, ScreenWidth - 1, ScreenHeight - 1, ThemeColors.ClrDesktop);
  DrawLinks();
  MouseShow();
}

void DrawLinks() {
  const LinkRecord& first = LinkTable.front();
  if (FieldText(first.Image).empty() || AllZero(first.Description)) return;
  // Read once for the whole desktop rather than per link.
  IconBatch icons;
  SettingsBatch settings;
  const bool descriptions = SettingOn(Setting::ShowLinkDescriptions);
  const bool targets = SettingOn(Setting::ShowLinkTargetFiles);
  for (const LinkRecord& link : LinkTable) {
    ImageRecord icon = IconOf(link);
    DrawImage(icon);
    if (!descriptions) continue;
    const std::string caption = FieldText(link.Description);
    if (targets) {
      DrawText(caption, link.X + 38, link.Y + 4, ThemeColors.ClrDesktopText, Font::Heading);
      const std::string target = IsBuiltIn(link) ? "Built-in" : ToLower(FieldText(link.Program));
      DrawText(target, link.X + 38, link.Y + 18, ThemeColors.ClrDesktopText, Font::Normal);
    } else {
      const int x = CentredCaptionX(link.X, TextWidth(caption, Font::Normal));
      DrawText(caption, x, link.Y + 38, ThemeColors.ClrDesktopText, Font::Normal);
    }
  }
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
  for (MenuCommand& command : MenuCommands()) DrawButton(command.button, 0);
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

// The desktop while it runs: the menu bar's controls and the link selected
// with Tab (-1 none), and what each kind of input does.
struct DesktopRun {
  std::array<MenuCommand, 4> menu = MenuCommands();
  std::vector<Control> menuControls;
  int selected = -1;
  ImageRecord selectedIcon;

  // Draws the desktop with its links and the menu bar, and waits for the
  // buttons to be up.
  void Open() {
    for (MenuCommand& command : menu) {
      menuControls.push_back(OnButton(command.button, command.key));
    }
    MouseHide();
    FillBox(0, 2, ScreenWidth - 1, ScreenHeight - 1, ThemeColors.ClrDesktop);
    LoadLinks();
    DrawLinks();
    MouseShow();
    ShowMenuBar();
    MouseShow();
    WaitNoButton();
    DiscardKeys();
  }

  void ClearSelection() {
    if (selected != -1) EraseSelectionFrame(selectedIcon);
    selected = -1;
  }

  // Opens the "Add desktop link" editor on a new link; the desktop is
  // reloaded when it was added and restored when not.
  void AddLink(const LinkRecord& added) {
    if (LinkTableFull()) {
      MessageBox("The desktop is full",
                 "The desktop holds 32,767 links, the most\rit can hold. Remove a link "
                 "before\radding another.",
                 MessageKind::Information);
      return;
    }
    LinkTable.push_back(added);
    HideMenuBar();
    SaveScreen("DESKTOP");
    if (EditLink(LinkTable.size() - 1, -1)) {
      selected = -1;
      LoadLinks();
      RepaintDesktop(29);
    } else {
      LinkTable.pop_back();
      RestoreScreen("DESKTOP");
    }
    ShowMenuBar();
  }

  // A press below the top 33 rows, tested against the icons: a link's menu or
  // the link started. False when no link was hit.
  bool PressOnLink() {
    if (MouseY() <= 32 || MouseButtons() == 0) return false;
    const int buttons = MouseButtons();
    const int mx = MouseX();
    const int my = MouseY();
    const int hit = HitLink(LinkTable, mx, my);
    if (hit < 0) return false;
    HideMenuBar();
    if (buttons == -2 || SettingOn(Setting::LinkMenuOnLeftClick)) {
      ClearSelection();
      LinkMenu(static_cast<size_t>(hit), static_cast<int16_t>(mx), static_cast<int16_t>(my));
    } else {
      StartLink(LinkTable[static_cast<size_t>(hit)]);
    }
    ShowMenuBar();
    return true;
  }

  // A file dropped on the window becomes a link where it fell, if the user
  // confirms it in the editor. False when none was dropped.
  bool TakeDrop() {
    DroppedFile drop;
    if (!PopDrop(drop)) return false;
    std::string error;
    if (const std::optional<LinkRecord> link = DroppedLink(drop.path, drop.x, drop.y, error)) {
      AddLink(*link);
    } else {
      HideMenuBar();
      ShowUnlinkableFile(error);
      ShowMenuBar();
    }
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
    added.X = 25;
    added.Y = 53;
    AddLink(added);
  }

  // Tab or Shift+Tab: the frame moves to the next or previous link.
  void StepSelectionFrame(bool backwards) {
    if (selected > -1) EraseSelectionFrame(selectedIcon);
    selected = StepSelection(selected, static_cast<int>(LinkTable.size()), backwards);
    const LinkRecord& link = LinkTable[static_cast<size_t>(selected)];
    if (AllZero(link.Image)) {
      selected = -1;
    } else {
      selectedIcon = IconOf(link);
      DrawSelectionFrame(selectedIcon);
    }
  }

  // Enter opens the selected link's menu at its icon; Space only drops the
  // selection.
  void ChooseSelected(bool openMenu) {
    EraseSelectionFrame(selectedIcon);
    if (openMenu && static_cast<size_t>(selected) < LinkTable.size()) {
      const LinkRecord& link = LinkTable[static_cast<size_t>(selected)];
      HideMenuBar();
      LinkMenu(static_cast<size_t>(selected), static_cast<int16_t>(link.X + 15),
               static_cast<int16_t>(link.Y + 15));
      ShowMenuBar();
    }
    selected = -1;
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
    } else if ((key == Keys::Enter || key == Keys::Space) && selected > -1) {
      ChooseSelected(key == Keys::Enter);
    }
  }
};

}  // namespace

void RunDesktop() {
  DesktopRun run;
  run.Open();
  // What the outer loop found of the last DOS program's settings.
  ShowDosReport();
  for (;;) {
    const std::string key = PollControls(run.menuControls);
    if (run.PressOnLink()) continue;
    if (key.empty() && run.TakeDrop()) continue;
    if (!key.empty()) run.Act(key);
  }
}
