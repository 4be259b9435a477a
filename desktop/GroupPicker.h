// "Move to group...": the screen that lists the desktop and its groups (each
// group under the one that holds it, indented), and the move of a link to the
// page picked there, with its icon and settings.
//
// Keys: the arrows, Page Up/Down, Home and End move the selection, letters
// type ahead (Ctrl with a letter is a hot key then); Enter, "Move" or a double
// click on a row moves; Escape or "Cancel" cancels.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "Groups.h"
#include "LinkPage.h"
#include "ListBox.h"
#include "Widgets.h"

// The rows the list shows at once.
constexpr int GroupPickerRows = 12;

struct GroupPickerLayout {
  WindowRecord window;  // "Move to group"
  LabelRecord listLabel;
  TextBoxRecord well;  // the sunken area of the rows
  RectRecord firstRow;
  ButtonRecord up, down;  // the scroll bar's arrows and its track
  RectRecord track;
  ButtonRecord move, cancel;
};
GroupPickerLayout LayoutGroupPicker();
// Row row (0..GroupPickerRows-1) of the list: the rectangle it fills.
RectRecord GroupPickerRowRect(int row);

// Runs the screen over what is drawn (saved and restored around it) on the
// entries, entry selected first: the entry picked, or nothing when cancelled.
std::optional<size_t> PickPage(const std::vector<PageEntry>& entries, size_t selected);

// Offers the pages that link index of page can go to (not the groups it is
// or holds) and moves it to the one picked, on that page's first free place;
// says why when it cannot. The page is redrawn when the link went. True when
// it moved.
bool MoveToGroup(LinkPage& page, size_t index);
