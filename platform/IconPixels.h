// The pixels of a 32x32 icon as the shell holds them.
#pragma once

#include <array>

// An icon's 1024 pixels, row by row from the top: a colour number 0..15 or,
// when negative, transparent. Read from an icon file, a pixel keeps the value
// of its 16-bit field, so that drawing treats it as that field says.
using IconPixels = std::array<int, 1024>;
