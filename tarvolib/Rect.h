// The head that every widget record begins with.
#pragma once

#include <cstdint>

// x, y, width, height. A drawn outline runs from (x, y) to (x + width,
// y + height) inclusive; hit tests exclude the outline.
struct RectRecord {
  int16_t x = 0;
  int16_t y = 0;
  int16_t width = 0;
  int16_t height = 0;
};
