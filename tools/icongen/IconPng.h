// Icons to and from PNG images, and the review sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "IconFile.h"

namespace icongen {

// 8-bit RGBA pixels, row-major, top row first.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  RgbaImage() = default;
  RgbaImage(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
  std::uint8_t* at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* at(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

// Reads a PNG of any colour type and bit depth as 8-bit RGBA.
RgbaImage ReadPng(const std::string& path);
void WritePng(const std::string& path, const RgbaImage& image);

// The palette colour nearest to an 8-bit RGB value (squared distance; the
// lower colour number wins a tie).
int NearestColour(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// A 32x32 image to an icon: alpha below 128 is transparent, anything else
// becomes the nearest colour. `name` is used in error messages.
Icon IconFromImage(const RgbaImage& image, const std::string& name);
// An icon as RGBA, each pixel `scale` x `scale`; transparent pixels get alpha 0.
RgbaImage ImageFromIcon(const Icon& icon, int scale = 1);

struct NamedIcon {
  std::string name;
  Icon icon;
};
// A review sheet: every icon at 4x and at 1x, on the desktop cyan and on the
// window grey, with its name underneath.
RgbaImage MakeSheet(const std::vector<NamedIcon>& icons, int columns = 4);

}  // namespace icongen
