// The desktop screen and its main loop.
#pragma once

#include "Widgets.h"

// The menu bar's buttons, left to right.
struct MenuBarLayout {
  ButtonRecord addLink, execute, about, exit;
};
MenuBarLayout LayoutMenuBar();

// Draws the desktop, the page of the links of DATA\CONFIG\DESKLINK.DAT, and
// polls mouse and keyboard for ever.
[[noreturn]] void RunDesktop();
// Slides the menu bar in (rows 0-28) or away (rows 0-2), animated when the
// Animations setting is on.
void ShowMenuBar();
void HideMenuBar();
