/*
 * Lets the user pick a page from an indented list and moves a link there. MoveToGroup asks
 * PageTree for the pages, hands them to PickPage and gives the id of the picked entry to
 * MoveLinkToPage. PickPage knows nothing of links: it returns an index into the entries it was
 * given, so that list must stay unchanged until the index has been used.
 */
#include "GroupPicker.h"

#include <string>

#include "Control.h"
#include "GroupMove.h"
#include "GroupPage.h"
#include "Input.h"
#include "LinkFields.h"
#include "Modal.h"
#include "Screens.h"
#include "Strings.h"
#include "Text.h"
#include "Theme.h"

namespace {

constexpr int WindowX = 180, WindowY = 92;
constexpr int ListX = WindowX + 12, ListY = WindowY + 50, ListWidth = 236;
constexpr int RowHeight = 15;
// 12 rows of 15 and an edge of 2 above and below make 184.
constexpr int ListHeight = GroupPickerRows * RowHeight + 4;
// How far each level of groups is indented.
constexpr int Indent = 12;

enum class PickerAction { List, Move, Cancel };

}  // namespace

GroupPickerLayout LayoutGroupPicker() {
  GroupPickerLayout l;
  SetRect(l.window, WindowX, WindowY, 280, 296);
  l.window.caption.Set("Move to group");
  SetLabel(l.listLabel, ListX, WindowY + 34, "Move the link &to:");
  LayoutListWell(l.well, {&l.up, &l.down, &l.track}, ListX, ListY, ListWidth, ListHeight);
  l.firstRow = GroupPickerRowRect(0);
  SetButton(l.move, WindowX + 39, WindowY + 258, 92, 22, "&Move");
  SetButton(l.cancel, WindowX + 149, WindowY + 258, 92, 22, "&Cancel");
  return l;
}

RectRecord GroupPickerRowRect(int row) {
  RectRecord r;
  // Rows start 15 apart but are 14 high, which leaves a line between them: row 0 starts at y 144
  // and row 11 at 309.
  SetRect(r, ListX + 2, ListY + 2 + row * RowHeight, ListWidth - 4, RowHeight - 1);
  return r;
}

std::optional<size_t> PickPage(const std::vector<PageEntry>& entries, size_t selected) {
  if (entries.empty()) return std::nullopt;
  SaveScreen("GROUPS");
  GroupPickerLayout l = LayoutGroupPicker();
  ListCursor cursor;
  cursor.scroll.rows = GroupPickerRows;
  cursor.rules.page = GroupPickerRows - 1;
  cursor.rules.doubleClick = true;
  cursor.rules.typeAhead = true;
  cursor.rules.wheelRows = 3;
  cursor.find = [&entries](const std::string& typed, size_t from) -> std::optional<size_t> {
    for (size_t n = 0; n < entries.size(); ++n) {
      // Tries each entry once, from the given one on and round the end: with 5 entries and from 3
      // the order is 3, 4, 0, 1, 2.
      const size_t i = (from + n) % entries.size();
      if (ToLower(entries[i].name).rfind(ToLower(typed), 0) == 0) return i;
    }
    return std::nullopt;
  };
  cursor.Reset(static_cast<int64_t>(entries.size()), static_cast<int64_t>(selected));
  ListBox list(
      cursor, l.well, l.firstRow, RowHeight,
      [&entries](const RectRecord& row, size_t index, int ink) {
        const PageEntry& entry = entries[index];
        DrawText(entry.name, row.x + 3 + entry.depth * Indent, row.y + 1, ink, Font::Normal);
      },
      ScrollBarRecords{&l.up, &l.down, &l.track});
  ControlList<PickerAction> controls = {
      ListBoxControl(list, PickerAction::List).Labelled(l.listLabel).InFocusOrder(),
      ButtonControl(l.move, PickerAction::Move).Default().InFocusOrder(),
      ButtonControl(l.cancel, PickerAction::Cancel).Cancel().InFocusOrder()};
  DrawWindow(l.window);
  controls.Draw();
  const std::optional<size_t> picked = RunModal(
      controls, [&](const ModalEvent<PickerAction>& e) -> std::optional<std::optional<size_t>> {
        if (!e.action) return std::nullopt;
        const int64_t at = cursor.scroll.selected;
        // The list reports more than opened rows, so its action counts as a pick only with the
        // trigger RowOpened.
        const bool open = *e.action == PickerAction::Move ||
                          (*e.action == PickerAction::List && e.trigger == Trigger::RowOpened);
        if (open && at >= 0) return std::optional<size_t>(static_cast<size_t>(at));
        // This is an outer value holding an empty inner one: it ends the screen with nothing
        // picked, whereas std::nullopt keeps it running.
        if (*e.action == PickerAction::Cancel) return std::optional<size_t>();
        return std::nullopt;
      });
  RestoreScreen("GROUPS");
  return picked;
}

bool MoveToGroup(LinkPage& page, size_t index) {
  const std::string here = PageIdOf(page);
  // For a link that is no group the id is "", which excludes nothing.
  const std::vector<PageEntry> entries = PageTree(GroupIdOf(page.links[index]));
  // The list starts on the first page that is not this one.
  size_t first = 0;
  while (first < entries.size() && entries[first].id == here) ++first;
  // On the desktop the list starts at entry 1, its first group; in a group it starts at entry 0,
  // the desktop. With the desktop as the only entry, first reaches 1, past the end, and 0 is used.
  const std::optional<size_t> picked = PickPage(entries, first < entries.size() ? first : 0);
  if (!picked || entries[*picked].id == here) return false;
  const PageEntry& target = entries[*picked];
  std::string why;
  const MoveResult result =
      MoveLinkToPage(here, page.links, index, target.id, MovePlace::Free, &why);
  if (result != MoveResult::Moved) {
    ShowMoveTrouble(result, target.name, why);
    return false;
  }
  page.selected = -1;
  page.Repaint(2);
  return true;
}
