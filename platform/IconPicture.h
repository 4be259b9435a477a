// Pictures of any size made into the shell's 32x32 16-colour icons: PNG files
// read with libpng, SVG files drawn by librsvg, then scaled and mapped to the
// standard palette. Pictures from the host are untrusted: they are read
// through HostFile.h and made into icons where their cost is limited.
//
// Scaling works on colours weighted by their alpha, so that the colour of
// transparent pixels never bleeds into the edge, with a tent filter as wide as
// one source step (bilinear when enlarging, an average over each target pixel's
// share when reducing, which keeps thin lines as a lighter line rather than
// dropping them). A picture that is not square is fitted into the square and
// centred.
//
// A pixel whose alpha is below half is transparent; the others take a colour
// of the palette, either the nearest one or the nearest after the errors of
// the pixels before it were spread onto it (Floyd-Steinberg, in serpentine
// order, over the opaque pixels only).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "IconPixels.h"

// 8-bit RGBA pixels, row by row from the top, not premultiplied.
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

enum class IconColours { Nearest, Diffused };

// The colours an icon is made with unless a caller asks otherwise: the
// nearest ones. On real theme icons, diffusion turns the large nearly flat
// areas of today's icons (paper, a window, a cup's body, a few levels off any
// palette colour) into a speckle that at 32x32 reads as noise and hides the
// outline; the nearest colours keep outlines and areas clean, as the shell's
// own icons are drawn, at the cost of soft shading.
inline constexpr IconColours DefaultIconColours = IconColours::Nearest;

// Reads a PNG (any colour type and depth, at most 4096 pixels on a side) or
// draws an SVG with its longer side size pixels (the file's extension
// decides, in any letter case). The file is read through HostFile.h (at most
// ReadCap::Picture bytes); an SVG is drawn only when every file it refers to
// is a regular file beside it (see SvgDrawing.h). Nothing, with a reason in
// error, when the file cannot be read.
std::optional<RgbaPicture> LoadPicture(const std::string& hostPath, int size, std::string& error);
// The same picture fitted into side x side as IconFromPicture fits it: a PNG
// is decoded row by row into the fitted size, never held whole.
std::optional<RgbaPicture> LoadFittedPicture(const std::string& hostPath, int side,
                                             std::string& error);

// Scales a picture fed row by row, keeping only the target's rows: the filter
// above from fromWidth x fromHeight to toWidth x toHeight.
class RowScaler {
 public:
  RowScaler(int fromWidth, int fromHeight, int toWidth, int toHeight);
  // The next source row, fromWidth RGBA pixels.
  void AddRow(const uint8_t* rgba);
  // The scaled picture, once every source row was added.
  RgbaPicture Finish() const;

  struct Tap {
    int first = 0;
    std::vector<double> weights;
  };

 private:
  int toWidth_, toHeight_;
  int rows_ = 0;
  std::vector<Tap> across_, down_;
  std::vector<double> sums_;  // the target's rows, alpha-weighted
  std::vector<double> row_;   // the current source row scaled across
};

// The picture scaled to width x height with the filter above.
RgbaPicture ScalePicture(const RgbaPicture& picture, int width, int height);

// The palette colour nearest to an RGB colour (squared distance of the 8-bit
// levels; the lower number wins a tie).
int NearestPaletteColour(int red, int green, int blue);

// A picture of any size as an icon: fitted into 32x32, then mapped.
IconPixels IconFromPicture(const RgbaPicture& picture, IconColours colours = DefaultIconColours);

// The icon of a picture file, made in a short-lived child process whose
// processor time, memory and time on the clock are limited (see RunLimited),
// so that no picture can hang or exhaust the shell. Nothing, with the reason
// in error, when it cannot be read or made within the limits.
std::optional<IconPixels> ConvertIconFile(const std::string& hostPath, std::string& error,
                                          IconColours colours = DefaultIconColours);

// The icon file of a picture file (the bytes of a .BIF: a header, then the
// pixels as 16-bit little-endian numbers).
std::vector<uint8_t> IconFileBytes(const IconPixels& pixels);
