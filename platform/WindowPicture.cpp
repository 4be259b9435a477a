/*
 * Maps between canvas pixels and the pixels of the window's area, and writes the picture there.
 * FitPicture yields the scale and origin that the other mappings take. ExpandCanvas and
 * DrawPointer both go through AreaOf, which clips to the image, so neither writes outside it. The
 * pointer goes into the image and not into the canvas, so expanding the canvas over PointerRect
 * removes it again.
 */
#include "WindowPicture.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The classic arrow pointer: '#' black outline, 'o' white body, hot spot at
// the top-left corner.
constexpr const char* Arrow[] = {
    "#          ", "##         ", "#o#        ", "#oo#       ", "#ooo#      ", "#oooo#     ",
    "#ooooo#    ", "#oooooo#   ", "#ooooooo#  ", "#oooooooo# ", "#ooooo#####", "#oo#oo#    ",
    "#o# #oo#   ", "##  #oo#   ", "#    #oo#  ", "     #oo#  ", "      ##   "};
constexpr int ArrowWidth = 11;
constexpr int ArrowHeight = static_cast<int>(std::size(Arrow));

// The pitch counts bytes, so the step to row y is made on a byte pointer before the cast to P.
template <typename P>
P* Row(const HostImage<P>& image, int y) {
  return reinterpret_cast<P*>(static_cast<uint8_t*>(image.pixels) +
                              static_cast<ptrdiff_t>(y) * image.pitch);
}

// Fills the block of area pixels rect (already clipped to the image).
template <typename P>
void FillArea(const PixelRect& rect, P value, const HostImage<P>& image) {
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    std::fill_n(Row(image, y) + rect.x, rect.width, value);
  }
}

}  // namespace

PictureFit FitPicture(int width, int height) {
  // An area of 1920x1080 allows 3 across but only 2 down, so the scale is 2 and the corner lies at
  // (320, 60). The lower bound of 1 keeps the scale usable as a divisor for tiny areas.
  const int scale = std::max(1, std::min(width / ScreenWidth, height / ScreenHeight));
  return {scale, std::max(0, (width - ScreenWidth * scale) / 2),
          std::max(0, (height - ScreenHeight * scale) / 2)};
}

void AreaToCanvas(const PictureFit& fit, int ax, int ay, int& x, int& y) {
  // At scale 2 with fit.x 320, area column 325 gives 5 / 2 = canvas column 2. Positions in the
  // border land on the nearest edge pixel.
  x = std::clamp((ax - fit.x) / fit.scale, 0, ScreenWidth - 1);
  y = std::clamp((ay - fit.y) / fit.scale, 0, ScreenHeight - 1);
}

void CanvasToArea(const PictureFit& fit, int x, int y, int& ax, int& ay) {
  // Half a block is added so that AreaToCanvas leads back to the same pixel: column 2 at scale 2
  // and fit.x 320 gives 325.
  ax = fit.x + x * fit.scale + fit.scale / 2;
  ay = fit.y + y * fit.scale + fit.scale / 2;
}

PixelRect PointerRect(int x, int y) {
  x = std::clamp(x, 0, ScreenWidth - 1);
  y = std::clamp(y, 0, ScreenHeight - 1);
  // Near the right edge the width shrinks: at x = 635 only 5 of the 11 columns remain.
  return {x, y, std::min(ArrowWidth, ScreenWidth - x), std::min(ArrowHeight, ScreenHeight - y)};
}

PixelRect AreaOf(const PixelRect& rect, const PictureFit& fit, int width, int height) {
  const int x0 = std::clamp(fit.x + rect.x * fit.scale, 0, width);
  const int y0 = std::clamp(fit.y + rect.y * fit.scale, 0, height);
  // The far edges are clamped from x0 and y0 upwards, so a rectangle wholly outside gives size 0
  // and never a negative one.
  const int x1 = std::clamp(fit.x + (rect.x + rect.width) * fit.scale, x0, width);
  const int y1 = std::clamp(fit.y + (rect.y + rect.height) * fit.scale, y0, height);
  return {x0, y0, x1 - x0, y1 - y0};
}

template <typename P>
void ExpandCanvas(const Canvas& canvas, const P (&colours)[16], const PictureFit& fit,
                  const PixelRect& rect, const HostImage<P>& image) {
  const PixelRect area = AreaOf(rect, fit, image.width, image.height);
  if (area.width == 0 || area.height == 0) return;
  const int s = fit.scale;
  // Area columns and rows map back to canvas pixels by the same division, so
  // a block cut by the image's edge is simply shorter.
  const int firstColumn = (area.x - fit.x) / s;
  for (int ay = area.y; ay < area.y + area.height;) {
    const int cy = (ay - fit.y) / s;
    // Area rows left in this canvas row's block, cut at the area's bottom. The outer loop moves on
    // by this number, so each pass handles one canvas row.
    const int rows = std::min(fit.y + (cy + 1) * s, area.y + area.height) - ay;
    const uint8_t* source = &canvas.pixels[static_cast<size_t>(cy) * ScreenWidth + firstColumn];
    P* out = Row(image, ay) + area.x;
    if (s == 1) {
      // The mask keeps the index within the 16 colours whatever the upper bits of the byte hold.
      for (int i = 0; i < area.width; ++i) out[i] = colours[source[i] & 15];
    } else {
      int ax = area.x;
      // Columns of the first block that lie left of the area. Only the first run is shortened by
      // them, so offset is 0 from the second run on.
      int offset = (area.x - fit.x) % s;
      for (int cx = 0; ax < area.x + area.width; ++cx) {
        const P value = colours[source[cx] & 15];
        const int run = std::min(s - offset, area.x + area.width - ax);
        std::fill_n(out + (ax - area.x), run, value);
        ax += run;
        offset = 0;
      }
    }
    // The remaining rows of the block are equal to the first, so they are copied instead of looked
    // up again.
    for (int r = 1; r < rows; ++r) {
      std::memcpy(Row(image, ay + r) + area.x, out, sizeof(P) * static_cast<size_t>(area.width));
    }
    ay += rows;
  }
}

template <typename P>
void DrawPointer(int x, int y, P black, P white, const PictureFit& fit, const HostImage<P>& image) {
  for (int row = 0; row < ArrowHeight; ++row) {
    for (int col = 0; Arrow[row][col]; ++col) {
      const char c = Arrow[row][col];
      const int cx = x + col, cy = y + row;
      // Pixels past the canvas edge are skipped here because AreaOf clips only to the image;
      // without this the arrow would run into the border around the picture.
      if (c == ' ' || cx >= ScreenWidth || cy >= ScreenHeight) continue;
      FillArea(AreaOf({cx, cy, 1, 1}, fit, image.width, image.height), c == '#' ? black : white,
               image);
    }
  }
}

// The template bodies are in this source file, so other sources can link only the pixel types
// instantiated here, 32 and 16 bits.
template void ExpandCanvas(const Canvas&, const uint32_t (&)[16], const PictureFit&,
                           const PixelRect&, const HostImage<uint32_t>&);
template void ExpandCanvas(const Canvas&, const uint16_t (&)[16], const PictureFit&,
                           const PixelRect&, const HostImage<uint16_t>&);
template void DrawPointer(int, int, uint32_t, uint32_t, const PictureFit&,
                          const HostImage<uint32_t>&);
template void DrawPointer(int, int, uint16_t, uint16_t, const PictureFit&,
                          const HostImage<uint16_t>&);
