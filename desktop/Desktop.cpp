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
#include <optional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "DesktopRules.h"
#include "Devices.h"
#include "Dialogs.h"
#include "DosPrograms.h"
#include "DroppedLink.h"
#include "FileLink.h"
#include "GroupPage.h"
#include "Groups.h"
#include "IconDrag.h"
#include "Images.h"
#include "Input.h"
#include "LinkEditor.h"
#include "LinkFields.h"
#include "LinkMenu.h"
#include "LinkPage.h"
#include "LinkStart.h"
#include "Modal.h"
#include "OwnedFiles.h"
#include "PageBar.h"
#include "Screen.h"
#include "Screens.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "ShellDialogs.h"
#include "Text.h"
#include "Theme.h"
#include "Widgets.h"

namespace {

// The way an arrow key points; nothing for another key.
std::optional<ArrowWay> ArrowWayOf(const std::string& key) {
  if (key == Keys::Up) return ArrowWay::Up;
  if (key == Keys::Down) return ArrowWay::Down;
  if (key == Keys::Left) return ArrowWay::Left;
  if (key == Keys::Right) return ArrowWay::Right;
  return std::nullopt;
}

// The selection frame: a raised button face around the icon, the icon on it.
void DrawSelectionFrame(ImageRecord& icon) {
  MouseHide();
  ButtonRecord frame;
  frame.x = icon.x - 3;
  frame.y = icon.y - 3;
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

}  // namespace

namespace {

void RunGroupPage(const std::string& id, const std::string& name);

// A page of links while it runs: the page, its bar's controls, and what each
// kind of input does. The desktop runs for ever; a group page until the user
// goes back.
struct PageRun {
  LinkPage& page;
  PageBar bar;
  // False for a group whose file cannot be read or whose id names no folder:
  // nothing is added to it, so that nothing is written over what could not
  // be read, or anywhere else.
  bool writable = true;
  ControlList<BarCommand> menuControls;
  bool back = false;

  // Draws the page with its links and the bar, and waits for the buttons to
  // be up.
  void Open() {
    // Escape leaves the page as its last button does; a group page's
    // Backspace too.
    for (MenuCommand& command : bar.commands) {
      Control<BarCommand> control = ButtonControl(command.button, command.command);
      if (command.command == BarCommand::Exit || command.command == BarCommand::Back) {
        control.Cancel();
      }
      if (command.command == BarCommand::Back) control.Key(Keys::Backspace);
      menuControls.Add(control);
    }
    page.Repaint(2);
    ShowBar(bar);
    MouseShow();
    WaitNoButton();
    DiscardKeys();
  }

  void ClearSelection() {
    if (page.selected != -1) EraseSelectionFrame(page.selectedIcon);
    page.selected = -1;
  }

  // Reads the page's links again (a command or a group page may have changed
  // its file) and draws them.
  void Reload(int top) {
    page.selected = -1;
    if (bar.Group()) {
      page.links = writable ? ReadPage(PageIdOf(page)).links : LinkTable(1);
    } else {
      page.Load();
    }
    page.Repaint(top);
  }

  // Opens the "Add desktop link" editor on a new link; the page is reloaded
  // when it was added and restored when not.
  void AddLink(const LinkRecord& added) {
    if (!writable) {
      HideMenuBar();
      ShowGroupTrouble(bar.title, PageState::Unreadable);
      ShowBar(bar);
      return;
    }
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
      Reload(29);
    } else {
      page.links.pop_back();
      RestoreScreen("DESKTOP");
    }
    ShowBar(bar);
  }

  // Opens group link index and, when the user comes back, shows the page
  // again as its file now holds it (a link may have moved to or from it).
  void OpenGroup(size_t index) {
    const LinkRecord link = page.links[index];
    RunGroupPage(GroupIdOf(link), FieldText(link.Description));
    Reload(2);
  }

  // A group link opens its page; any other link starts.
  void Start(size_t index) {
    if (IsGroup(page.links[index])) {
      OpenGroup(index);
    } else {
      StartLink(page, page.links[index]);
    }
  }

  // A press below the top 33 rows, tested against the icons (with today's
  // habits also the captions): a link's menu or the link started, or with
  // today's habits a left press that moves on drags the link. False when no
  // link was hit.
  bool PressOnLink() {
    const MouseState mouse = ReadMouse();
    if (mouse.y <= 32 || !mouse.AnyButton()) return false;
    const int mx = mouse.x, my = mouse.y;
    const bool habits = SettingOn(Setting::TodaysHabits);
    const int hit = habits ? page.HitWithCaptions(mx, my) : HitLink(page.links, mx, my);
    if (hit < 0) return false;
    if (habits && !(mouse.right && !mouse.left) && DraggedFrom(static_cast<size_t>(hit), mx, my)) {
      return true;
    }
    HideMenuBar();
    if ((mouse.right && !mouse.left) || SettingOn(Setting::LinkMenuOnLeftClick)) {
      ClearSelection();
      if (LinkMenu(page, static_cast<size_t>(hit), mx, my) == LinkMenuOutcome::OpenGroup) {
        OpenGroup(static_cast<size_t>(hit));
      }
    } else {
      Start(static_cast<size_t>(hit));
    }
    ShowBar(bar);
    return true;
  }

  // Follows a left press on link index at (mx, my) until it is released:
  // moved more than a few pixels, it drags the link; else it was a click.
  // True when it dragged.
  bool DraggedFrom(size_t index, int mx, int my) {
    for (;;) {
      const MouseState now = ReadMouse();
      if (!now.left) return false;
      if (IsDrag(now.x - mx, now.y - my)) {
        DragLink(index, mx, my);
        return true;
      }
    }
  }

  // Carries link index with the pointer, grabbed at (mx, my), until the
  // button is released, and puts it there (kept on the screen and below the
  // menu bar) and saves the page as Move does; Escape leaves it where it was.
  void DragLink(size_t index, int mx, int my) {
    ClearSelection();
    HideMenuBar();
    LinkRecord& link = page.links[index];
    const int ox = mx - link.X, oy = my - link.Y;
    IconDrag drag(link.X, link.Y);
    bool cancelled = false;
    for (;;) {
      const MouseState now = ReadMouse();
      const LinkPlace place = DroppedPlace(now.x, now.y, ox, oy);
      if (place.x != drag.X() || place.y != drag.Y()) drag.MoveTo(place.x, place.y);
      if (!now.left) break;
      if (LowerKey(PollKey()) == Keys::Escape) {
        cancelled = true;
        WaitNoButton();
        break;
      }
      WaitRetrace();
    }
    if (!cancelled && (drag.X() != link.X || drag.Y() != link.Y)) {
      link.X = static_cast<int16_t>(drag.X());
      link.Y = static_cast<int16_t>(drag.Y());
      page.Save();
    }
    page.Repaint(2);
    ShowBar(bar);
  }

  // An arrow key with today's habits: the frame moves to the nearest link that
  // way.
  void MoveSelection(ArrowWay way) {
    const int target = ArrowTarget(page.links, page.selected, way);
    if (target < 0 || target == page.selected) return;
    if (page.selected > -1) EraseSelectionFrame(page.selectedIcon);
    page.selected = target;
    page.selectedIcon = IconOf(page.links[static_cast<size_t>(target)]);
    DrawSelectionFrame(page.selectedIcon);
  }

  // A file dropped on the window becomes a link where it fell, if the user
  // confirms it in the editor. False when none was dropped.
  bool TakeDrop() {
    DroppedFile drop;
    if (!PopDrop(drop)) return false;
    HideMenuBar();
    const std::optional<FileLinkFields> fields = LinkFieldsOffering(drop.path);
    ShowBar(bar);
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
      if (LinkMenu(page, index, link.X + 15, link.Y + 15) == LinkMenuOutcome::OpenGroup) {
        OpenGroup(index);
      }
      ShowBar(bar);
    }
  }

  // What a bar button (or its key) does.
  void Do(BarCommand command) {
    switch (command) {
      case BarCommand::AddLink:
        AddDefaultLink();
        break;
      case BarCommand::Execute:
        HideMenuBar();
        RunCommand();
        ShowBar(bar);
        break;
      case BarCommand::About:
        HideMenuBar();
        SaveScreen("DESKTOP");
        ShowAbout();
        RestoreScreen("DESKTOP");
        ShowBar(bar);
        break;
      case BarCommand::Back:
        back = true;
        break;
      case BarCommand::Exit:
        HideMenuBar();
        AskExit();
        ShowBar(bar);
        break;
    }
  }

  // What a key no bar button took does.
  void Act(const std::string& key) {
    if (key == Keys::Tab || key == Keys::ShiftTab) {
      StepSelectionFrame(key == Keys::ShiftTab);
    } else if (const std::optional<ArrowWay> way = ArrowWayOf(key);
               way && SettingOn(Setting::TodaysHabits)) {
      MoveSelection(*way);
    } else if ((key == Keys::Enter || key == Keys::Space) && page.selected > -1) {
      ChooseSelected(key == Keys::Enter);
    }
  }

  // Polls until the user goes back.
  void Run() {
    while (!back) {
      // A file of the shell's that could not be read is said over the page.
      ShowFileNotices();
      const ModalPass pass = PollControlSet(menuControls);
      if (PressOnLink()) continue;
      if (pass.control) {
        Do(menuControls.ActionAt(*pass.control));
      } else if (!pass.key.empty()) {
        Act(pass.key);
      } else {
        TakeDrop();
      }
    }
  }
};

// Runs the page of group id named name until the user goes back.
void RunGroupPage(const std::string& id, const std::string& name) {
  const bool valid = ValidGroupId(id);
  LinkPage group(valid ? PageLinkFile(id) : std::string());
  Page read;
  if (valid) {
    read = ReadPage(id);
    // What a killed write left beside the group's file.
    if (read.state == PageState::Read) RemoveStaleTemporaries(GroupFolder(id));
  } else {
    read.state = PageState::Missing;
  }
  group.links = read.links;
  PageRun run{group, GroupBar(name)};
  run.writable = valid && read.state != PageState::Unreadable;
  run.Open();
  if (read.state != PageState::Read) {
    HideMenuBar();
    // What the shell says of any file it cannot read comes first.
    ShowFileNotices();
    ShowGroupTrouble(name, read.state);
    ShowBar(run.bar);
  }
  run.Run();
  HideMenuBar();
}

}  // namespace

void RunDesktop() {
  LinkPage desktop;
  desktop.Load();
  PageRun run{desktop, DesktopBar()};
  run.Open();
  // What the outer loop found of the last DOS program's settings.
  ShowDosReport();
  // An accessory that started a program comes back where it was left, and
  // gives the page back with its bar as one started from the page does.
  if (const std::optional<std::string> resumed = TakeResumedAccessory()) {
    HideMenuBar();
    SaveScreen("DESKTOP");
    PageBackdrop backdrop(desktop);
    RunAccessory(*resumed, "", &backdrop);
    ShowBar(run.bar);
  }
  for (;;) run.Run();
}
