#include "FrontToBack.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Bit j set for j below height (0..32).
uint32_t FirstRows(int height) {
  if (height <= 0) return 0;
  return height >= 32 ? ~uint32_t{0} : (uint32_t{1} << height) - 1;
}

// The bits of columns from to to - 1 within a word (0..64 each).
uint64_t Columns(int from, int to) {
  from = std::clamp(from, 0, 64);
  to = std::clamp(to, 0, 64);
  if (from >= to) return 0;
  const uint64_t below = to == 64 ? ~uint64_t{0} : (uint64_t{1} << to) - 1;
  return below & ~((uint64_t{1} << from) - 1);
}

}  // namespace

Shape::Shape(const ShapeRows& shapeRows) : rows(shapeRows) {
  uint32_t any = 0;
  for (size_t j = 0; j < 32; ++j) {
    const uint32_t bits = rows[j];
    any |= bits;
    if (bits == 0) continue;
    used |= uint32_t{1} << j;
    const int low = std::countr_zero(bits), high = 31 - std::countl_zero(bits);
    first[j] = static_cast<int16_t>(low);
    end[j] = static_cast<int16_t>(high + 1);
    if (high - low + 1 >= MinRun && bits == Columns(low, high + 1)) {
      runs |= uint32_t{1} << j;
      runAt[j] = -1;
    }
  }
  left = any == 0 ? 32 : std::countr_zero(any);
}

FrontToBack::FrontToBack() {
  for (ByRow* row : {&starts_, &islands_}) {
    std::fill(row->begin(), row->begin() + Pad, std::numeric_limits<int16_t>::min());
    std::fill(row->end() - Pad, row->end(), std::numeric_limits<int16_t>::min());
  }
  std::fill(ends_.begin(), ends_.begin() + Pad, std::numeric_limits<int16_t>::max());
  std::fill(ends_.end() - Pad, ends_.end(), std::numeric_limits<int16_t>::max());
}

uint64_t FrontToBack::SetIn(int word, int y) const {
  return Column(word)[y] | Columns(Start(y) - 64 * word, End(y) - 64 * word);
}

void FrontToBack::SetRunBits(int y) {
  for (int word = std::max<int>(Start(y), 0) / 64; word < WordsPerRow && 64 * word < End(y);
       ++word) {
    Column(word)[y] |= Columns(Start(y) - 64 * word, End(y) - 64 * word);
  }
}

bool FrontToBack::PaintRow(int x, int row, uint32_t bits, const uint8_t* colours) {
  uint8_t* const pixels = CanvasRow(TheCanvas(), row);
  int lo = ScreenWidth, hi = -1;
  if (x >= 0 && x <= ScreenWidth - 32) {
    // The row's 32 columns lie in one word, or in two when they cross from
    // one into the next; the fresh pixels are set eight columns at a time.
    const int word = x / 64, shift = x % 64;
    uint64_t front = SetIn(word, row) >> shift;
    Column(word)[row] |= uint64_t{bits} << shift;
    if (shift > 32) {
      front |= SetIn(word + 1, row) << (64 - shift);
      Column(word + 1)[row] |= uint64_t{bits} >> (64 - shift);
    }
    const auto fresh = static_cast<uint32_t>(bits & ~front);
    if (fresh == 0) return false;
    Blend(pixels + x, fresh, colours);
    lo = x + std::countr_zero(fresh);
    hi = x + 31 - std::countl_zero(fresh);
  } else {
    // Across an edge of the screen: only its columns on the screen.
    const Placed placed = Place(x, bits);
    // The word after is looked at only when the row reaches into it.
    for (int half = 0; half < (placed.high != 0 ? 2 : 1); ++half) {
      const int word = placed.word + half;
      const uint64_t placedBits = half == 0 ? placed.low : placed.high;
      uint64_t unset = placedBits & ~SetIn(word, row);
      Column(word)[row] |= placedBits;
      if (unset == 0) continue;
      lo = std::min(lo, 64 * word + std::countr_zero(unset));
      hi = 64 * word + 63 - std::countl_zero(unset);
      for (; unset != 0; unset &= unset - 1) {
        const int column = 64 * word + std::countr_zero(unset);
        pixels[column] = colours[column - x];
      }
    }
  }
  if (hi < 0) return false;
  const int first = std::countr_zero(bits), last = 31 - std::countl_zero(bits);
  if (last - first + 1 >= Shape::MinRun && bits == Columns(first, last + 1)) {
    GrowRun(row, std::max(x + first, 0), std::min(x + last + 1, ScreenWidth));
  } else {
    // Fresh pixels before the run are islands, unless they join it.
    if (lo < Start(row)) {
      Islands(row) =
          static_cast<int16_t>(std::max<int>(Islands(row), std::min<int>(hi + 1, Start(row))));
    }
    ExtendRun(row);
  }
  return true;
}

void FrontToBack::GrowRun(int y, int first, int last) {
  int16_t &start = Start(y), &end = End(y), &islands = Islands(y);
  // The row's new run joins the run it touches, takes the place of a run
  // after it (the sweep goes leftwards), or is the row's first.
  if (start == end) {
    int before = 0;
    for (int word = first / 64; word >= 0 && before == 0; --word) {
      const uint64_t bits = Column(word)[y] & Columns(0, first - 64 * word);
      if (bits != 0) before = 64 * word + 64 - std::countl_zero(bits);
    }
    start = static_cast<int16_t>(first);
    end = static_cast<int16_t>(last);
    islands = static_cast<int16_t>(before);
  } else if (first <= end && last >= start) {
    start = static_cast<int16_t>(std::min<int>(start, first));
    end = static_cast<int16_t>(std::max<int>(end, last));
  } else if (last < start) {
    SetRunBits(y);
    start = static_cast<int16_t>(first);
    end = static_cast<int16_t>(last);
    islands = static_cast<int16_t>(std::min<int>(islands, first));
  }
  ExtendRun(y);
}

void FrontToBack::ExtendRun(int y) {
  int16_t &start = Start(y), &end = End(y), &islands = Islands(y);
  while (start > 0 && start < end) {
    const int bit = (start - 1) % 64;
    const int ones = std::countl_one(Column((start - 1) / 64)[y] << (63 - bit));
    start = static_cast<int16_t>(start - ones);
    if (ones <= bit) break;
  }
  while (end < ScreenWidth && start < end) {
    const int bit = end % 64;
    const int ones = std::countr_one(Column(end / 64)[y] >> bit);
    end = static_cast<int16_t>(std::min(end + ones, ScreenWidth));
    if (ones < 64 - bit) break;
  }
  islands = std::min(islands, start);
}

FrontToBack::Settled FrontToBack::Settle(int x, int y, const Shape& shape, int16_t (&fresh)[32]) {
  // Row j is hidden when its run holds the row's columns; it takes the fast
  // way when it is one run that reaches the row's run from before its start,
  // where nothing is set (no islands), and does not pass the run's end.
  int16_t* const start = starts_.data() + Pad + y;
  const int16_t* const end = ends_.data() + Pad + y;
  const int16_t* const islands = islands_.data() + Pad + y;
  uint32_t fast = 0, hidden = 0;
#if defined(__SSE2__)
  const __m128i at = _mm_set1_epi16(static_cast<int16_t>(x));
  for (int k = 0; k < 32; k += 8) {
    auto load = [k](const int16_t* from) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
    };
    const __m128i s = load(start), e = load(end), i = load(islands);
    const __m128i f = _mm_add_epi16(at, load(shape.first.data()));
    const __m128i n = _mm_add_epi16(at, load(shape.end.data()));
    const __m128i beforeStart = _mm_cmpgt_epi16(s, f), pastEnd = _mm_cmpgt_epi16(n, e);
    const __m128i hides = _mm_andnot_si128(_mm_or_si128(beforeStart, pastEnd), _mm_set1_epi16(-1));
    const __m128i blocked =
        _mm_or_si128(_mm_or_si128(pastEnd, _mm_cmpgt_epi16(s, n)), _mm_cmpgt_epi16(i, f));
    const __m128i quick =
        _mm_andnot_si128(blocked, _mm_and_si128(beforeStart, load(shape.runAt.data())));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(fresh + k), _mm_sub_epi16(s, f));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(start + k),
                     _mm_or_si128(_mm_and_si128(quick, f), _mm_andnot_si128(quick, s)));
    const __m128i none = _mm_setzero_si128();
    fast |= static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(quick, none))) << k;
    hidden |= static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(hides, none))) << k;
  }
#else
  for (size_t j = 0; j < 32; ++j) {
    const int f = x + shape.first[j], n = x + shape.end[j];
    fresh[j] = static_cast<int16_t>(start[j] - f);
    if (start[j] <= f && n <= end[j]) {
      hidden |= uint32_t{1} << j;
    } else if (shape.runAt[j] != 0 && f < start[j] && start[j] <= n && n <= end[j] &&
               islands[j] <= f) {
      fast |= uint32_t{1} << j;
      start[j] = static_cast<int16_t>(f);
    }
  }
#endif
  fast &= shape.used;
  return {fast, shape.used & ~hidden & ~fast};
}

template <class ColourOf>
uint32_t FrontToBack::PaintByRuns(int x, int y, const Shape& shape, const ColourOf& colourOf,
                                  bool& painted) {
  int16_t fresh[32];
  const Settled settled = Settle(x, y, shape, fresh);
  // The fast rows' pixels from their first column up to where their run
  // started are fresh: in a crowded page mostly one or two.
  uint8_t* const origin = CanvasRow(TheCanvas(), y) + x;
  for (uint32_t fast = settled.fast; fast != 0; fast &= fast - 1) {
    const int j = std::countr_zero(fast), from = shape.first[static_cast<size_t>(j)];
    uint8_t* const pixels = origin + static_cast<ptrdiff_t>(j) * ScreenWidth + from;
    const uint8_t* const colours = colourOf(j) + from;
    const int count = fresh[j];
    if (count <= 2) {
      pixels[0] = colours[0];
      pixels[count - 1] = colours[count - 1];
    } else {
      std::memcpy(pixels, colours, static_cast<size_t>(count));
    }
  }
  painted = painted || settled.fast != 0;
  return settled.rest;
}

template <class ColourOf>
void FrontToBack::PaintShape(int x, int y, const Shape& shape, int height,
                             const ColourOf& colourOf) {
  if (y <= -Pad || y >= ScreenHeight || x <= -32 || x >= ScreenWidth) return;
  uint32_t rows = shape.used & FirstRows(height);
  bool painted = false;
  if (x >= 0 && x <= ScreenWidth - 32 && rows == shape.used) {
    rows = PaintByRuns(x, y, shape, colourOf, painted);
  } else {
    // Partly off the screen: the rows whose columns on it the run holds are
    // hidden.
    for (uint32_t look = rows; look != 0; look &= look - 1) {
      const int j = std::countr_zero(look);
      const int first = std::max(x + shape.first[static_cast<size_t>(j)], 0);
      const int last = std::min(x + shape.end[static_cast<size_t>(j)], ScreenWidth) - 1;
      if (first > last || RunHolds(y + j, first, last)) rows &= ~(uint32_t{1} << j);
    }
  }
  for (; rows != 0; rows &= rows - 1) {
    const int j = std::countr_zero(rows);
    painted = PaintRow(x, y + j, shape.rows[static_cast<size_t>(j)], colourOf(j)) || painted;
  }
  if (painted) ++TheCanvas().generation;
}

void FrontToBack::Paint(int x, int y, const Shape& shape, int height,
                        const uint8_t (*colours)[32]) {
  PaintShape(x, y, shape, height, [colours](int j) { return colours[j]; });
}

void FrontToBack::Paint(int x, int y, const ShapeRows& rows, int height, uint8_t colour) {
  if (x <= -32 || x >= ScreenWidth) return;
  uint8_t same[32];
  std::memset(same, colour & 15, sizeof same);
  // Row by row, as a glyph is small and seldom wholly under a run.
  bool painted = false;
  for (int j = std::max(0, -y); j < std::min({height, 32, ScreenHeight - y}); ++j) {
    const uint32_t bits = rows[static_cast<size_t>(j)];
    if (bits == 0) continue;
    const int first = std::max(x + std::countr_zero(bits), 0);
    const int last = std::min(x + 31 - std::countl_zero(bits), ScreenWidth - 1);
    if (first > last || RunHolds(y + j, first, last)) continue;
    painted = PaintRow(x, y + j, bits, same) || painted;
  }
  if (painted) ++TheCanvas().generation;
}

bool FrontToBack::Hides(int x, int y, const ShapeRows& rows, int height) const {
  if (y <= -Pad || y >= ScreenHeight) return true;
  const Shape shape(rows);
  for (uint32_t look = shape.used & FirstRows(height); look != 0; look &= look - 1) {
    const int j = std::countr_zero(look), row = y + j;
    const int first = std::max(x + shape.first[static_cast<size_t>(j)], 0);
    const int last = std::min(x + shape.end[static_cast<size_t>(j)], ScreenWidth) - 1;
    if (first > last || RunHolds(row, first, last)) continue;
    const Placed placed = Place(x, rows[static_cast<size_t>(j)]);
    if ((placed.low & ~SetIn(placed.word, row)) != 0) return false;
    if (placed.high != 0 && (placed.high & ~SetIn(placed.word + 1, row)) != 0) return false;
  }
  return true;
}

bool FrontToBack::SurelyHides(const PixelBox& box) const {
  const int x1 = std::max(box.x1, 0), x2 = std::min(box.x2, ScreenWidth - 1);
  const int y1 = std::max(box.y1, 0), y2 = std::min(box.y2, ScreenHeight - 1);
  if (x1 > x2) return true;
#if defined(__SSE2__)
  // Eight rows at a time, those past y2 left out; the rows after the screen
  // lie in the pad.
  const __m128i left = _mm_set1_epi16(static_cast<int16_t>(x1));
  const __m128i right = _mm_set1_epi16(static_cast<int16_t>(x2));
  for (int top = y1; top <= y2; top += 8) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(starts_.data() + Pad + top));
    const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ends_.data() + Pad + top));
    const __m128i open = _mm_or_si128(
        _mm_cmpgt_epi16(s, left), _mm_andnot_si128(_mm_cmpgt_epi16(e, right), _mm_set1_epi16(-1)));
    const auto rows =
        static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(open, _mm_setzero_si128())));
    if ((rows & FirstRows(y2 - top + 1)) != 0) return false;
  }
  return true;
#else
  for (int row = y1; row <= y2; ++row) {
    if (!RunHolds(row, x1, x2)) return false;
  }
  return true;
#endif
}

bool FrontToBack::Hides(const PixelBox& box) const {
  const int x1 = std::max(box.x1, 0), x2 = std::min(box.x2, ScreenWidth - 1);
  const int y1 = std::max(box.y1, 0), y2 = std::min(box.y2, ScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return true;
  const int w1 = x1 / 64, w2 = x2 / 64;
  for (int row = y1; row <= y2; ++row) {
    if (RunHolds(row, x1, x2)) continue;
    for (int w = w1; w <= w2; ++w) {
      const uint64_t wanted = Columns(x1 - 64 * w, x2 + 1 - 64 * w);
      if ((wanted & ~SetIn(w, row)) != 0) return false;
    }
  }
  return true;
}
