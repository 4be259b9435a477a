// The pop-up menu of a desktop link and moving a link.
//
// The menu remembers two pictures of its rectangle: the desktop underneath
// (pasted back when it closes) and the finished menu without a highlight
// (pasted before every change of the highlight). Nothing else is redrawn while
// it is open.
//
// Its loop is its own, not the modal-screen helper's: the highlight follows
// the pointer while no button is down, and a press outside the menu closes
// it, where the helper's controls act only on a click that is pressed and
// released on them. Moving a link is a drag, not a screen of controls.
#include "LinkMenu.h"

#include <algorithm>
#include <string>

#include "Canvas.h"
#include "Dialogs.h"
#include "GroupPage.h"
#include "GroupPicker.h"
#include "Groups.h"
#include "IconDrag.h"
#include "Input.h"
#include "Launch.h"
#include "LinkEditor.h"
#include "LinkFields.h"
#include "LinkPage.h"
#include "LinkStart.h"
#include "MenuLayout.h"
#include "Screen.h"
#include "Screens.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "Text.h"
#include "Theme.h"
#include "Widgets.h"

namespace {

// The opening animation pauses after this many steps, so that it takes a few
// clock ticks whatever the machine's speed.
constexpr int StepsPerPause = 25;

void DrawItem(const MenuPlace& place, const MenuItem& item, int colour) {
  DrawText(item.text, place.left + 6, place.top + item.textY, colour, Font::Heading);
  DrawLine(place.left + item.lineX1, place.top + item.lineY, place.left + item.lineX2,
           place.top + item.lineY, colour);
}

void PasteHidden(const MenuPlace& place, const ImageBuffer& image) {
  MouseHide();
  PasteRect(place.left, place.top, image);
  MouseShow();
}

void DrawOpening(const MenuPlace& place) {
  int steps = 0;
  for (const OutlineBox& box : GrowingOutline(place)) {
    DrawBox(box.x1, box.y1, box.x2, box.y2, ThemeColors.ClrWindow);
    if (++steps % StepsPerPause == 0) Pause(0.01f);
  }
}

void DrawPanel(const MenuPlace& place) {
  ButtonRecord panel;
  SetRect(panel, place.left, place.top, place.shape.width, place.shape.height);
  DrawButton(panel);
  MouseHide();
  FillBox(place.left + 2, place.top + 2, place.left + place.shape.width - 2,
          place.top + place.shape.height - 2, ThemeColors.ClrWindow);
  for (int k = 0; k < place.shape.items; ++k) {
    DrawItem(place, MenuItems[k], ThemeColors.ClrWindowText);
  }
  MouseShow();
}

void DrawHighlight(const MenuPlace& place, const ImageBuffer& menu, int highlight) {
  PasteHidden(place, menu);
  if (highlight == 0) return;
  const MenuItem& item = MenuItems[highlight - 1];
  MouseHide();
  FillBox(place.left + BandLeft, place.top + item.bandTop, place.left + BandRightOf(place.shape),
          place.top + item.bandBottom, ThemeColors.ClrSelect);
  DrawItem(place, item, ThemeColors.ClrSelectText);
  MouseShow();
}

void CustomizeLink(LinkPage& page, size_t index) {
  WaitNoButton();
  if (IsBuiltIn(page.links[index])) {
    MessageBox("This link cannot be customized",
               "This link points to a built-in program and\rcannot be customized.",
               MessageKind::Information);
    return;
  }
  SaveScreen("DESKTOP");
  if (EditLink(page, index, LinkEditorMode::Customize)) {
    page.Repaint(29);
  } else {
    RestoreScreen("DESKTOP");
  }
}

void StartMove(LinkPage& page, size_t index) {
  // The pointer starts on the icon's centre.
  const LinkRecord& link = page.links[index];
  MovePointer(link.X + 16, link.Y + 16);
  MouseShow();
  MoveLink(page, index);
  page.Repaint(2);
}

void RemoveLink(LinkPage& page, size_t index, const MenuPlace& place, const ImageBuffer& under) {
  if (IsBuiltIn(page.links[index])) {
    PasteHidden(place, under);
    MessageBox("This link cannot be removed",
               "This link points to a built-in program and\rcannot be removed.",
               MessageKind::Information);
    return;
  }
  bool answer = true;
  if (SettingOn(Setting::ConfirmLinkDelete)) {
    PasteHidden(place, under);
    answer = MessageBox("Remove desktop link",
                        "This will permanently delete this\rdesktop link. Are you sure?",
                        MessageKind::Question);
  }
  if (!answer) return;
  SetField(page.links[index].Description, "");
  page.Save();
  page.Load();
  page.Repaint(2);
  WaitNoButton();
}

}  // namespace

LinkMenuOutcome LinkMenu(LinkPage& page, size_t index, int x, int y) {
  const bool groups = SettingOn(Setting::TodaysHabits);
  const MenuPlace place = PlaceMenu(x, y, groups ? GroupsMenu : ClassicMenu);
  const int width = place.shape.width, height = place.shape.height;
  const RectRecord area{place.left, place.top, width, height};

  MouseHide();
  const ImageBuffer under =
      CaptureRect(place.left, place.top, place.left + width, place.top + height);
  if (SettingOn(Setting::Animations)) DrawOpening(place);
  MouseShow();
  DrawPanel(place);

  MouseHide();
  const ImageBuffer menu =
      CaptureRect(place.left, place.top, place.left + width, place.top + height);
  MouseShow();
  int highlight = 0;

  // A change of the highlight repaints the menu and then, as on opening, waits
  // for the buttons to be released, so that a press held while the pointer
  // travels onto an item never chooses it.
  bool redraw = true;
  for (;;) {
    if (redraw) {
      DrawHighlight(place, menu, highlight);
      WaitNoButton();
      redraw = false;
    }
    std::string key = LowerKey(PollKey());
    if (key == Keys::Escape) {
      PasteHidden(place, under);
      return LinkMenuOutcome::Done;
    }
    const MouseState mouse = ReadMouse();
    const int hovered = MenuItemAt(place, mouse.x, mouse.y);
    if (hovered != 0 && hovered != highlight) {
      highlight = hovered;
      redraw = true;
      continue;
    }
    if (!mouse.Inside(area) && highlight != 0) {
      highlight = 0;
      redraw = true;
      continue;
    }
    if (!mouse.LeftAlone() && key.empty()) continue;

    if (mouse.Inside(area) || !key.empty()) {
      if (mouse.AnyButton() && highlight != 0) key = std::string(1, MenuItems[highlight - 1].key);
      const bool group = IsGroup(page.links[index]);
      if (key == "o") {
        PasteHidden(place, under);
        if (group) return LinkMenuOutcome::OpenGroup;
        StartLink(page, page.links[index]);
        return LinkMenuOutcome::Done;
      }
      if (key == "c") {
        PasteHidden(place, under);
        if (group) {
          CustomizeGroup(page, index);
        } else {
          CustomizeLink(page, index);
        }
        return LinkMenuOutcome::Done;
      }
      if (key == "m") {
        MouseHide();
        PasteRect(place.left, place.top, under);
        StartMove(page, index);
        return LinkMenuOutcome::Done;
      }
      if (key == "g" && groups) {
        PasteHidden(place, under);
        MoveToGroup(page, index);
        return LinkMenuOutcome::Done;
      }
      if (key == "r") {
        if (group) {
          PasteHidden(place, under);
          RemoveGroup(page, index);
        } else {
          RemoveLink(page, index, place, under);
        }
        return LinkMenuOutcome::Done;
      }
    } else if (mouse.AnyButton()) {
      PasteHidden(place, under);
      WaitNoButton();
      return LinkMenuOutcome::Done;
    } else if (highlight != 0) {
      highlight = 0;
      redraw = true;
    }
  }
}

void MoveLink(LinkPage& page, size_t index) {
  WaitNoButton();
  LinkRecord& link = page.links[index];
  IconDrag drag(link.X, link.Y);
  int lastX = 0, lastY = 0;

  for (;;) {
    const std::string key = LowerKey(PollKey());
    if (key == Keys::Escape) return;
    if (key == Keys::Enter) break;
    if (key == Keys::Left || key == Keys::Right) {
      const MouseState at = ReadMouse();
      const int nx = key == Keys::Left ? std::max(at.x - ArrowStep, DragMinX)
                                       : std::min(at.x + ArrowStep, DragMaxX);
      MovePointer(nx, at.y);
    } else if (key == Keys::Up || key == Keys::Down) {
      const MouseState at = ReadMouse();
      const int ny = key == Keys::Up ? std::max(at.y - ArrowStep, DragMinY)
                                     : std::min(at.y + ArrowStep, DragMaxY);
      MovePointer(at.x, ny);
    }
    Pause(0.01f);
    WaitRetrace();

    const MouseState mouse = ReadMouse();
    const int mx = mouse.x, my = mouse.y;
    if (mx != lastX || my != lastY) {
      lastX = mx;
      lastY = my;
      drag.MoveTo(ClampDragX(mx) - 16, ClampDragY(my) - 16);
    }
    if (mouse.AnyButton()) break;
  }

  link.X = static_cast<int16_t>(drag.X());
  link.Y = static_cast<int16_t>(drag.Y());
  page.Save();
  WaitNoButton();
}
