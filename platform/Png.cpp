/*
 * Writes the current canvas to a PNG file through libpng, one row at a time.
 */
#include "Png.h"

#include <png.h>

#include <cstdio>

#include "Canvas.h"

bool WriteCanvasPng(const std::string& hostPath) {
  FILE* file = std::fopen(hostPath.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp, which then returns nonzero. The
  // cleanup below therefore also serves failures in the calls further down.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  const Canvas& canvas = TheCanvas();
  png_init_io(png, file);
  png_set_IHDR(png, info, ScreenWidth, ScreenHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    // Palette levels run from 0 to 63 and are stretched to 0 to 255: 63 gives 255, 32 gives 129.
    palette[i].red = static_cast<png_byte>(canvas.palette[i].red * 255 / 63);
    palette[i].green = static_cast<png_byte>(canvas.palette[i].green * 255 / 63);
    palette[i].blue = static_cast<png_byte>(canvas.palette[i].blue * 255 / 63);
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < ScreenHeight; ++y) {
    png_write_row(png, const_cast<png_bytep>(&canvas.pixels[static_cast<size_t>(y) * ScreenWidth]));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only now, so a full disk can first show here.
  return std::fclose(file) == 0;
}
