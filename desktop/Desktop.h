// The desktop screen and its main loop.
#pragma once

#include "PageBar.h"

// Draws the desktop, the page of the links of DATA\CONFIG\DESKLINK.DAT, and
// polls mouse and keyboard for ever. A group link opens the group's page,
// which works as the desktop does on the group's links under the group's bar;
// "Back", Backspace and Escape go back to the page it was opened from.
[[noreturn]] void RunDesktop();
