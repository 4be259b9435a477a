// The pop-up menu of a desktop link and moving a link.
#pragma once

#include <cstddef>
#include <cstdint>

#include "LinkPage.h"

// Opens the menu of link index of page at the point (x, y): "Open/run",
// "Customize..", "Move", "Remove". Returns when it is closed and its command
// done.
void LinkMenu(LinkPage& page, size_t index, int16_t x, int16_t y);
// Drags link index of page with the mouse or the arrow keys until a click or
// Enter drops it (page saved) or Escape leaves it where it was.
void MoveLink(LinkPage& page, size_t index);
