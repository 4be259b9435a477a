// The window backend: the canvas in an SDL2 window, scaled by a whole number
// (the largest that fits the display; TARVO_SCALE overrides), Alt+Enter for
// full screen, the pointer drawn over the picture while the mouse driver's
// visibility counter is 0, keys delivered as the BIOS delivered them.
#pragma once

#include <memory>
#include <string>

#include "Backend.h"

// Creates the window backend; on failure returns nothing and describes why.
std::unique_ptr<Backend> CreateSdlBackend(std::string& error);
