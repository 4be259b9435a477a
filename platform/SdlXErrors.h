// Guards the process against two ways in which Xlib would end it badly while
// the window is open or closing (see SdlXErrors.cpp). Call before the window
// library opens its connections to the X server; later calls do nothing.
// Without Xlib (no X at all) it does nothing.
#pragma once

void GuardXErrors();
