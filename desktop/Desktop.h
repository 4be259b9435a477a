// The desktop screen and its main loop.
#pragma once

#include "Links.h"
#include "Widgets.h"

// The menu bar's buttons, left to right.
struct MenuBarLayout {
  ButtonRecord addLink, execute, about, exit;
};
MenuBarLayout LayoutMenuBar();

// Draws the desktop and polls mouse and keyboard for ever.
[[noreturn]] void RunDesktop();
// Draws every link's icon and caption over whatever is on the screen.
void DrawLinks();
// Fills the desktop from row top down with its colour and draws the links.
void RepaintDesktop(int top);
// Starts a link: saves the screen as "DESKTOP" and launches the link's
// program with its parameters, path and pause flag (trailing blanks removed).
void StartLink(const LinkRecord& link);
// Slides the menu bar in (rows 0-28) or away (rows 0-2), animated when the
// Animations setting is on.
void ShowMenuBar();
void HideMenuBar();
