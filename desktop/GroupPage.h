// What a page of links does with its group links besides opening them (the
// page loop in Desktop.cpp opens them): the group's name and icon changed,
// the group removed (asked first, kept recoverable), the messages of a group
// whose file is missing or unreadable and of a move that could not be done.
#pragma once

#include <cstddef>
#include <string>

#include "GroupMove.h"
#include "Groups.h"
#include "LinkPage.h"
#include "Widgets.h"

// The "Customize group" dialog: the group's name and its icon.
struct GroupEditorLayout {
  WindowRecord window;
  LabelRecord nameLabel;  // "Name:"
  TextBoxRecord nameBox;
  ButtonRecord previous, next;  // "<" and ">" beside the icon well
  RectRecord well;
  ImageRecord icon;
  ButtonRecord save, cancel;
};
GroupEditorLayout LayoutGroupEditor();

// Edits the name and icon of group link index of page over the page (saved as
// "DESKTOP" and restored when cancelled, the page redrawn when saved).
// Enter, "s" or "Save" saves; Escape, "c" or "Cancel" cancels; "n" or a click
// edits the name; the arrows or "<" and ">" step the icon. True when saved.
bool CustomizeGroup(LinkPage& page, size_t index);

// Makes link index of page (a link being added) a new group's link at its
// place, named caption ("New group" when it is empty or "Unnamed link"), with
// the icon image ("" for FOLDER), and saves the page. False, with a message,
// when the group's folder cannot be made.
bool MakeGroupOf(LinkPage& page, size_t index, const std::string& caption,
                 const std::string& image);

// Removes group link index of page after asking, with the number of links
// the group holds: the link goes to the page that keeps removed groups, with
// the group's folder and everything in it untouched. The page is redrawn.
// True when removed.
bool RemoveGroup(LinkPage& page, size_t index);

// Says that the group named name shows empty because its file is missing or
// cannot be read (state), and that nothing was changed.
void ShowGroupTrouble(const std::string& name, PageState state);

// Says why a link could not be moved to the page named target (why: the file
// and the reason of a failed write).
void ShowMoveTrouble(MoveResult result, const std::string& target, const std::string& why = "");
