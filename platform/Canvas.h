// The 640x480, 16-colour screen and its drawing operations.
//
// All drawing goes to one process-wide canvas of colour numbers 0..15. The four
// bit planes of the original planar memory are derived from it only when a plane
// is read or written. Every operation clips to the screen; nothing outside
// 0..639 x 0..479 is ever touched. The pointer is never drawn into the canvas.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Strokes.h"

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;
constexpr int PlaneBytes = ScreenWidth / 8 * ScreenHeight;  // 38400
constexpr size_t ScreenPixels = size_t{ScreenWidth} * ScreenHeight;

// One palette entry in 6-bit levels (0..63).
struct DacColor {
  uint8_t red, green, blue;
};

// The 16-colour palette that the graphics mode loads.
inline constexpr DacColor StandardPalette[16] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

// The screen: colour numbers row by row, the palette, and a generation counter
// that every change of pixels or palette increments (the backends present a new
// picture only when it moved).
struct Canvas {
  std::array<uint8_t, ScreenPixels> pixels{};
  std::array<DacColor, 16> palette{};
  uint64_t generation = 0;
};

// The process-wide canvas.
Canvas& TheCanvas();

// A captured rectangle: its size and its pixels row by row. Pixels of the
// rectangle that lay off screen when it was captured hold colour 0.
struct ImageBuffer {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// Loads the standard 16-colour palette (identity mapping) and clears the canvas
// to colour 0. Does not open any window; see Screen.h for the mode switch.
void ResetCanvas();

// Sets palette entry index (0..15) to 6-bit levels; out-of-range levels are
// reduced to 0..63.
void SetDacColor(int index, int red, int green, int blue);

// A box of pixels, corners included; empty when x1 > x2 or y1 > y2.
struct PixelBox {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool Empty() const { return x1 > x2 || y1 > y2; }
};

// Straight line including both end points. style is a 16-bit mask tested from
// its most significant bit at (x1, y1), rotating left after every pixel; only
// pixels under 1 bits are set. Only the part on the screen is stepped, so the
// cost follows what is visible, however far off screen the ends lie.
void DrawLine(int x1, int y1, int x2, int y2, int colour, uint16_t style = 0xFFFF);
// The pixels of the solid line DrawLine draws between the two points, in the
// order it steps them, wherever they lie (DrawLine sets those on the screen).
void ForEachLinePixel(int x1, int y1, int x2, int y2, const std::function<void(int, int)>& plot);
// Outline of the rectangle with these corners (any order), 1 pixel wide.
void DrawBox(int x1, int y1, int x2, int y2, int colour);
// The rectangle with these corners filled, edges included.
void FillBox(int x1, int y1, int x2, int y2, int colour);
// Sets one pixel and moves the pen there.
void SetPixel(int x, int y, int colour);
// Sets a block of width x height colours, given row by row, with its top-left
// at (x, y), as SetPixel for each value column by column would: negative
// values leave their pixel, pixels off screen are skipped, and the pen ends at
// the last pixel set.
void SetPixels(int x, int y, int width, int height, const int* colours);
// Colour of an on-screen pixel; 0 for a point off screen.
int GetPixel(int x, int y);
// Moves the pen to (x, y) without drawing.
void MovePen(int x, int y);
// Sets every pixel reachable from (x, y) by horizontal and vertical steps over
// pixels not of colour border to colour. border < 0 means border = colour.
void FloodFill(int x, int y, int colour, int border = -1);
// Outline of a circle of the given radius.
void DrawCircle(int cx, int cy, int radius, int colour);
// The pixels of the rectangle with these corners (any order), corners included.
ImageBuffer CaptureRect(int x1, int y1, int x2, int y2);
// Writes the buffer with its top-left corner at (x, y); parts off screen are
// clipped.
void PasteRect(int x, int y, const ImageBuffer& buffer);
// The 38400 bytes of bit plane 0..3 (80 bytes a row, most significant bit is the
// leftmost pixel). An invalid plane gives zeros.
std::vector<uint8_t> ReadPlane(int plane);
// Replaces bit plane 0..3 with up to 38400 bytes; a shorter block replaces only
// the pixels it covers, from the top-left.
void WritePlane(int plane, const uint8_t* bytes, size_t count);

// Interprets a stroke string at the pen (see Strokes.h).
void DrawStrokes(const std::string& strokes);
// Runs commands parsed before, such as a font's glyphs, at the pen.
void DrawStrokes(const ParsedStrokes& strokes);
