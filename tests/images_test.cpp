// Icons: the file layout, transparency, clipping and the placeholder.
#include "Images.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "WidgetSupport.h"

namespace {

namespace fs = std::filesystem;

class ImageTest : public WidgetTest {
 protected:
  // Writes DATA\IMAGES\<file> with pixel (i, j) = pixel(i, j), 2057 bytes.
  void WriteIcon(const std::string& file, const std::function<int(int, int)>& pixel) {
    std::string bytes = "TEST-ICON";
    for (int j = 0; j < 32; ++j) {
      for (int i = 0; i < 32; ++i) {
        const auto v = static_cast<uint16_t>(static_cast<int16_t>(pixel(i, j)));
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>(v >> 8);
      }
    }
    WriteText("DATA\\IMAGES\\" + file, bytes);
  }

  static ImageRecord Image(int x, int y, const std::string& name) {
    ImageRecord image;
    SetRect(image, x, y, 0, 0);
    image.name.Set(name);
    return image;
  }
};

// Column i, row j of the file: the integer at 9 + 2 * (32 * j + i); negative
// values leave the screen as it is.
TEST_F(ImageTest, PixelsByColumnAndRowWithTransparency) {
  auto pattern = [](int i, int j) {
    if ((i + j) % 3 == 0) return -1;
    if (i == 31 && j == 0) return -32768;
    return (i + 2 * j) % 16;
  };
  WriteIcon("TESTPAT.BIF", pattern);
  ImageRecord image = Image(200, 100, "TESTPAT");
  DrawImage(image);
  EXPECT_EQ(image.width, 31);
  EXPECT_EQ(image.height, 31);
  for (int j = 0; j < 32; ++j) {
    for (int i = 0; i < 32; ++i) {
      const int v = pattern(i, j);
      ASSERT_EQ(GetPixel(200 + i, 100 + j), v < 0 ? Background : v) << i << "," << j;
    }
  }
  EXPECT_EQ(CountColour(0, 0, 639, 479, Background) - CountColour(200, 100, 231, 131, Background),
            640 * 480 - 32 * 32);
}

TEST_F(ImageTest, AllTransparentDrawsNothing) {
  WriteIcon("CLEAR.BIF", [](int, int) { return -1; });
  const std::vector<uint8_t> before = Pixels();
  ImageRecord image = Image(10, 10, "CLEAR");
  DrawImage(image);
  EXPECT_EQ(ScreenDiff(Pixels(), before), "");
}

// At x = 620 the columns past 639 are cut off, not wrapped onto the next rows.
TEST_F(ImageTest, ClippedAtTheRightEdge) {
  WriteIcon("SOLID.BIF", [](int, int) { return 9; });
  ImageRecord image = Image(620, 100, "SOLID");
  DrawImage(image);
  EXPECT_EQ(CountColour(620, 100, 639, 131, 9), 20 * 32);
  EXPECT_EQ(CountColour(0, 0, 639, 479, 9), 20 * 32);
}

// The padded name field names the file without its blanks, in any letter case.
TEST_F(ImageTest, NameWithoutPaddingAnyCase) {
  WriteIcon("mylogo.bif", [](int i, int) { return i < 16 ? 2 : 10; });
  ImageRecord image = Image(50, 50, "MYLOGO  ");
  DrawImage(image);
  EXPECT_EQ(GetPixel(50, 50), 2);
  EXPECT_EQ(GetPixel(81, 81), 10);
}

// Icons are kept between draws, yet a file changed in any way shows at the
// next draw, even when it is rewritten at once with the same length.
TEST_F(ImageTest, AChangedFileShowsAtTheNextDraw) {
  struct Case {
    const char* what;
    std::function<void()> change;
    int colour;  // -1: the placeholder
  };
  const Case cases[] = {
      {"written", [&] { WriteIcon("CHANGES.BIF", [](int, int) { return 1; }); }, 1},
      {"rewritten, same length", [&] { WriteIcon("CHANGES.BIF", [](int, int) { return 2; }); }, 2},
      {"longer",
       [&] { WriteText("DATA\\IMAGES\\CHANGES.BIF", ReadText("DATA\\IMAGES\\CHANGES.BIF") + "x"); },
       2},
      {"removed", [&] { fs::remove(Host("DATA\\IMAGES\\CHANGES.BIF")); }, -1},
      {"written again", [&] { WriteIcon("CHANGES.BIF", [](int, int) { return 3; }); }, 3},
      {"replaced by a rename",
       [&] {
         WriteIcon("OTHER.BIF", [](int, int) { return 4; });
         fs::rename(Host("DATA\\IMAGES\\OTHER.BIF"), Host("DATA\\IMAGES\\CHANGES.BIF"));
       },
       4},
      {"cut short", [&] { WriteText("DATA\\IMAGES\\CHANGES.BIF", "TEST-ICON"); }, -1},
  };
  for (const Case& c : cases) {
    c.change();
    ClearScreen();
    ImageRecord image = Image(100, 100, "CHANGES");
    DrawImage(image);
    if (c.colour >= 0) {
      EXPECT_EQ(CountColour(100, 100, 131, 131, c.colour), 32 * 32) << c.what;
    } else {
      EXPECT_EQ(CountColour(101, 101, 130, 130, 4) + CountColour(101, 101, 130, 130, 15), 30 * 30)
          << c.what;
    }
  }
}

// In a batch each file is looked at once: a change shows after the batch.
TEST_F(ImageTest, ABatchLooksAtEachFileOnce) {
  WriteIcon("BATCH.BIF", [](int, int) { return 1; });
  ImageRecord image = Image(100, 100, "BATCH");
  {
    IconBatch batch;
    DrawImage(image);
    WriteIcon("BATCH.BIF", [](int, int) { return 2; });
    ClearScreen();
    DrawImage(image);
    EXPECT_EQ(CountColour(100, 100, 131, 131, 1), 32 * 32);
  }
  ClearScreen();
  DrawImage(image);
  EXPECT_EQ(CountColour(100, 100, 131, 131, 2), 32 * 32);
}

TEST_F(ImageTest, PlaceholderForMissingEmptyAndShortFiles) {
  ImageRecord missing = Image(300, 200, "NOSUCH");
  DrawImage(missing);
  EXPECT_EQ(missing.width, 31);
  EXPECT_EQ(missing.height, 31);
  const std::vector<uint8_t> placeholder = Pixels();
  // A red box with a black outline and the two white words in it.
  EXPECT_EQ(CountColour(300, 200, 331, 200, 0) + CountColour(300, 231, 331, 231, 0) +
                CountColour(300, 201, 300, 230, 0) + CountColour(331, 201, 331, 230, 0),
            4 * 31);
  const int red = CountColour(301, 201, 330, 230, 4);
  const int white = CountColour(301, 201, 330, 230, 15);
  EXPECT_EQ(red + white, 30 * 30);
  EXPECT_GT(CountColour(301, 201, 330, 215, 15), 10) << "IMG";
  EXPECT_GT(CountColour(301, 216, 330, 230, 15), 10) << "ERR";
  EXPECT_EQ(CountColour(0, 0, 639, 479, Background), 640 * 480 - 32 * 32);
  ClearScreen();
  DrawText("IMG", 306, 204, 15, Font::Normal);
  DrawText("ERR", 306, 219, 15, Font::Normal);
  for (int y = 201; y <= 230; ++y) {
    for (int x = 301; x <= 330; ++x) {
      ASSERT_EQ(GetPixel(x, y) == 15, placeholder[y * ScreenWidth + x] == 15) << x << "," << y;
    }
  }

  std::string whole;
  WriteIcon("WHOLE.BIF", [](int, int) { return 1; });
  whole = ReadText("DATA\\IMAGES\\WHOLE.BIF");
  ASSERT_EQ(whole.size(), 2057u);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"EMPTY", ""},
      {"HEADER", whole.substr(0, 9)},
      {"SHORT", whole.substr(0, 2056)},
  };
  for (const Case& e : cases) {
    WriteText(std::string("DATA\\IMAGES\\") + e.name + ".BIF", e.bytes);
    ClearScreen();
    ImageRecord image = Image(300, 200, e.name);
    DrawImage(image);
    EXPECT_EQ(image.width, 31);
    EXPECT_EQ(ScreenDiff(Pixels(), placeholder), "") << e.name;
  }
  // Exactly 2057 bytes, or more, is a whole icon.
  WriteText("DATA\\IMAGES\\LONGER.BIF", whole + "trailing bytes");
  for (const char* name : {"WHOLE", "LONGER"}) {
    ClearScreen();
    ImageRecord image = Image(300, 200, name);
    DrawImage(image);
    EXPECT_EQ(CountColour(300, 200, 331, 231, 1), 32 * 32) << name;
  }
}

}  // namespace
