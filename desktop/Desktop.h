// The desktop screen and its main loop.
#pragma once

#include "Widgets.h"

// The menu bar's buttons, left to right.
struct MenuBarLayout {
  ButtonRecord addLink, execute, about, exit;
};
MenuBarLayout LayoutMenuBar();
// A group page's bar: the desktop's "Add link", "Execute" and "About...",
// "Back" where the desktop has "Exit", and between them a title strip with
// the group's name.
struct GroupBarLayout {
  ButtonRecord addLink, execute, about, back;
  RectRecord title;
};
GroupBarLayout LayoutGroupBar();

// Draws the desktop, the page of the links of DATA\CONFIG\DESKLINK.DAT, and
// polls mouse and keyboard for ever. A group link opens the group's page,
// which works as the desktop does on the group's links under the group's bar;
// "Back", Backspace and Escape go back to the page it was opened from.
[[noreturn]] void RunDesktop();
// Slides the menu bar in (rows 0-28) or away (rows 0-2), animated when the
// Animations setting is on.
void ShowMenuBar();
void HideMenuBar();
