// Drawing from the front to the back. The shape painted first stays in front,
// and every later shape sets only the pixels that no shape before it set. So
// shapes painted in the reverse of their drawing order give the picture that
// drawing them in order gives, each pixel being set once, and a shape that
// drawing would cover wholly costs a look at its rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "Canvas.h"

// The rows of a shape up to 32 pixels wide: bit i of row j stands for column
// x + i of row y + j of the shape placed at (x, y).
using ShapeRows = std::array<uint32_t, 32>;

class FrontToBack {
 public:
  // Whether every pixel of the box is off the screen or set already.
  bool Hides(const PixelBox& box) const;
  // Whether every pixel of the first height rows of the shape at (x, y) is off
  // the screen or set already.
  bool Hides(int x, int y, const ShapeRows& rows, int height = 32) const;

  // Paints the first height rows of the shape at (x, y) where nothing is set
  // yet: colours[j][i] (0..15) is the colour of column x + i of row y + j.
  // The shape's pixels on the screen count as set afterwards.
  void Paint(int x, int y, const ShapeRows& rows, int height, const uint8_t (*colours)[32]);
  // The same in one colour.
  void Paint(int x, int y, const ShapeRows& rows, int height, uint8_t colour);

 private:
  static constexpr int WordsPerRow = ScreenWidth / 64;
  // What is set is kept word column by word column: the 64 columns from
  // 64 * word of every row, one after another, so that a box's rows in a
  // word lie together.
  uint64_t* Column(int word) { return set_.data() + static_cast<ptrdiff_t>(word) * ScreenHeight; }
  const uint64_t* Column(int word) const {
    return set_.data() + static_cast<ptrdiff_t>(word) * ScreenHeight;
  }
  // A row of a shape in the screen's words: the bits in the word it starts in
  // and in the one after (columns off the screen dropped).
  struct Placed {
    int word = 0;
    uint64_t low = 0, high = 0;
  };
  static Placed Place(int x, uint32_t row) {
    Placed placed;
    if (x <= -32 || x >= ScreenWidth || row == 0) return placed;
    uint64_t bits = row;
    if (x < 0) {
      bits >>= -x;
      x = 0;
    }
    // Columns from ScreenWidth on are off the screen.
    if (x > ScreenWidth - 32) bits &= (uint64_t{1} << (ScreenWidth - x)) - 1;
    placed.word = x / 64;
    const int shift = x % 64;
    placed.low = bits << shift;
    // A row that starts in the last word never reaches past it.
    placed.high = shift == 0 ? 0 : bits >> (64 - shift);
    return placed;
  }

  std::array<uint64_t, size_t{WordsPerRow} * ScreenHeight> set_{};
};
