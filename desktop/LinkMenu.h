// The pop-up menu of a desktop link and moving a link.
#pragma once

#include <cstddef>

#include "LinkPage.h"

// What the page is to do when the menu has closed.
enum class LinkMenuOutcome {
  Done,       // nothing more: the command is done
  OpenGroup,  // "Open/run" of a group link: the page opens the group
};
// Opens the menu of link index of page at the point (x, y): "Open/run",
// "Customize..", "Move", "Remove". Returns when it is closed and its command
// done. Customize and Remove of a group link change the group's name and
// icon, and remove the group asking first (GroupPage.h). With today's habits
// the menu has a fifth item, "Move to group..." (GroupPicker.h).
LinkMenuOutcome LinkMenu(LinkPage& page, size_t index, int x, int y);
// Drags link index of page with the mouse or the arrow keys until a click or
// Enter drops it (page saved) or Escape leaves it where it was.
void MoveLink(LinkPage& page, size_t index);
