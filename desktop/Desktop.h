// The desktop screen and its main loop.
#pragma once

// Draws the desktop and polls mouse and keyboard for ever.
[[noreturn]] void RunDesktop();
// Draws every link's icon and caption over whatever is on the screen.
void DrawLinks();
// Slides the menu bar in (rows 0-28) or away (rows 0-2), animated when the
// Animations setting is on.
void ShowMenuBar();
void HideMenuBar();
