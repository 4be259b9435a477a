// The head that every widget record begins with.
#pragma once

// x, y, width, height. A drawn outline runs from (x, y) to (x + width,
// y + height) inclusive; hit tests exclude the outline.
struct RectRecord {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
