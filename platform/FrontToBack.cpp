#include "FrontToBack.h"

#include <algorithm>

bool FrontToBack::Hides(int x, int y, const ShapeRows& rows, int height) const {
  const int first = y < 0 ? -y : 0;
  const int last = std::min(height, ScreenHeight - y);
  for (int j = first; j < last; ++j) {
    const Placed placed = Place(x, rows[j]);
    const uint64_t* const set = set_.data() + (y + j) * WordsPerRow + placed.word;
    if ((placed.low & ~set[0]) != 0) return false;
    if (placed.high != 0 && (placed.high & ~set[1]) != 0) return false;
  }
  return true;
}

bool FrontToBack::Hides(const PixelBox& box) const {
  const int x1 = std::max(box.x1, 0), x2 = std::min(box.x2, ScreenWidth - 1);
  const int y1 = std::max(box.y1, 0), y2 = std::min(box.y2, ScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return true;
  const int w1 = x1 / 64, w2 = x2 / 64;
  // The bits of the box's columns in its first and last word.
  const uint64_t firstBits = ~uint64_t{0} << (x1 % 64);
  const uint64_t lastBits = ~uint64_t{0} >> (63 - x2 % 64);
  for (int y = y1; y <= y2; ++y) {
    const uint64_t* const set = set_.data() + y * WordsPerRow;
    for (int w = w1; w <= w2; ++w) {
      uint64_t wanted = ~uint64_t{0};
      if (w == w1) wanted &= firstBits;
      if (w == w2) wanted &= lastBits;
      if ((set[w] & wanted) != wanted) return false;
    }
  }
  return true;
}
