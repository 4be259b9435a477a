/*
 * Reads and writes PNG files through libpng, turns RGBA images into 16-colour icons and back, and
 * paints a sheet of icons. ReadPng and WritePng own the file, the pixels and the row pointers,
 * while DecodePng and EncodePng make the libpng calls. They are split because libpng leaves on an
 * error by longjmp, which must not skip a destructor. The error text travels in a PngErrorState
 * and ends up in an IconError. All painting on the sheet goes through Fill, which clips to the
 * image.
 */
#include "IconPng.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace icongen {

namespace {

// unique_ptr calls this only for a non-null file. The result of fclose is dropped here, which is
// why WritePng closes its file itself.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors through this; we keep the text and jump back.
struct PngErrorState {
  // A fixed array, so that storing a message in the error callback allocates nothing.
  char message[256] = "";
};

// libpng requires that this never returns. The jump lands at the setjmp in DecodePng or EncodePng,
// and a message too long for the buffer is cut off.
void OnPngError(png_structp png, png_const_charp msg) {
  auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", msg);
  png_longjmp(png, 1);
}

// With a null pointer in its place libpng would print warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

// The libpng part of reading. Only trivially destructible locals live across
// setjmp here; on error it returns false with the message in `state`.
bool DecodePng(std::FILE* file, PngErrorState& state, RgbaImage& image,
               std::vector<png_bytep>& rows) {
  // The address of `state` is what OnPngError gets back from png_get_error_ptr, so `state` must
  // outlive `png`.
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
  if (png == nullptr) {
    std::snprintf(state.message, sizeof state.message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    std::snprintf(state.message, sizeof state.message, "out of memory");
    return false;
  }
  // setjmp returns 0 at first and the code goes on. An error in a libpng call below comes back
  // here with a non-zero value, and the structs are freed in this one place. `png` and `info` do
  // not change in between, so their values still hold after the jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  // ReadPng has already taken the 8 signature bytes from the file, so libpng must not look for
  // them again.
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);

  png_uint_32 width = png_get_image_width(png, info);
  png_uint_32 height = png_get_image_height(png, info);
  int colour_type = png_get_color_type(png, info);
  int depth = png_get_bit_depth(png, info);

  // From here to png_read_update_info the transforms are only requested. Together they bring each
  // colour type to 8-bit RGBA: a 4-bit grey image, for example, is widened to 8 bits, spread to
  // RGB and given an alpha byte.
  if (colour_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour_type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_scale_16(png);
  if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(png);
  }
  // Adds an opaque alpha byte only where the file has neither an alpha channel nor a tRNS chunk;
  // the tRNS case got its alpha above.
  if (!(colour_type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  }
  // Has to come before png_read_update_info. The pass count it returns is not needed, because
  // png_read_image runs all the passes itself.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  // The buffer below has 4 bytes per pixel, and libpng would write past the end of a row if its
  // own rows were longer.
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
    std::snprintf(state.message, sizeof state.message, "unexpected pixel layout");
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // Icons are tiny; anything huge is not worth decoding to report its size.
  if (static_cast<unsigned long long>(width) * height > 64ull * 1024 * 1024) {
    // Reports success with the size alone and fills in no pixels, so a caller must check the size
    // before touching them, as IconFromImage does. A 10000x10000 image ends here, and the clamp
    // keeps huge sizes within an int.
    image.width = static_cast<int>(std::min<png_uint_32>(width, 1u << 30));
    image.height = static_cast<int>(std::min<png_uint_32>(height, 1u << 30));
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
  }
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  // The pixels must have their final size before the row pointers are taken, since a later
  // reallocation would leave those dangling.
  image.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = image.at(0, static_cast<int>(y));
  png_read_image(png, rows.data());
  // Reads on to the end of the file's chunks, so damage after the pixels is reported too.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// `rows` must already hold image.height pointers to rows of width * 4 bytes; `image` itself only
// supplies the size. Errors come back through setjmp as in DecodePng.
bool EncodePng(std::FILE* file, PngErrorState& state, const RgbaImage& image,
               std::vector<png_bytep>& rows) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
  if (png == nullptr) {
    std::snprintf(state.message, sizeof state.message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(state.message, sizeof state.message, "out of memory");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Success means only that the data went to stdio; the last of it may still sit in the buffer
  // until WritePng closes the file.
  return true;
}

}  // namespace

RgbaImage ReadPng(const std::string& path) {
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) throw IconError(path + ": cannot open file: " + std::strerror(errno));
  png_byte signature[8] = {};
  std::size_t got = std::fread(signature, 1, sizeof signature, file.get());
  // A file shorter than 8 bytes is refused here as well, before any libpng struct exists.
  if (got != sizeof signature || png_sig_cmp(signature, 0, sizeof signature) != 0) {
    throw IconError(path + ": not a PNG file");
  }
  PngErrorState state;
  RgbaImage image;
  std::vector<png_bytep> rows;
  if (!DecodePng(file.get(), state, image, rows)) {
    throw IconError(path + ": bad PNG file: " + state.message);
  }
  return image;
}

void WritePng(const std::string& path, const RgbaImage& image) {
  FilePtr file(std::fopen(path.c_str(), "wb"));
  if (!file) throw IconError(path + ": cannot create file: " + std::strerror(errno));
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    // libpng takes non-const rows even for writing, but does not change the pixels.
    rows[y] = const_cast<png_bytep>(image.at(0, y));
  }
  PngErrorState state;
  if (!EncodePng(file.get(), state, image, rows)) {
    throw IconError(path + ": cannot write PNG: " + state.message);
  }
  // release() gives up ownership so that FileCloser does not close the file a second time. The
  // result matters, because a full disk may only show when the buffer is flushed.
  if (std::fclose(file.release()) != 0) throw IconError(path + ": write error");
}

// Picks the palette entry with the smallest squared RGB distance. For 100, 100, 100 that is entry
// 8 (85, 85, 85) at 3 * 15 * 15 = 675.
int NearestColour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  int best = 0;
  long best_distance = -1;
  const auto& palette = Palette();
  for (int i = 0; i < 16; ++i) {
    long dr = r - palette[i].r;
    long dg = g - palette[i].g;
    long db = b - palette[i].b;
    long distance = dr * dr + dg * dg + db * db;
    // -1 means that nothing has been compared yet. The strict comparison keeps the lower number on
    // a tie.
    if (best_distance < 0 || distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

Icon IconFromImage(const RgbaImage& image, const std::string& name) {
  if (image.width != kIconSize || image.height != kIconSize) {
    throw IconError(name + ": image is " + std::to_string(image.width) + "x" +
                    std::to_string(image.height) + ", an icon must be 32x32");
  }
  Icon icon;
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      const std::uint8_t* p = image.at(x, y);
      // There is no partial transparency: alpha 127 becomes transparent, and 128 counts as fully
      // opaque without blending.
      icon.at(x, y) =
          p[3] < 128 ? kTransparent : static_cast<std::int16_t>(NearestColour(p[0], p[1], p[2]));
    }
  }
  return icon;
}

RgbaImage ImageFromIcon(const Icon& icon, int scale) {
  RgbaImage image(kIconSize * scale, kIconSize * scale);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // The division repeats each icon pixel in a block: at scale 4, columns 4 to 7 all come from
      // icon column 1.
      int value = icon.at(x / scale, y / scale);
      std::uint8_t* p = image.at(x, y);
      if (value < 0) continue;  // stays 0,0,0,0
      const Rgb& c = Palette()[value];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = 255;
    }
  }
  return image;
}

namespace {

// A 3x5 font for the sheet's labels, one string of 15 cells per glyph.
const char* Glyph(char c) {
  // Cells run row by row, three to a row: "###.#..#..#..#." is a bar on top and a stem of four
  // cells below it.
  static const struct {
    char c;
    const char* cells;
  } kFont[] = {
      {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."}, {'C', ".###..#..#...##"},
      {'D', "##.#.##.##.###."}, {'E', "####..##.#..###"}, {'F', "####..##.#..#.."},
      {'G', ".###..#.##.#.##"}, {'H', "#.##.#####.##.#"}, {'I', "###.#..#..#.###"},
      {'J', "..#..#..##.#.#."}, {'K', "#.##.###.#.##.#"}, {'L', "#..#..#..#..###"},
      {'M', "#.########.##.#"}, {'N', "##.#.##.##.##.#"}, {'O', ".#.#.##.##.#.#."},
      {'P', "##.#.###.#..#.."}, {'Q', ".#.#.##.###..##"}, {'R', "##.#.###.#.##.#"},
      {'S', ".###...#...###."}, {'T', "###.#..#..#..#."}, {'U', "#.##.##.##.####"},
      {'V', "#.##.##.##.#.#."}, {'W', "#.##.########.#"}, {'X', "#.##.#.#.#.##.#"},
      {'Y', "#.##.#.#..#..#."}, {'Z', "###..#.#.#..###"}, {'0', "####.##.##.####"},
      {'1', ".#.##..#..#.###"}, {'2', "##...#.#.#..###"}, {'3', "##...#.#...###."},
      {'4', "#.##.####..#..#"}, {'5', "####..##...###."}, {'6', ".###..####.####"},
      {'7', "###..#.#..#..#."}, {'8', "####.#####.####"}, {'9', "####.####..###."},
      {'-', "......###......"}, {'_', "............###"}, {'.', ".............#."},
  };
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const auto& g : kFont) {
    if (g.c == c) return g.cells;
  }
  // Any other character, a space included, becomes a hollow box with the same cells as '0'.
  return "####.##.##.####";
}

// Clips the rectangle to the image, so callers may pass one that lies partly or wholly outside.
// The right and bottom edges, x0 + w and y0 + h, are not painted.
void Fill(RgbaImage& image, int x0, int y0, int w, int h, Rgb c) {
  for (int y = std::max(0, y0); y < std::min(image.height, y0 + h); ++y) {
    for (int x = std::max(0, x0); x < std::min(image.width, x0 + w); ++x) {
      std::uint8_t* p = image.at(x, y);
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = 255;
    }
  }
}

// Lays down the background first; transparent pixels are skipped and let it show through.
void DrawIcon(RgbaImage& image, int x0, int y0, const Icon& icon, int scale, Rgb background) {
  Fill(image, x0, y0, kIconSize * scale, kIconSize * scale, background);
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      int value = icon.at(x, y);
      if (value >= 0) Fill(image, x0 + x * scale, y0 + y * scale, scale, scale, Palette()[value]);
    }
  }
}

void DrawText(RgbaImage& image, int x0, int y0, const std::string& text, int scale, Rgb c) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char* cells = Glyph(text[i]);
    for (int k = 0; k < 15; ++k) {
      if (cells[k] == '#') {
        // A character advances 4 cells, 3 for the glyph and 1 for the gap, which is 12 pixels at
        // scale 3. Cell k = 7 is column 1, row 2.
        int gx = x0 + static_cast<int>(i) * 4 * scale + (k % 3) * scale;
        Fill(image, gx, y0 + (k / 3) * scale, scale, scale, c);
      }
    }
  }
}

}  // namespace

// Each cell shows an icon at four times its size on cyan and on grey, with both again at actual
// size and the name below.
RgbaImage MakeSheet(const std::vector<NamedIcon>& icons, int columns) {
  constexpr int kBig = kIconSize * 4;
  constexpr int kPad = 12;
  constexpr int kLabel = 14;
  // With these constants a cell is 292 pixels wide and 198 high.
  const int cell_w = 2 * kBig + 3 * kPad;
  const int cell_h = kBig + kIconSize + 2 * kPad + kLabel;
  const int count = static_cast<int>(icons.size());
  // Keeps the column count between 1 and the number of icons, so the divisions below never divide
  // by zero. An empty list still gives one blank cell, 304x210 with the padding.
  columns = std::max(1, std::min(columns, std::max(1, count)));
  // Rounds up: 5 icons in 2 columns take 3 rows.
  const int rows = std::max(1, (count + columns - 1) / columns);
  RgbaImage sheet(columns * cell_w + kPad, rows * cell_h + kPad);
  const Rgb paper{232, 232, 224};
  const Rgb cyan = Palette()[3];
  const Rgb grey = Palette()[7];
  Fill(sheet, 0, 0, sheet.width, sheet.height, paper);
  for (int i = 0; i < count; ++i) {
    int x = kPad + (i % columns) * cell_w;
    int y = kPad + (i / columns) * cell_h;
    DrawIcon(sheet, x, y, icons[i].icon, 4, cyan);
    DrawIcon(sheet, x + kBig + kPad, y, icons[i].icon, 4, grey);
    int y1 = y + kBig + kPad / 2;
    // The strip is 80 pixels wide and 40 high. The grey fill below covers its right half from x +
    // 40, which leaves a 4-pixel border around both small icons.
    Fill(sheet, x, y1, kIconSize * 2 + 16, kIconSize + 8, cyan);
    DrawIcon(sheet, x + 4, y1 + 4, icons[i].icon, 1, cyan);
    Fill(sheet, x + kIconSize + 8, y1, kIconSize + 8, kIconSize + 8, grey);
    DrawIcon(sheet, x + kIconSize + 12, y1 + 4, icons[i].icon, 1, grey);
    // The name starts at x + 88, so 17 characters of 12 pixels fit before the next cell. A longer
    // name is partly painted over by that cell, or clipped at the edge of the sheet.
    DrawText(sheet, x + 2 * kIconSize + 24, y1 + 12, icons[i].name, 3, Rgb{0, 0, 0});
  }
  return sheet;
}

}  // namespace icongen
