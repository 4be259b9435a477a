// The start-up screen with the shipped install tree: a first start shows the
// empty desktop in the Default theme's colours; a restart shows the saved
// desktop picture as it was.
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Canvas.h"
#include "Fixture.h"
#include "Screen.h"
#include "Screens.h"
#include "Text.h"
#include "Theme.h"

namespace {

namespace fs = std::filesystem;

// An 8-bit palette PNG as the screenshots are written: pixel values and the
// palette in 8-bit levels.
struct PaletteImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  std::vector<png_color> palette;
};

bool ReadPalettePng(const std::string& path, PaletteImage& image) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  const bool palette8 =
      png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE && png_get_bit_depth(png, info) == 8;
  png_colorp entries = nullptr;
  int count = 0;
  if (palette8) png_get_PLTE(png, info, &entries, &count);
  if (palette8 && entries) {
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.palette.assign(entries, entries + count);
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
      png_read_row(png, &image.pixels[static_cast<size_t>(y) * image.width], nullptr);
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return palette8 && entries;
}

uint8_t Level8(int level6) {
  return static_cast<uint8_t>(level6 * 255 / 63);
}

class StartupScreenTest : public ShellTest {};

TEST_F(StartupScreenTest, FirstStartShowsTheEmptyDesktopInTheDefaultColours) {
  // The install check wants the program in the install directory.
  fs::copy_file(BinDir() + "/TARVO100.EXE", root + "/TARVO100.EXE");
  const std::string script = tempRoot + "/start.txt";
  const std::string shot = tempRoot + "/desktop.png";
  std::ofstream(script) << "shot " << shot << "\nkey Esc\n";
  const ChildResult result = RunChild({BinDir() + "/TARVO100.EXE", "/BOOT"},
                                      {{"TARVO_VIDEO", "headless"},
                                       {"TARVO_SCRIPT", script},
                                       {"TARVO_SHOT", tempRoot + "/end.png"},
                                       {"TARVO100", root}},
                                      root);
  EXPECT_TRUE(result.code == 1 || result.code == 3) << result.code << "\n"
                                                    << result.out << result.err;
  EXPECT_EQ(result.out.find("font files"), std::string::npos) << result.out;
  PaletteImage image;
  ASSERT_TRUE(ReadPalettePng(shot, image)) << result.out << result.err;
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 480);
  // Whatever the desktop draws on it, most of the screen is the Default
  // theme's desktop colour, cyan (3), and so are the bottom corners.
  const size_t desktop = std::count(image.pixels.begin(), image.pixels.end(), 3);
  EXPECT_GT(desktop, image.pixels.size() / 2);
  EXPECT_EQ(image.pixels[ScreenPixels - 640], 3);
  EXPECT_EQ(image.pixels[ScreenPixels - 1], 3);
  ASSERT_GE(image.palette.size(), 16u);
  EXPECT_EQ(image.palette[3].red, 0);
  EXPECT_EQ(image.palette[3].green, Level8(42));
  EXPECT_EQ(image.palette[3].blue, Level8(42));
  EXPECT_EQ(image.palette[6].red, Level8(31));
  EXPECT_EQ(image.palette[6].green, Level8(31));
  EXPECT_EQ(image.palette[12].red, 255);
  EXPECT_EQ(image.palette[12].green, 0);
}

TEST_F(StartupScreenTest, RestartShowsTheSavedDesktopPixelForPixel) {
  OpenShell();
  const std::vector<uint8_t> fresh = Pixels();
  EXPECT_TRUE(std::all_of(fresh.begin(), fresh.end(), [](uint8_t p) { return p == 3; }))
      << "the empty desktop in the Default theme's colour";
  EXPECT_EQ(ThemeColors.ClrTitlebar, 0);
  EXPECT_EQ(ThemeColors.Clr3DShadow, 8);
  ReviewShot("startup_empty_desktop");

  // Something to remember: a few boxes and a line of each font.
  FillBox(20, 40, 300, 200, ThemeColors.ClrWindow);
  DrawBox(20, 40, 300, 200, 0);
  DrawText("The saved desktop", 30, 50, ThemeColors.ClrWindowText, Font::Heading);
  DrawText("comes back as it was.", 30, 70, ThemeColors.ClrWindowText, Font::Normal);
  DrawText("80 columns: 0123456789", 30, 90, ThemeColors.ClrWindowText, Font::System);
  GreyOutScreen();
  SaveScreen("DESKTOP");
  const std::vector<uint8_t> saved = Pixels();

  // The process ends with the dump kept; the next one starts without "/BOOT".
  SetTextMode();
  ResetCanvas();
  OpenCanvas();
  EXPECT_EQ(Pixels(), saved);
  EXPECT_EQ(TheCanvas().palette[9].blue, 63);
  ReviewShot("startup_restored_desktop");
}

}  // namespace
