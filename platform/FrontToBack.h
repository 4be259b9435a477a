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

// A shape made ready to be looked at and painted many times: its rows and,
// for each, where its pixels start and end and whether they are one run.
struct Shape {
  ShapeRows rows{};
  uint32_t used = 0;  // bit j: row j holds a pixel
  int left = 32;      // the leftmost column of any row; 32 for no pixels
  // Row j's first column and the column after its last, and whether its
  // pixels are one run of columns, at least MinRun wide: a run worth
  // following (bit j of runs; -1 in runAt[j], else 0).
  static constexpr int MinRun = 8;
  alignas(16) std::array<int16_t, 32> first{}, end{}, runAt{};
  uint32_t runs = 0;
  Shape() = default;
  explicit Shape(const ShapeRows& shapeRows);
};

class FrontToBack {
 public:
  FrontToBack();

  // Whether every pixel of the box is off the screen or set already.
  bool Hides(const PixelBox& box) const;
  // Whether every pixel of the first height rows of the shape at (x, y) is off
  // the screen or set already.
  bool Hides(int x, int y, const ShapeRows& rows, int height = 32) const;
  // The cheap look that settles most boxes of a crowded screen: true when
  // every pixel of the box is known to be set or off the screen. False does
  // not tell that one is unset.
  bool SurelyHides(const PixelBox& box) const;

  // Paints the first height rows of the shape at (x, y) where nothing is set
  // yet: colours[j][i] (0..15) is the colour of column x + i of row y + j.
  // The shape's pixels on the screen count as set afterwards.
  void Paint(int x, int y, const Shape& shape, int height, const uint8_t (*colours)[32]);
  void Paint(int x, int y, const ShapeRows& rows, int height, const uint8_t (*colours)[32]) {
    Paint(x, y, Shape(rows), height, colours);
  }
  // The same in one colour.
  void Paint(int x, int y, const ShapeRows& rows, int height, uint8_t colour);

 private:
  // What is set, row by row: the bits say, except within the row's run,
  // where every pixel is set and the bits mean nothing. A page painted from
  // the front in the order of its places grows each row's run leftwards, so
  // that most rows of a shape cost a look at the run, or a move of its start
  // over the fresh pixels. Before the run, the bits are 0 from the islands'
  // end on.
  static constexpr int WordsPerRow = ScreenWidth / 64;
  // The bits are kept word column by word column: the 64 columns from
  // 64 * word of every row, one after another, so that a box's rows in a
  // word lie together.
  uint64_t* Column(int word) { return set_.data() + static_cast<ptrdiff_t>(word) * ScreenHeight; }
  const uint64_t* Column(int word) const {
    return set_.data() + static_cast<ptrdiff_t>(word) * ScreenHeight;
  }
  // Row y's run [Start, End), set, and the end of the columns before its
  // start whose bits may be 1 (Islands).
  int16_t& Start(int y) { return starts_.data()[Pad + y]; }
  int16_t& End(int y) { return ends_.data()[Pad + y]; }
  int16_t& Islands(int y) { return islands_.data()[Pad + y]; }
  int16_t Start(int y) const { return starts_.data()[Pad + y]; }
  int16_t End(int y) const { return ends_.data()[Pad + y]; }
  // The set pixels of a word of row y: its bits, and its columns in the run.
  uint64_t SetIn(int word, int y) const;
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

  // Whether row y's run holds columns x1 to x2.
  bool RunHolds(int y, int x1, int x2) const { return Start(y) <= x1 && x2 < End(y); }
  // For a shape wholly within the screen's columns, the rows that the runs
  // settle: hidden by the row's run, or fast, one run that reaches the row's
  // run from before its start where nothing is set, which moves the start
  // to the shape row's first column (fresh gets the count of columns that
  // became set in each fast row). The rest go through the bits.
  struct Settled {
    uint32_t fast = 0, rest = 0;
  };
  Settled Settle(int x, int y, const Shape& shape, int16_t (&fresh)[32]);
  // Paints the fast rows that Settle finds and gives the rest; painted tells
  // whether a pixel was set.
  template <class ColourOf>
  uint32_t PaintByRuns(int x, int y, const Shape& shape, const ColourOf& colourOf, bool& painted);
  // Paints a row of a shape at x (bits as in ShapeRows, colours[i] the
  // colour of column x + i) in row y of the screen through the bits, and
  // grows the row's run by it when it is a run; true when a pixel was fresh.
  bool PaintRow(int x, int y, uint32_t bits, const uint8_t* colours);
  // Grows row y's run by columns first to last - 1, set now.
  void GrowRun(int y, int first, int last);
  // Extends row y's run over the set bits on either side of it.
  void ExtendRun(int y);
  // Sets the bits of row y's run, before the row takes another run.
  void SetRunBits(int y);
  template <class ColourOf>
  void PaintShape(int x, int y, const Shape& shape, int height, const ColourOf& colourOf);

  std::array<uint64_t, size_t{WordsPerRow} * ScreenHeight> set_{};
  // The runs by row. The pads stand for rows off the screen, where nothing
  // may be painted: their runs hold every column.
  static constexpr int Pad = 32;
  using ByRow = std::array<int16_t, Pad + ScreenHeight + Pad>;
  alignas(16) ByRow starts_{}, ends_{}, islands_{};
};
