/*
 * Turns picture files into small palette icons. A PNG is read whole as bytes, decoded row by row
 * through PngRows and, where a fitted size is wanted, scaled by RowScaler as the rows arrive; an
 * SVG goes to DrawSvg instead. IconFromPicture then fits the pixels into a square and picks a
 * palette colour for each opaque one, with -1 for the rest. ConvertIconFile runs this chain in a
 * limited child process and takes the pixels back as raw bytes. RowScaler needs its source rows in
 * order from the top, and Finish after the last.
 */
#include "IconPicture.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "Canvas.h"
#include "HostFile.h"
#include "Process.h"
#include "Strings.h"
#include "SvgDrawing.h"

namespace {

constexpr int IconSide = 32;

// The size a picture of width x height takes fitted into side x side, its
// proportions kept.
std::pair<int, int> FittedSize(int width, int height, int side) {
  // The longer side becomes exactly side, also when that enlarges the picture: 100x50 into 32
  // gives 32x16. A very thin picture keeps at least one pixel, as 1000x10 gives 32x1 and not 32x0.
  // Both sides must be positive, since the longer one is a divisor.
  const int longer = std::max(width, height);
  return {std::max(1, static_cast<int>(std::lround(double(side) * width / longer))),
          std::max(1, static_cast<int>(std::lround(double(side) * height / longer)))};
}

int Level(uint8_t sixBit) {
  // Spreads 0..63 over 0..255, so that palette levels compare with picture bytes: 42 becomes 170
  // and 63 becomes 255.
  return sixBit * 255 / 63;
}

using Tap = RowScaler::Tap;

// The weights of a tent filter for each target position along one axis.
std::vector<Tap> Taps(int from, int to) {
  const double step = static_cast<double>(from) / to;
  // When shrinking, the tent widens with the step so that every source pixel counts somewhere.
  // When enlarging it stays at 1, which gives linear interpolation between neighbours.
  const double radius = std::max(step, 1.0);
  std::vector<Tap> taps(static_cast<size_t>(to));
  for (int i = 0; i < to; ++i) {
    // Pixel centres of both scales are lined up. From 4 to 2 the step and radius are 2, and target
    // 0 has its centre at 0.5: sources 0, 1 and 2 weigh 0.75, 0.75 and 0.25, which become 3/7, 3/7
    // and 1/7 after the division by their total.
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
    // Weights sum to 1 even where the tent is cut off at an edge, so borders do not darken or turn
    // transparent.
    for (double& w : tap.weights) w /= total;
  }
  return taps;
}

}  // namespace

namespace {

// Bounds memory as well as size: a row takes at most 16 KiB as RGBA, a whole picture 64 MiB.
constexpr int MaxPngSide = 4096;
// An interlaced PNG comes in passes over the whole picture, so it is held
// whole: only up to this many pixels.
constexpr int64_t MaxInterlacedPixels = 1 << 20;

// Where the rows of a PNG go: Begin learns the size (and may refuse it),
// Row(y) gives the buffer for row y, of width RGBA pixels, which End reads.
struct PngRows {
  virtual ~PngRows() = default;
  virtual bool Begin(int width, int height, bool interlaced, std::string& error) = 0;
  virtual uint8_t* Row(int y) = 0;
  // Called once per row, in the last pass, when the row's pixels are final.
  virtual void RowDone(int y) = 0;
};

// A fixed array and no string, so that the message survives the long jump with nothing to free.
struct PngFailure {
  char message[200] = "";
};

// libpng requires that its error handler not return. The message is copied, cut to fit, and the
// jump lands at the setjmp in DecodePng.
[[noreturn]] void PngError(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", message);
  png_longjmp(png, 1);
}

// Given to libpng so that it does not print its warnings to standard error.
void PngWarning(png_structp, png_const_charp) {}

struct PngSource {
  const std::string* bytes;
  size_t at;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // at never passes the size, so the subtraction cannot wrap. png_error does not return, so the
  // copy below runs only when enough bytes are left.
  if (count > source->bytes->size() - source->at) png_error(png, "the file ends too soon");
  std::memcpy(out, source->bytes->data() + source->at, count);
  source->at += count;
}

// Decodes a PNG's bytes as 8-bit RGBA into rows. Only plain values live in
// this frame, as libpng leaves it by a long jump on a damaged file.
bool DecodePng(const std::string& bytes, PngRows& rows, std::string& error) {
  PngFailure failure;
  PngSource source{&bytes, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "out of memory";
    return false;
  }
  // Errors raised by the libpng calls below come back here. png and info are set before this point
  // and not changed until then, so their values still hold after the jump; rows belongs to the
  // caller, whose frame the jump does not skip.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = failure.message;
    return false;
  }
  png_set_read_fn(png, &source, ReadPngBytes);
  // Set before the header is read, so that libpng itself refuses an oversized picture.
  png_set_user_limits(png, MaxPngSide, MaxPngSide);
  png_read_info(png, info);
  // Together these bring the PNG colour types to four bytes a pixel: palettes and low bit depths
  // are expanded, 16 bits cut to 8, grey tripled, and alpha 255 added where there is none. Colours
  // stay unmultiplied by alpha, as RowScaler expects them.
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
  // Must come before png_read_update_info. It gives 7 passes for an interlaced picture and 1 for
  // any other.
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const int width = static_cast<int>(png_get_image_width(png, info));
  const int height = static_cast<int>(png_get_image_height(png, info));
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4 ||
      !rows.Begin(width, height, passes > 1, error)) {
    // Begin gives its own reason when it refuses; an empty one means that the row length did not
    // match.
    if (error.empty()) error = "an unusual PNG layout";
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < height; ++y) {
      // Each pass fills in only its own pixels, so an interlaced picture needs the same buffer for
      // row y in every pass, with the earlier pixels still in it.
      png_read_row(png, rows.Row(y), nullptr);
      if (pass == passes - 1) rows.RowDone(y);
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Rows of a whole picture, or of one scaled as they come (with the whole
// picture held only for an interlaced one).
struct PictureRows : PngRows {
  int fitSide = 0;  // 0: the whole picture
  RgbaPicture whole;
  std::vector<uint8_t> row;
  std::optional<RowScaler> scaler;
  bool interlaced = false;

  bool Begin(int width, int height, bool inPasses, std::string& error) override {
    if (width <= 0 || height <= 0 || width > MaxPngSide || height > MaxPngSide) {
      error = "a picture of " + std::to_string(width) + "x" + std::to_string(height) +
              " pixels is not an icon";
      return false;
    }
    interlaced = inPasses;
    // Only rows that arrive finished can be scaled as they come. One row buffer then serves the
    // whole picture, where the other path holds every pixel.
    if (fitSide > 0 && !interlaced) {
      const auto [fitWidth, fitHeight] = FittedSize(width, height, fitSide);
      scaler.emplace(width, height, fitWidth, fitHeight);
      row.resize(static_cast<size_t>(width) * 4);
      return true;
    }
    if (interlaced && static_cast<int64_t>(width) * height > MaxInterlacedPixels) {
      error = "an interlaced picture this large is not an icon";
      return false;
    }
    whole.width = width;
    whole.height = height;
    whole.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    return true;
  }
  uint8_t* Row(int y) override {
    // With a scaler every row shares one buffer, so RowDone has to pass it on before the next row
    // is read.
    return scaler ? row.data() : &whole.rgba[static_cast<size_t>(y) * whole.width * 4];
  }
  void RowDone(int) override {
    if (scaler) scaler->AddRow(row.data());
  }
  // To be called once, after decoding: the whole picture may be moved out. An interlaced picture
  // with a fitted size is scaled only here.
  RgbaPicture Result() {
    if (scaler) return scaler->Finish();
    if (fitSide > 0) {
      const auto [fitWidth, fitHeight] = FittedSize(whole.width, whole.height, fitSide);
      return ScalePicture(whole, fitWidth, fitHeight);
    }
    return std::move(whole);
  }
};

bool IsSvgName(const std::string& hostPath) {
  const std::string lower = ToLower(hostPath);
  return lower.ends_with(".svg") || lower.ends_with(".svgz");
}

std::optional<RgbaPicture> LoadPng(const std::string& hostPath, int fitSide, std::string& error) {
  int failure = 0;
  const std::optional<std::string> bytes = ReadHostBytes(hostPath, ReadCap::Picture, &failure);
  if (!bytes) {
    error = FileErrorText(failure);
    return std::nullopt;
  }
  PictureRows rows;
  rows.fitSide = fitSide;
  if (!DecodePng(*bytes, rows, error)) return std::nullopt;
  return rows.Result();
}

}  // namespace

std::optional<RgbaPicture> LoadPicture(const std::string& hostPath, int size, std::string& error) {
  // size matters for an SVG alone, clamped so that 0 draws at 1 and 5000 at 1024. A PNG keeps its
  // own size, which the 0 below asks for.
  if (IsSvgName(hostPath)) return DrawSvg(hostPath, std::clamp(size, 1, 1024), error);
  return LoadPng(hostPath, 0, error);
}

std::optional<RgbaPicture> LoadFittedPicture(const std::string& hostPath, int side,
                                             std::string& error) {
  if (IsSvgName(hostPath)) return DrawSvg(hostPath, side, error);
  // A side of 0 or less would load a PNG unscaled, as PictureRows scales only for a positive one.
  return LoadPng(hostPath, side, error);
}

RowScaler::RowScaler(int fromWidth, int fromHeight, int toWidth, int toHeight)
    : toWidth_(toWidth), toHeight_(toHeight) {
  // With a size that is not positive the tables stay empty: AddRow then does nothing and Finish
  // gives a fully transparent picture.
  if (fromWidth <= 0 || fromHeight <= 0 || toWidth <= 0 || toHeight <= 0) return;
  across_ = Taps(fromWidth, toWidth);
  down_ = Taps(fromHeight, toHeight);
  sums_.assign(static_cast<size_t>(toWidth) * toHeight * 4, 0.0);
  row_.assign(static_cast<size_t>(toWidth) * 4, 0.0);
}

void RowScaler::AddRow(const uint8_t* rgba) {
  if (down_.empty()) return;
  const int y = rows_++;
  // Alpha-weighted colours across the row, then onto each target row whose
  // filter takes this row, in the order of the rows.
  std::fill(row_.begin(), row_.end(), 0.0);
  for (int x = 0; x < toWidth_; ++x) {
    const Tap& tap = across_[static_cast<size_t>(x)];
    double* target = &row_[static_cast<size_t>(x) * 4];
    for (size_t k = 0; k < tap.weights.size(); ++k) {
      const uint8_t* p = rgba + (static_cast<size_t>(tap.first) + k) * 4;
      // Weighting by alpha keeps the hidden colour of transparent pixels out of the mix. Opaque
      // red and transparent green at half each sum to red 127.5 and alpha 0.5, which Finish
      // divides back to red 255 and green 0.
      const double a = p[3] / 255.0;
      const double source[4] = {p[0] * a, p[1] * a, p[2] * a, a};
      for (int c = 0; c < 4; ++c) target[c] += source[c] * tap.weights[k];
    }
  }
  for (int ty = 0; ty < toHeight_; ++ty) {
    const Tap& tap = down_[static_cast<size_t>(ty)];
    // The position of this source row among the target row's weights; outside them the row adds
    // nothing. Target rows can overlap, so one source row may feed several.
    const int k = y - tap.first;
    if (k < 0 || k >= static_cast<int>(tap.weights.size())) continue;
    double* sum = &sums_[static_cast<size_t>(ty) * toWidth_ * 4];
    for (size_t i = 0; i < row_.size(); ++i)
      sum[i] += row_[i] * tap.weights[static_cast<size_t>(k)];
  }
}

RgbaPicture RowScaler::Finish() const {
  RgbaPicture out;
  out.width = toWidth_;
  out.height = toHeight_;
  out.rgba.assign(static_cast<size_t>(std::max(toWidth_, 0)) * std::max(toHeight_, 0) * 4, 0);
  if (sums_.empty()) return out;
  for (size_t p = 0; p < out.rgba.size() / 4; ++p) {
    const double* sum = &sums_[p * 4];
    uint8_t* target = &out.rgba[p * 4];
    const double a = std::clamp(sum[3], 0.0, 1.0);
    for (int c = 0; c < 3; ++c) {
      // Undoes the alpha weighting of AddRow. Where alpha is 0 there is no colour to recover, and
      // black avoids the division.
      target[c] = static_cast<uint8_t>(a <= 0 ? 0 : std::clamp(std::lround(sum[c] / a), 0L, 255L));
    }
    target[3] = static_cast<uint8_t>(std::lround(a * 255));
  }
  return out;
}

RgbaPicture ScalePicture(const RgbaPicture& picture, int width, int height) {
  RowScaler scaler(picture.width, picture.height, width, height);
  for (int y = 0; y < picture.height; ++y) {
    scaler.AddRow(&picture.rgba[static_cast<size_t>(y) * picture.width * 4]);
  }
  return scaler.Finish();
}

int NearestPaletteColour(int red, int green, int blue) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const DacColor& c = StandardPalette[i];
    const long dr = red - Level(c.red), dg = green - Level(c.green), db = blue - Level(c.blue);
    const long distance = dr * dr + dg * dg + db * db;
    // The first colour is taken unconditionally, as -1 marks that there is none yet. The strict
    // comparison gives a tie to the lower index.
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
  const std::pair<int, int> size = FittedSize(picture.width, picture.height, IconSide);
  const int width = size.first, height = size.second;
  const RgbaPicture fitted = picture.width == width && picture.height == height
                                 ? picture
                                 : ScalePicture(picture, width, height);
  // A 32x16 picture gets left 0 and top 8. With an odd remainder the spare line falls on the right
  // or at the bottom.
  const int left = (IconSide - width) / 2, top = (IconSide - height) / 2;

  // The colour each opaque pixel still owes, carried forward when diffusing.
  std::vector<double> error(static_cast<size_t>(width + 2) * (height + 1) * 3, 0.0);
  // Clang before C++20's rules takes no structured binding into a lambda.
  auto owed = [&, w = width](int x, int y) {
    return &error[(static_cast<size_t>(y) * (w + 2) + x + 1) * 3];
  };
  for (int y = 0; y < height; ++y) {
    // Alternate rows run the other way when diffusing, so that the carried error does not drift to
    // one side and draw slanted patterns.
    const bool backwards = colours == IconColours::Diffused && y % 2 == 1;
    for (int i = 0; i < width; ++i) {
      const int x = backwards ? width - 1 - i : i;
      const uint8_t* p = &fitted.rgba[(static_cast<size_t>(y) * width + x) * 4];
      // Less than half opaque stays -1. Any error carried to such a pixel is dropped, not passed
      // on.
      if (p[3] < 128) continue;
      double wanted[3];
      // Clamped before the miss is measured, so that error cannot pile up where the palette lacks
      // a close colour. Without diffusion nothing is owed and this is the pixel itself.
      for (int c = 0; c < 3; ++c) wanted[c] = std::clamp(p[c] + owed(x, y)[c], 0.0, 255.0);
      const int colour = NearestPaletteColour(static_cast<int>(std::lround(wanted[0])),
                                              static_cast<int>(std::lround(wanted[1])),
                                              static_cast<int>(std::lround(wanted[2])));
      const int at = (top + y) * IconSide + left + x;
      icon[static_cast<size_t>(at)] = colour;
      if (colours != IconColours::Diffused) continue;
      const DacColor& got = StandardPalette[colour];
      const double miss[3] = {wanted[0] - Level(got.red), wanted[1] - Level(got.green),
                              wanted[2] - Level(got.blue)};
      const int ahead = backwards ? -1 : 1;
      for (int c = 0; c < 3; ++c) {
        // Floyd-Steinberg shares, adding up to 16/16: a miss of 16 sends 7 to the next pixel in
        // the row's direction and 3, 5 and 1 to the row below. They go only to pixels not yet
        // visited, which is why ahead flips with the direction.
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
  // Each pixel is a little-endian 16-bit signed field.
  for (const int p : pixels) {
    // The conversion to unsigned keeps the two's complement bits, so -1 is written as FF FF and 5
    // as 05 00.
    const auto v = static_cast<uint16_t>(p);
    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  return bytes;
}

std::optional<IconPixels> ConvertIconFile(const std::string& hostPath, std::string& error,
                                          IconColours colours) {
  // The drawing module is loaded here, once, so that each child has it.
  if (IsSvgName(hostPath) && !PrepareSvgDrawing(error)) return std::nullopt;
  ChildLimits limits;
  const std::optional<std::string> bytes = RunLimited(
      [&](std::string& reason) -> std::optional<std::string> {
        // One drawing thread: a child needs no more, and each would take
        // memory of the child's share.
        SetEnv("RAYON_NUM_THREADS", "1");
        const std::optional<RgbaPicture> picture = LoadFittedPicture(hostPath, IconSide, reason);
        if (!picture) return std::nullopt;
        const IconPixels pixels = IconFromPicture(*picture, colours);
        // The array's raw memory is the message. That works because both ends are the same
        // program, with the same element size and byte order.
        return std::string(reinterpret_cast<const char*>(pixels.data()),
                           pixels.size() * sizeof pixels[0]);
      },
      limits, error);
  if (!bytes) return std::nullopt;
  IconPixels pixels;
  // The copy below relies on this exact length; it checks the size only, not the colour values.
  if (bytes->size() != pixels.size() * sizeof pixels[0]) {
    error = "the icon came back damaged";
    return std::nullopt;
  }
  std::memcpy(pixels.data(), bytes->data(), bytes->size());
  return pixels;
}
