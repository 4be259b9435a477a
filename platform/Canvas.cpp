#include "Canvas.h"

#include <algorithm>
#include <cstring>

#include "ProcessState.h"

namespace {

Canvas canvas;
const StateReset canvasReset(ResetCanvas);

inline bool OnScreen(int x, int y) {
  return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight;
}

inline void Plot(int x, int y, uint8_t colour) {
  if (OnScreen(x, y)) canvas.pixels[y * ScreenWidth + x] = colour;
}

inline uint8_t Colour(int c) {
  return static_cast<uint8_t>(c & 15);
}

}  // namespace

Canvas& TheCanvas() {
  return canvas;
}

void ResetCanvas() {
  std::copy(std::begin(StandardPalette), std::end(StandardPalette), canvas.palette.begin());
  canvas.pixels.fill(0);
  ++canvas.generation;
}

void SetDacColor(int index, int red, int green, int blue) {
  if (index < 0 || index > 15) return;
  auto level = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 63)); };
  canvas.palette[index] = {level(red), level(green), level(blue)};
  ++canvas.generation;
}

namespace {

// The minor-axis offset of pixel k of a line of a steps across x and b steps
// across y, as the stepping in DrawLine reaches it. The stepping keeps the
// error term err = a * (ny + 1) - b * (nx + 1) in a window of one step's width,
// which gives the offset in closed form. Products are wide: a, b and k may
// each come near 2^32.
int64_t MinorOffset(int64_t a, int64_t b, int64_t k) {
  using Wide = __int128;
  // With major extent p and minor extent q the offset is floor((2qk + p) / 2p).
  const int64_t p = std::max(a, b), q = std::min(a, b);
  if (p == 0) return 0;
  return static_cast<int64_t>((2 * Wide{q} * k + p) / (2 * Wide{p}));
}

// The steps k in [low, high] at which v + step * k lies within [0, size - 1].
void ClampSteps(int64_t v, int step, int64_t size, int64_t& low, int64_t& high) {
  if (step > 0) {
    low = std::max(low, -v);
    high = std::min(high, size - 1 - v);
  } else {
    low = std::max(low, v - (size - 1));
    high = std::min(high, v);
  }
}

// The all-octant stepping of a line whose extents are a and b, from pixel
// (x, y) with error term err, for steps more pixels after the first; plot is
// given each pixel in order.
template <typename Int, typename PlotAt>
void StepLine(Int x, Int y, Int err, Int a, Int b, int sx, int sy, int64_t steps, PlotAt plot) {
  for (int64_t k = 0;; ++k) {
    plot(x, y);
    if (k == steps) break;
    const Int e2 = 2 * err;
    if (e2 >= -b) {
      err -= b;
      x += sx;
    }
    if (e2 <= a) {
      err += a;
      y += sy;
    }
  }
}

}  // namespace

void DrawLine(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  ++canvas.generation;
  const uint8_t c = Colour(colour);
  const int64_t a = std::abs(int64_t{x2} - x1), b = std::abs(int64_t{y2} - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  // Pixel k (0..n) lies k steps along the major axis. Only the steps whose
  // pixel is on the screen are walked, so a line costs what is visible of it.
  const bool xMajor = a >= b;
  const int64_t n = std::max(a, b);
  int64_t first = 0, last = n;
  // A line with both ends on the screen, such as every stroke of a glyph, is
  // walked whole; the clipping would find the same steps.
  const bool whole = OnScreen(x1, y1) && OnScreen(x2, y2);
  if (whole && style == 0xFFFF) {
    // Solid: every pixel lies in the box of the two ends, on the screen, so
    // it is set without a check, in plain int.
    uint8_t* const pixels = canvas.pixels.data();
    StepLine<int>(x1, y1, static_cast<int>(a - b), static_cast<int>(a), static_cast<int>(b), sx, sy,
                  n, [&](int x, int y) { pixels[y * ScreenWidth + x] = c; });
    return;
  }
  if (!whole) {
    ClampSteps(xMajor ? x1 : y1, xMajor ? sx : sy, xMajor ? ScreenWidth : ScreenHeight, first,
               last);
    if (first > last) return;
    // The minor offset grows with k: bisect for the steps where it is on screen.
    int64_t minorLow = 0, minorHigh = xMajor ? b : a;
    ClampSteps(xMajor ? y1 : x1, xMajor ? sy : sx, xMajor ? ScreenHeight : ScreenWidth, minorLow,
               minorHigh);
    if (minorLow > minorHigh) return;
    auto firstReaching = [&](int64_t lo, int64_t hi, int64_t offset) {
      // The first k in [lo, hi + 1] whose minor offset is at least offset.
      ++hi;
      while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (MinorOffset(a, b, mid) >= offset) {
          hi = mid;
        } else {
          lo = mid + 1;
        }
      }
      return lo;
    };
    first = firstReaching(first, last, minorLow);
    last = firstReaching(first, last, minorHigh + 1) - 1;
    if (first > last) return;
  }

  // The stepping state at pixel first, then the usual all-octant stepping.
  const int64_t minor = first == 0 ? 0 : MinorOffset(a, b, first);
  const int64_t nx = xMajor ? first : minor, ny = xMajor ? minor : first;
  const int64_t err = static_cast<int64_t>(__int128{a} * (ny + 1) - __int128{b} * (nx + 1));
  const int phase = static_cast<int>(first % 16);
  uint16_t mask = static_cast<uint16_t>((style << phase) | (style >> ((16 - phase) % 16)));
  StepLine<int64_t>(x1 + sx * nx, y1 + sy * ny, err, a, b, sx, sy, last - first,
                    [&](int64_t x, int64_t y) {
                      if (mask & 0x8000) Plot(static_cast<int>(x), static_cast<int>(y), c);
                      mask = static_cast<uint16_t>((mask << 1) | (mask >> 15));
                    });
}

void ForEachLinePixel(int x1, int y1, int x2, int y2, const std::function<void(int, int)>& plot) {
  const int64_t a = std::abs(int64_t{x2} - x1), b = std::abs(int64_t{y2} - y1);
  StepLine<int64_t>(x1, y1, a - b, a, b, x1 < x2 ? 1 : -1, y1 < y2 ? 1 : -1, std::max(a, b),
                    [&](int64_t x, int64_t y) { plot(static_cast<int>(x), static_cast<int>(y)); });
}

void FillBox(int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, ScreenWidth - 1);
  y2 = std::min(y2, ScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  const uint8_t c = Colour(colour);
  if (x1 == 0 && x2 == ScreenWidth - 1) {
    // Whole rows lie end to end: one block.
    std::memset(&canvas.pixels[static_cast<size_t>(y1) * ScreenWidth], c,
                static_cast<size_t>(y2 - y1 + 1) * ScreenWidth);
  } else {
    for (int y = y1; y <= y2; ++y) {
      std::memset(&canvas.pixels[y * ScreenWidth + x1], c, static_cast<size_t>(x2 - x1) + 1);
    }
  }
  ++canvas.generation;
}

void DrawBox(int x1, int y1, int x2, int y2, int colour) {
  FillBox(x1, y1, x2, y1, colour);
  FillBox(x1, y2, x2, y2, colour);
  FillBox(x1, y1, x1, y2, colour);
  FillBox(x2, y1, x2, y2, colour);
}

void SetPixel(int x, int y, int colour) {
  Plot(x, y, Colour(colour));
  MovePen(x, y);
  ++canvas.generation;
}

void SetPixels(int x, int y, int width, int height, const int* colours) {
  if (width <= 0 || height <= 0) return;
  // The rows and columns of the block that are on the screen.
  const int64_t left = std::max<int64_t>(0, -int64_t{x});
  const int64_t right = std::min<int64_t>(width, int64_t{ScreenWidth} - x);
  const int64_t top = std::max<int64_t>(0, -int64_t{y});
  const int64_t bottom = std::min<int64_t>(height, int64_t{ScreenHeight} - y);
  for (int64_t j = top; j < bottom; ++j) {
    const int* from = colours + j * width;
    uint8_t* row = canvas.pixels.data() + (y + j) * ScreenWidth;
    for (int64_t i = left; i < right; ++i) {
      if (from[i] >= 0) row[x + i] = Colour(from[i]);
    }
  }
  // The pen goes where the last SetPixel of a column-by-column walk put it.
  for (int i = width - 1; i >= 0; --i) {
    for (int j = height - 1; j >= 0; --j) {
      if (colours[j * width + i] >= 0) {
        MovePen(x + i, y + j);
        ++canvas.generation;
        return;
      }
    }
  }
}

int GetPixel(int x, int y) {
  return OnScreen(x, y) ? canvas.pixels[y * ScreenWidth + x] : 0;
}

void MovePen(int x, int y) {
  PenState& pen = ThePen();
  pen.x256 = x * 256 + 128;
  pen.y256 = y * 256 + 128;
}

void FloodFill(int x, int y, int colour, int border) {
  if (!OnScreen(x, y)) return;
  const uint8_t fill = Colour(colour);
  const uint8_t stop = border < 0 ? fill : Colour(border);
  auto& px = canvas.pixels;
  if (px[y * ScreenWidth + x] == stop) return;
  // Scan-line fill over pixels not of the border colour; a visited map keeps it
  // finite when the fill colour differs from the border colour.
  std::vector<uint8_t> seen(ScreenPixels, 0);
  std::vector<std::pair<int, int>> todo;
  todo.emplace_back(x, y);
  auto open = [&](int cx, int cy) {
    const int i = cy * ScreenWidth + cx;
    return !seen[i] && px[i] != stop;
  };
  while (!todo.empty()) {
    auto [sx, sy] = todo.back();
    todo.pop_back();
    if (!open(sx, sy)) continue;
    int left = sx, right = sx;
    while (left > 0 && open(left - 1, sy)) --left;
    while (right < ScreenWidth - 1 && open(right + 1, sy)) ++right;
    for (int i = left; i <= right; ++i) {
      seen[sy * ScreenWidth + i] = 1;
      px[sy * ScreenWidth + i] = fill;
    }
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= ScreenHeight) continue;
      bool inRun = false;
      for (int i = left; i <= right; ++i) {
        const bool o = open(i, ny);
        if (o && !inRun) todo.emplace_back(i, ny);
        inRun = o;
      }
    }
  }
  ++canvas.generation;
}

void DrawCircle(int cx, int cy, int radius, int colour) {
  const uint8_t c = Colour(colour);
  if (radius <= 0) {
    Plot(cx, cy, c);
    ++canvas.generation;
    return;
  }
  // Midpoint circle: eight symmetric octants.
  int x = radius, y = 0, err = 1 - radius;
  while (x >= y) {
    Plot(cx + x, cy + y, c);
    Plot(cx + y, cy + x, c);
    Plot(cx - y, cy + x, c);
    Plot(cx - x, cy + y, c);
    Plot(cx - x, cy - y, c);
    Plot(cx - y, cy - x, c);
    Plot(cx + y, cy - x, c);
    Plot(cx + x, cy - y, c);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
  ++canvas.generation;
}

ImageBuffer CaptureRect(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  ImageBuffer buffer;
  buffer.width = x2 - x1 + 1;
  buffer.height = y2 - y1 + 1;
  buffer.pixels.assign(static_cast<size_t>(buffer.width) * buffer.height, 0);
  const int cx1 = std::max(x1, 0), cx2 = std::min(x2, ScreenWidth - 1);
  if (cx1 > cx2) return buffer;
  for (int y = std::max(y1, 0); y <= std::min(y2, ScreenHeight - 1); ++y) {
    std::memcpy(&buffer.pixels[static_cast<size_t>(y - y1) * buffer.width + (cx1 - x1)],
                &canvas.pixels[y * ScreenWidth + cx1], static_cast<size_t>(cx2 - cx1) + 1);
  }
  return buffer;
}

void PasteRect(int x, int y, const ImageBuffer& buffer) {
  const int cx1 = std::max(x, 0), cx2 = std::min(x + buffer.width - 1, ScreenWidth - 1);
  if (cx1 > cx2) return;
  for (int row = 0; row < buffer.height; ++row) {
    const int sy = y + row;
    if (sy < 0 || sy >= ScreenHeight) continue;
    std::memcpy(&canvas.pixels[sy * ScreenWidth + cx1],
                &buffer.pixels[static_cast<size_t>(row) * buffer.width + (cx1 - x)],
                static_cast<size_t>(cx2 - cx1) + 1);
  }
  ++canvas.generation;
}

namespace {

// Eight pixels at a time: a pixel is one byte, so a 64-bit word holds eight of
// them, the leftmost in its lowest byte.
constexpr uint64_t LowBits = 0x0101010101010101ull;

// For each byte value, the eight pixel bytes with bit 0 set where the plane
// byte has a 1 (most significant bit = leftmost pixel).
struct SpreadTable {
  uint64_t words[256];
  constexpr SpreadTable() : words() {
    for (int v = 0; v < 256; ++v) {
      uint64_t w = 0;
      for (int b = 0; b < 8; ++b) {
        if (v & (0x80 >> b)) w |= uint64_t{1} << (8 * b);
      }
      words[v] = w;
    }
  }
};
constexpr SpreadTable Spread;

}  // namespace

std::vector<uint8_t> ReadPlane(int plane) {
  std::vector<uint8_t> out(PlaneBytes, 0);
  if (plane < 0 || plane > 3) return out;
  const uint8_t* p = canvas.pixels.data();
  for (int i = 0; i < PlaneBytes; ++i, p += 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    w = (w >> plane) & LowBits;
    // Gather bit 0 of each byte into one byte, the lowest byte's bit on top.
    out[i] = static_cast<uint8_t>((w * 0x8040201008040201ull) >> 56);
  }
  return out;
}

void WritePlane(int plane, const uint8_t* bytes, size_t count) {
  if (plane < 0 || plane > 3) return;
  count = std::min<size_t>(count, PlaneBytes);
  const uint64_t keep = ~(LowBits << plane);
  uint8_t* p = canvas.pixels.data();
  for (size_t i = 0; i < count; ++i, p += 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    w = (w & keep) | (Spread.words[bytes[i]] << plane);
    std::memcpy(p, &w, 8);
  }
  ++canvas.generation;
}

void DrawStrokes(const std::string& strokes) {
  DrawStrokes(ParseStrokes(strokes));
}

void DrawStrokes(const ParsedStrokes& strokes) {
  ExecuteStrokes(strokes, ThePen());
  ++canvas.generation;
}
