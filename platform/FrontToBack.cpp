#include "FrontToBack.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// The eight bits of a byte spread over the eight bytes of a word, each 0xFF
// or 0, the lowest bit in the lowest byte.
constexpr std::array<uint64_t, 256> ByteMasks = [] {
  std::array<uint64_t, 256> masks{};
  for (int b = 0; b < 256; ++b) {
    for (int i = 0; i < 8; ++i) {
      if (b & (1 << i)) masks[b] |= uint64_t{0xFF} << (8 * i);
    }
  }
  return masks;
}();

// Sets the pixels of row under the bits of fresh (bit i column i) to the
// colours of from, eight at a time: each group of eight columns that holds a
// fresh pixel is blended whole.
void Blend(uint8_t* row, uint32_t fresh, const uint8_t* from) {
  while (fresh != 0) {
    const unsigned first = static_cast<unsigned>(std::countr_zero(fresh)) / 8 * 8;
    const uint64_t mask = ByteMasks[(fresh >> first) & 0xFF];
    fresh &= ~(uint32_t{0xFF} << first);
    uint64_t now, colours;
    std::memcpy(&now, row + first, 8);
    std::memcpy(&colours, from + first, 8);
    now = (colours & mask) | (now & ~mask);
    std::memcpy(row + first, &now, 8);
  }
}

uint8_t* CanvasRow(Canvas& canvas, int y) {
  return canvas.pixels.data() + static_cast<ptrdiff_t>(y) * ScreenWidth;
}

}  // namespace

void FrontToBack::Paint(int x, int y, const ShapeRows& rows, int height, uint8_t colour) {
  uint8_t same[32][32];
  std::memset(same, colour & 15, sizeof same);
  Paint(x, y, rows, height, same);
}

void FrontToBack::Paint(int x, int y, const ShapeRows& rows, int height,
                        const uint8_t (*colours)[32]) {
  Canvas& canvas = TheCanvas();
  const int first = y < 0 ? -y : 0;
  const int last = std::min(height, ScreenHeight - y);
  bool painted = false;
  if (x >= 0 && x <= ScreenWidth - 32) {
    // The whole width on the screen: each row's 32 columns lie in one word,
    // or in two when they cross from one into the next.
    const int word = x / 64, shift = x % 64;
    uint64_t* const low = Column(word) + y;
    uint64_t* const high = shift > 32 ? Column(word + 1) + y : nullptr;
    for (int j = first; j < last; ++j) {
      const uint64_t bits = rows[j];
      uint64_t front = low[j] >> shift;
      low[j] |= bits << shift;
      if (high) {
        front |= high[j] << (64 - shift);
        high[j] |= bits >> (64 - shift);
      }
      const auto fresh = static_cast<uint32_t>(bits & ~front);
      if (fresh == 0) continue;
      Blend(CanvasRow(canvas, y + j) + x, fresh, colours[j]);
      painted = true;
    }
  } else {
    for (int j = first; j < last; ++j) {
      const Placed placed = Place(x, rows[j]);
      uint64_t* const set[2] = {Column(placed.word) + y + j,
                                placed.high != 0 ? Column(placed.word + 1) + y + j : nullptr};
      uint8_t* const pixels = CanvasRow(canvas, y + j) + static_cast<ptrdiff_t>(placed.word) * 64;
      // The word after is looked at only when the row reaches into it.
      for (int half = 0; half < (placed.high != 0 ? 2 : 1); ++half) {
        const uint64_t bits = half == 0 ? placed.low : placed.high;
        uint64_t fresh = bits & ~*set[half];
        *set[half] |= bits;
        while (fresh != 0) {
          const int bit = std::countr_zero(fresh);
          fresh &= fresh - 1;
          const int column = placed.word * 64 + half * 64 + bit;
          pixels[half * 64 + bit] = colours[j][column - x];
          painted = true;
        }
      }
    }
  }
  if (painted) ++canvas.generation;
}

bool FrontToBack::Hides(int x, int y, const ShapeRows& rows, int height) const {
  const int first = y < 0 ? -y : 0;
  const int last = std::min(height, ScreenHeight - y);
  for (int j = first; j < last; ++j) {
    const Placed placed = Place(x, rows[j]);
    if ((placed.low & ~Column(placed.word)[y + j]) != 0) return false;
    if (placed.high != 0 && (placed.high & ~Column(placed.word + 1)[y + j]) != 0) return false;
  }
  return true;
}

bool FrontToBack::Hides(const PixelBox& box) const {
  const int x1 = std::max(box.x1, 0), x2 = std::min(box.x2, ScreenWidth - 1);
  const int y1 = std::max(box.y1, 0), y2 = std::min(box.y2, ScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return true;
  const int w1 = x1 / 64, w2 = x2 / 64;
  for (int w = w1; w <= w2; ++w) {
    // The bits of the box's columns in this word, looked at in all its rows.
    uint64_t wanted = ~uint64_t{0};
    if (w == w1) wanted &= ~uint64_t{0} << (x1 % 64);
    if (w == w2) wanted &= ~uint64_t{0} >> (63 - x2 % 64);
    const uint64_t* const column = Column(w) + y1;
    const int rows = y2 - y1 + 1;
    // Four rows at a time, each into its own sum, then the rest.
    uint64_t missing[4] = {0, 0, 0, 0};
    int i = 0;
    for (; i + 4 <= rows; i += 4) {
      for (int k = 0; k < 4; ++k) missing[k] |= ~column[i + k];
    }
    for (; i < rows; ++i) missing[0] |= ~column[i];
    if (((missing[0] | missing[1] | missing[2] | missing[3]) & wanted) != 0) return false;
  }
  return true;
}
