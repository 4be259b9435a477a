#include "IconPicture.h"

#include <png.h>

#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include "Strings.h"
#include "SvgDrawing.h"

namespace {

constexpr int IconSide = 32;

int Level(uint8_t sixBit) {
  return sixBit * 255 / 63;
}

std::optional<RgbaPicture> LoadPng(const std::string& path, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = image.message;
    return std::nullopt;
  }
  if (image.width == 0 || image.height == 0 || image.width > 4096 || image.height > 4096) {
    png_image_free(&image);
    error = "a picture of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
            " pixels is not an icon";
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  RgbaPicture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  return picture;
}

// The weights of a tent filter for one target position along one axis.
struct Tap {
  int first = 0;
  std::vector<double> weights;
};

std::vector<Tap> Taps(int from, int to) {
  const double step = static_cast<double>(from) / to;
  const double radius = std::max(step, 1.0);
  std::vector<Tap> taps(static_cast<size_t>(to));
  for (int i = 0; i < to; ++i) {
    const double centre = (i + 0.5) * step - 0.5;
    const int first = std::max(0, static_cast<int>(std::floor(centre - radius)) + 1);
    const int last = std::min(from - 1, static_cast<int>(std::ceil(centre + radius)) - 1);
    Tap& tap = taps[static_cast<size_t>(i)];
    tap.first = first;
    double total = 0;
    for (int j = first; j <= last; ++j) {
      const double w = std::max(0.0, 1.0 - std::abs(j - centre) / radius);
      tap.weights.push_back(w);
      total += w;
    }
    if (total <= 0) {
      // A target between two far source pixels takes the nearest one.
      tap.first = std::clamp(static_cast<int>(std::lround(centre)), 0, from - 1);
      tap.weights = {1.0};
      total = 1;
    }
    for (double& w : tap.weights) w /= total;
  }
  return taps;
}

}  // namespace

std::optional<RgbaPicture> LoadPicture(const std::string& hostPath, int size, std::string& error) {
  const std::string lower = ToLower(hostPath);
  const bool svg =
      lower.size() >= 4 && (lower.substr(lower.size() - 4) == ".svg" ||
                            (lower.size() >= 5 && lower.substr(lower.size() - 5) == ".svgz"));
  return svg ? DrawSvg(hostPath, std::clamp(size, 1, 1024), error) : LoadPng(hostPath, error);
}

RgbaPicture ScalePicture(const RgbaPicture& picture, int width, int height) {
  RgbaPicture out;
  out.width = width;
  out.height = height;
  out.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  if (picture.width <= 0 || picture.height <= 0 || width <= 0 || height <= 0) return out;
  const std::vector<Tap> across = Taps(picture.width, width);
  const std::vector<Tap> down = Taps(picture.height, height);
  // Alpha-weighted colours, then across, then down.
  std::vector<double> weighted(static_cast<size_t>(picture.width) * picture.height * 4);
  for (size_t p = 0; p < weighted.size() / 4; ++p) {
    const double a = picture.rgba[p * 4 + 3] / 255.0;
    for (int c = 0; c < 3; ++c) weighted[p * 4 + c] = picture.rgba[p * 4 + c] * a;
    weighted[p * 4 + 3] = a;
  }
  std::vector<double> rows(static_cast<size_t>(width) * picture.height * 4, 0.0);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Tap& tap = across[static_cast<size_t>(x)];
      double* target = &rows[(static_cast<size_t>(y) * width + x) * 4];
      for (size_t k = 0; k < tap.weights.size(); ++k) {
        const double* source =
            &weighted[(static_cast<size_t>(y) * picture.width + tap.first + k) * 4];
        for (int c = 0; c < 4; ++c) target[c] += source[c] * tap.weights[k];
      }
    }
  }
  for (int y = 0; y < height; ++y) {
    const Tap& tap = down[static_cast<size_t>(y)];
    for (int x = 0; x < width; ++x) {
      double sum[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < tap.weights.size(); ++k) {
        const double* source = &rows[((tap.first + k) * width + x) * 4];
        for (int c = 0; c < 4; ++c) sum[c] += source[c] * tap.weights[k];
      }
      uint8_t* target = &out.rgba[(static_cast<size_t>(y) * width + x) * 4];
      const double a = std::clamp(sum[3], 0.0, 1.0);
      for (int c = 0; c < 3; ++c) {
        target[c] =
            static_cast<uint8_t>(a <= 0 ? 0 : std::clamp(std::lround(sum[c] / a), 0L, 255L));
      }
      target[3] = static_cast<uint8_t>(std::lround(a * 255));
    }
  }
  return out;
}

int NearestPaletteColour(int red, int green, int blue) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const DacColor& c = StandardPalette[i];
    const long dr = red - Level(c.red), dg = green - Level(c.green), db = blue - Level(c.blue);
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

IconPixels IconFromPicture(const RgbaPicture& picture, IconColours colours) {
  IconPixels icon;
  icon.fill(-1);
  if (picture.width <= 0 || picture.height <= 0) return icon;
  // Fitted into the square, proportions kept, centred.
  const int longer = std::max(picture.width, picture.height);
  const int width = std::max(1, static_cast<int>(std::lround(32.0 * picture.width / longer)));
  const int height = std::max(1, static_cast<int>(std::lround(32.0 * picture.height / longer)));
  const RgbaPicture fitted = picture.width == width && picture.height == height
                                 ? picture
                                 : ScalePicture(picture, width, height);
  const int left = (IconSide - width) / 2, top = (IconSide - height) / 2;

  // The colour each opaque pixel still owes, carried forward when diffusing.
  std::vector<double> error(static_cast<size_t>(width + 2) * (height + 1) * 3, 0.0);
  auto owed = [&](int x, int y) {
    return &error[(static_cast<size_t>(y) * (width + 2) + x + 1) * 3];
  };
  for (int y = 0; y < height; ++y) {
    const bool backwards = colours == IconColours::Diffused && y % 2 == 1;
    for (int i = 0; i < width; ++i) {
      const int x = backwards ? width - 1 - i : i;
      const uint8_t* p = &fitted.rgba[(static_cast<size_t>(y) * width + x) * 4];
      if (p[3] < 128) continue;
      double wanted[3];
      for (int c = 0; c < 3; ++c) wanted[c] = std::clamp(p[c] + owed(x, y)[c], 0.0, 255.0);
      const int colour = NearestPaletteColour(static_cast<int>(std::lround(wanted[0])),
                                              static_cast<int>(std::lround(wanted[1])),
                                              static_cast<int>(std::lround(wanted[2])));
      const int at = (top + y) * IconSide + left + x;
      icon[static_cast<size_t>(at)] = static_cast<int16_t>(colour);
      if (colours != IconColours::Diffused) continue;
      const DacColor& got = StandardPalette[colour];
      const double miss[3] = {wanted[0] - Level(got.red), wanted[1] - Level(got.green),
                              wanted[2] - Level(got.blue)};
      const int ahead = backwards ? -1 : 1;
      for (int c = 0; c < 3; ++c) {
        owed(x + ahead, y)[c] += miss[c] * 7 / 16;
        owed(x - ahead, y + 1)[c] += miss[c] * 3 / 16;
        owed(x, y + 1)[c] += miss[c] * 5 / 16;
        owed(x + ahead, y + 1)[c] += miss[c] * 1 / 16;
      }
    }
  }
  return icon;
}

std::vector<uint8_t> IconFileBytes(const IconPixels& pixels) {
  static const std::string header = "TARVOBIF1";
  std::vector<uint8_t> bytes(header.begin(), header.end());
  for (const int16_t p : pixels) {
    const auto v = static_cast<uint16_t>(p);
    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  return bytes;
}
