// The picture a window shows: the canvas expanded from colour numbers into the
// pixels of a host image, scaled by a whole number and centred in the area the
// window really has, with the pointer drawn over it. No window system here:
// the SDL backend hands in an image and its pixel values for the 16 colours.
#pragma once

#include <cstdint>

#include "Canvas.h"

// Where the 640x480 picture stands in a drawable area: its whole-number scale
// and the area position of its top-left corner.
struct PictureFit {
  int scale = 1;
  int x = 0;
  int y = 0;
  bool operator==(const PictureFit&) const = default;
};

// The largest whole scale at which the picture fits an area of width x height,
// centred. An area smaller than the picture shows it at scale 1 from its
// top-left corner, cut at the right and bottom.
PictureFit FitPicture(int width, int height);

// The canvas pixel under an area position, clamped to the screen.
void AreaToCanvas(const PictureFit& fit, int ax, int ay, int& x, int& y);
// The area position of the middle of a canvas pixel.
void CanvasToArea(const PictureFit& fit, int x, int y, int& ax, int& ay);

// A rectangle of pixels, of the canvas or of an area.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// The canvas pixels the pointer covers with its hot spot at (x, y), clipped to
// the screen.
PixelRect PointerRect(int x, int y);

// A host image: pixels of type P (a 32- or 16-bit pixel value), rows of pitch
// bytes, width x height pixels.
template <typename P>
struct HostImage {
  void* pixels;
  int pitch;
  int width;
  int height;
};

// Writes the canvas pixels of rect into the image at fit: colour number c
// becomes colours[c], each canvas pixel a scale x scale block. Everything
// outside the image is left out.
template <typename P>
void ExpandCanvas(const Canvas& canvas, const P (&colours)[16], const PictureFit& fit,
                  const PixelRect& rect, const HostImage<P>& image);

// Draws the arrow pointer with its hot spot on canvas pixel (x, y): its outline
// in black, its body in white.
template <typename P>
void DrawPointer(int x, int y, P black, P white, const PictureFit& fit, const HostImage<P>& image);

// The part of the image the canvas rectangle covers at fit, in image pixels
// (clipped to the image; width or height 0 when nothing of it is inside).
PixelRect AreaOf(const PixelRect& rect, const PictureFit& fit, int width, int height);
