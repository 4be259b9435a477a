// Tests of the icon tools: the source grid, the .BIF file and PNG conversion.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "IconFile.h"
#include "IconPng.h"

namespace fs = std::filesystem;
using namespace icongen;

namespace {

// Gives each test a scratch directory of its own, in which the helpers resolve plain file names.
// The test name and process id in its path keep tests that run at the same time in separate
// processes apart.
class IconTools : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("icongen_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    // A directory left by an aborted run could carry the same name after the process id is reused;
    // stale outputs in it would upset the checks that a file was not written.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // Runs after a failed ASSERT as well, so the directory does not outlive the test.
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // The same, quoted for the shell.
  std::string Arg(const std::string& name) const { return "'" + Path(name) + "'"; }

  void WriteText(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // tool is started on it. Binary mode keeps the line ends as given.
    std::ofstream(Path(name), std::ios::binary) << text;
  }

  // Runs a command; returns its exit code and leaves its stderr in `err`.
  int Run(const std::string& command, std::string& err) const {
    std::string err_path = Path("stderr.txt");
    // The command goes through the shell, which is why callers quote paths and may put a variable
    // assignment in front. Standard output is dropped.
    int status = std::system((command + " 2>'" + err_path + "' >/dev/null").c_str());
    std::ifstream in(err_path);
    std::stringstream ss;
    ss << in.rdbuf();
    err = ss.str();
    // A tool killed by a signal gives -1, which matches neither the 0 nor the 1 the tests expect,
    // so a crash is not taken for a reported error.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
};

// A grid using every value: colour (col + row) % 17 - 1 gives -1..15.
std::string AllValuesGrid() {
  std::string text = "# every value\n";
  for (int row = 0; row < kIconSize; ++row) {
    // The string starts with the transparent mark, so index k stands for value k - 1: column 2 of
    // row 1 has index 3, the digit 2.
    for (int col = 0; col < kIconSize; ++col) text += ".0123456789ABCDEF"[(col + row) % 17];
    text += '\n';
  }
  return text;
}

// Drops the header, which carries no picture data, so that two files compare by their pixels
// alone.
std::vector<std::uint8_t> PixelBytes(const std::vector<std::uint8_t>& bif) {
  return {bif.begin() + kHeaderSize, bif.end()};
}

TEST_F(IconTools, TextToBifToPngToBifKeepsEveryPixel) {
  WriteText("in.txt", AllValuesGrid());
  const std::string tool = "'" + std::string(TARVO_ICON_EXE) + "'";
  const std::string gen = "'" + std::string(BIFGEN_EXE) + "'";
  std::string err;
  // Each command reads the file the one before it wrote, so a failure has to end the test here.
  ASSERT_EQ(Run(gen + " " + Arg("in.txt") + " " + Arg("a.BIF"), err), 0) << err;
  ASSERT_EQ(Run(tool + " bif2png " + Arg("a.BIF") + " " + Arg("a.png"), err), 0) << err;
  ASSERT_EQ(Run(tool + " png2bif " + Arg("a.png") + " " + Arg("b.BIF"), err), 0) << err;

  std::vector<std::uint8_t> a = ReadFileBytes(Path("a.BIF"));
  std::vector<std::uint8_t> b = ReadFileBytes(Path("b.BIF"));
  ASSERT_EQ(a.size(), kBifSize);
  EXPECT_EQ(std::string(a.begin(), a.begin() + kHeaderSize), kSignature);
  EXPECT_EQ(PixelBytes(a), PixelBytes(b));
  // Pixel (col 2, row 1) is value 2: offset 9 + 2*(32*1 + 2).
  EXPECT_EQ(a[9 + 2 * 34], 2);
  // The high byte comes second, as the numbers are little-endian; -1 below is therefore 0xff
  // twice.
  EXPECT_EQ(a[9 + 2 * 34 + 1], 0);
  EXPECT_EQ(a[9], 0xff);  // (0,0) is transparent, -1
  EXPECT_EQ(a[10], 0xff);

  RgbaImage png = ReadPng(Path("a.png"));
  EXPECT_EQ(png.at(0, 0)[3], 0);
  // Pixel (1,0) holds colour 0. It must come out opaque, or colour 0 could not be told from
  // transparent.
  EXPECT_EQ(png.at(1, 0)[3], 255);
}

TEST_F(IconTools, ConvertTakesPicturesOfAnySizeAsTheShellDoes) {
  // A 64x64 PNG and an SVG of a bright green square in the middle half.
  RgbaImage big(64, 64);
  // Halving 64 to 32 takes pixels 16..47 to 8..23. The SVG's square, 50 to 150 of 200, shrinks to
  // the same cells, so one check serves both inputs. Pixels outside keep the alpha 0 of a new
  // image.
  for (int y = 16; y < 48; ++y) {
    for (int x = 16; x < 48; ++x) {
      std::uint8_t* p = big.at(x, y);
      // Each channel is 5 away from the SVG's #55ff55, so the PNG needs a nearest-colour match and
      // not an exact one.
      p[0] = 90;
      p[1] = 250;
      p[2] = 80;
      p[3] = 255;
    }
  }
  WritePng(Path("big.png"), big);
  WriteText("square.svg",
            "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='200'>"
            "<rect x='50' y='50' width='100' height='100' fill='#55ff55'/></svg>");
  const std::string tool = "'" + std::string(TARVO_ICON_EXE) + "'";
  std::string err;
  for (const char* in : {"big.png", "square.svg"}) {
    for (const char* option : {"", " --diffuse"}) {
      ASSERT_EQ(Run(tool + " convert " + Arg(in) + " " + Arg("o.BIF") + option, err), 0) << err;
      const Icon icon = ReadBif(Path("o.BIF"));
      for (int row = 0; row < kIconSize; ++row) {
        for (int col = 0; col < kIconSize; ++col) {
          const bool inside = row >= 8 && row < 24 && col >= 8 && col < 24;
          if (!inside) {
            EXPECT_EQ(icon.at(col, row), kTransparent) << in << col << "," << row;
          } else if (*option == '\0') {
            // With --diffuse the colours inside the square are left unchecked; only the
            // transparent surroundings are required.
            EXPECT_EQ(icon.at(col, row), 10) << in;
          }
        }
      }
    }
  }
  // A drawing that cannot be parsed must give exit code 1, a message naming the input, and no
  // output file.
  WriteText("bad.svg", "<svg");
  EXPECT_EQ(Run(tool + " convert " + Arg("bad.svg") + " " + Arg("x.BIF"), err), 1);
  EXPECT_NE(err.find("bad.svg"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(Path("x.BIF")));
}

// The drawing libraries are loaded for an SVG file alone.
TEST_F(IconTools, OnlyAnSvgFileLoadsTheDrawingModule) {
  const std::string tool = TARVO_ICON_EXE;
  std::string err;
  ASSERT_EQ(Run(tool + " txt2png " + ICON_SOURCE_DIR "/PROGRAM.txt " + Arg("icon.png"), err), 0)
      << err;
  WriteText("square.svg",
            "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'>"
            "<rect width='32' height='32' fill='#55ff55'/></svg>");
  struct Case {
    const char* in;
    bool drawn;
  };
  for (const Case& c : {Case{"icon.png", false}, Case{"square.svg", true}}) {
    SCOPED_TRACE(c.in);
    // LD_DEBUG=files makes the dynamic loader report the files it loads on stderr, which Run
    // captures. Library names in `err` thus show what was really loaded.
    ASSERT_EQ(Run("LD_DEBUG=files " + tool + " convert " + Arg(c.in) + " " + Arg("out.BIF"), err),
              0)
        << err;
    // Comparing with c.drawn checks both directions: the names must be absent for the PNG and
    // present for the SVG.
    EXPECT_EQ(err.find("tarvo-svg.so") != std::string::npos, c.drawn);
    EXPECT_EQ(err.find("librsvg") != std::string::npos, c.drawn);
  }
}

TEST(IconFormat, EveryShippedIconRoundTripsThroughPng) {
  // The list is kept by hand: an icon added to the source directory is tested only once its name
  // is here.
  const char* names[] = {"LOGO",     "MSGINFO",  "MSGWARN", "MSGQUEST", "MSGERROR", "UNKNOWN",
                         "THEMES",   "MISCOPT",  "PROGRAM", "RUNPROG",  "35disk",   "CALC",
                         "TICTAC",   "TEXTVIEW", "CONFIG",  "PROMPT",   "EDITOR",   "FOLDER",
                         "DOCUMENT", "GAME",     "DISK",    "MUSIC",    "PAINT",    "MAIL",
                         "WEB",      "TOOLS",    "ARCHIVE"};
  for (const char* name : names) {
    std::string path = std::string(ICON_SOURCE_DIR) + "/" + name + ".txt";
    SCOPED_TRACE(path);
    Icon icon = ReadGrid(path);
    EXPECT_EQ(icon.at(0, 0), kTransparent) << "icons need transparent surroundings";
    EXPECT_EQ(DecodeBif(EncodeBif(icon), name), icon);
    // Exact equality can be asked for because palette colours go into the image unchanged, and
    // each is its own nearest colour.
    EXPECT_EQ(IconFromImage(ImageFromIcon(icon), name), icon);
  }
}

TEST(IconFormat, AlphaBelowHalfIsTransparent) {
  RgbaImage image(kIconSize, kIconSize);
  for (int x = 0; x < kIconSize; ++x) {
    for (int y = 0; y < kIconSize; ++y) {
      // Column 0 has the same yellow as the rest, so alpha alone decides: 127 is the last
      // transparent value, 128 the first opaque one.
      std::uint8_t* p = image.at(x, y);
      p[0] = 255, p[1] = 255, p[2] = 0, p[3] = (x == 0) ? 127 : 128;
    }
  }
  Icon icon = IconFromImage(image, "test");
  EXPECT_EQ(icon.at(0, 5), kTransparent);
  EXPECT_EQ(icon.at(1, 5), 14);
}

TEST(IconFormat, NearestColourBySquaredDistance) {
  struct Case {
    std::uint8_t r, g, b;
    int colour;
  } cases[] = {
      {200, 0, 0, 4},      // 170 is nearer than 255
      {220, 0, 0, 12},     // ...and here 255 is
      {128, 128, 0, 6},    // olive is 125,125,0
      {100, 100, 100, 8},  // 85 beats 170
      {130, 130, 130, 7},  // 170 beats 85
      {85, 255, 255, 11},  // light cyan
      {255, 85, 255, 13},  // pink
      {10, 10, 140, 1},    // dark blue
      {250, 250, 250, 15},
  };
  // Worked for grey 130: colour 7 is 40 away per channel, 3 * 1600 = 4800, and colour 8 is 45
  // away, 3 * 2025 = 6075, so 7 wins.
  for (const Case& c : cases) {
    EXPECT_EQ(NearestColour(c.r, c.g, c.b), c.colour)
        << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
  // Also proves the 16 colours distinct: as the lower number wins a tie, a repeated colour would
  // fail at its higher number.
  for (int i = 0; i < 16; ++i) {
    const Rgb& p = Palette()[i];
    EXPECT_EQ(NearestColour(p.r, p.g, p.b), i);
  }
  EXPECT_EQ(Palette()[4].r, 170);
  // Level 31 of 63 gives 31*255/63 = 125.47, stored as 125; levels 42 and 21 give exactly 170 and
  // 85.
  EXPECT_EQ(Palette()[6].r, 125);
  EXPECT_EQ(Palette()[8].g, 85);
}

TEST(IconFormat, NegativeValuesReadAsTransparent) {
  Icon icon;
  icon.pixels.fill(3);
  std::vector<std::uint8_t> bytes = EncodeBif(icon);
  // -5 is 0xfffb, stored low byte first. It must read back as kTransparent itself, since Icon
  // comparison is by exact value.
  bytes[9] = 0xfb;  // -5
  bytes[10] = 0xff;
  bytes.push_back(0);  // trailing bytes are ignored
  Icon back = DecodeBif(bytes, "x");
  EXPECT_EQ(back.at(0, 0), kTransparent);
  EXPECT_EQ(back.at(1, 0), 3);
}

// Writes a 32x32 PNG whose left half is palette entry / grey level 0 and right
// half entry 1, in the given layout.
void WriteTestPng(const std::string& path, int colour_type, int depth) {
  int channels = colour_type == PNG_COLOR_TYPE_RGB ? 3 : 1;
  int bytes_per_sample = depth == 16 ? 2 : 1;
  // Starts as zeros, which the 1-bit case relies on since it only sets bits. All 32 image rows are
  // written from this one buffer.
  std::vector<png_byte> row(static_cast<size_t>(32 * channels * bytes_per_sample));
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error handler given above, libpng reports an error by jumping back to this point,
  // where setjmp then returns nonzero.
  if (setjmp(png_jmpbuf(png))) {
    std::fclose(f);
    FAIL() << "libpng error";
  }
  png_init_io(png, f);
  // Interlaced on purpose, so that reading the file back also covers images stored in several
  // passes.
  png_set_IHDR(png, info, 32, 32, depth, colour_type, PNG_INTERLACE_ADAM7,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (colour_type == PNG_COLOR_TYPE_PALETTE) {
    png_color colours[2] = {{0, 0, 0}, {200, 0, 0}};
    png_byte alpha[1] = {10};
    png_set_PLTE(png, info, colours, 2);
    // One alpha value covers entry 0 alone; palette entries beyond the list are opaque. Alpha 10
    // is below 128, so the left half becomes transparent.
    png_set_tRNS(png, info, alpha, 1, nullptr);
  }
  png_write_info(png, info);
  for (int x = 0; x < 32; ++x) {
    bool right = x >= 16;
    if (depth == 1) {
      // The leftmost pixel is the highest bit: x = 16 sets 0x80 in byte 2.
      if (right) row[x / 8] |= static_cast<png_byte>(0x80 >> (x % 8));
    } else if (depth == 16) {  // RGB: left black, right white
      // Both bytes of a sample are equal, so the byte order of 16-bit samples does not matter
      // here.
      for (int k = 0; k < channels * 2; ++k) row[(x * channels * 2) + k] = right ? 0xff : 0;
    } else {
      row[x] = right ? 1 : 0;
    }
  }
  int passes = png_set_interlace_handling(png);
  // For an interlaced image libpng wants all rows again in each pass and picks the pixels that
  // belong to it.
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < 32; ++y) png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

TEST_F(IconTools, ReadsOtherPngLayouts) {
  struct Case {
    int colour_type, depth;
    int left, right;
  } cases[] = {
      {PNG_COLOR_TYPE_PALETTE, 8, kTransparent, 4},  // entry 0 has alpha 10
      {PNG_COLOR_TYPE_GRAY, 1, 0, 15},
      {PNG_COLOR_TYPE_RGB, 16, 0, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("colour type " + std::to_string(c.colour_type));
    WriteTestPng(Path("t.png"), c.colour_type, c.depth);
    Icon icon = IconFromImage(ReadPng(Path("t.png")), "t.png");
    // The two points mirror each other across the diagonal, so a reader that swapped columns and
    // rows would fail both checks.
    EXPECT_EQ(icon.at(3, 20), c.left);
    EXPECT_EQ(icon.at(20, 3), c.right);
  }
}

TEST_F(IconTools, BadInputsFailWithAMessage) {
  RgbaImage small(16, 16);
  WritePng(Path("small.png"), small);
  Icon icon;
  icon.pixels.fill(1);
  std::vector<std::uint8_t> bif = EncodeBif(icon);
  // One byte short of the full size, the closest a file can come to being accepted. It is copied
  // before the next line spoils a pixel.
  WriteFileBytes(Path("short.BIF"), {bif.begin(), bif.end() - 1});
  // The low byte of pixel 40 (column 8, row 1). Its high byte stays 0, so the value is 16, the
  // first one above the palette.
  bif[9 + 2 * 40] = 16;
  WriteFileBytes(Path("value.BIF"), bif);
  WriteText("fake.png", "this is not an image at all");

  std::string row(32, '7');
  std::string grid;
  for (int i = 0; i < 32; ++i) grid += row + "\n";
  // Where grid row r begins: each is 32 digits and a line end.
  auto rowStart = [](size_t r) { return r * 33; };
  WriteText("badchar.txt",
            "# comment\n" + grid.substr(0, rowStart(4)) + "777G" + grid.substr(rowStart(4) + 4));
  WriteText("narrow.txt",
            grid.substr(0, rowStart(2)) + row.substr(1) + "\n" + grid.substr(rowStart(3)));
  WriteText("short.txt", grid.substr(0, rowStart(31)));

  const std::string tool = "'" + std::string(TARVO_ICON_EXE) + "'";
  const std::string gen = "'" + std::string(BIFGEN_EXE) + "'";
  struct Case {
    std::string command, message;
  } cases[] = {
      {tool + " png2bif " + Arg("small.png") + " " + Arg("o.BIF"), "16x16"},
      {tool + " png2bif " + Arg("fake.png") + " " + Arg("o.BIF"), "not a PNG"},
      {tool + " png2bif " + Arg("missing.png") + " " + Arg("o.BIF"), "missing.png"},
      {tool + " bif2png " + Arg("short.BIF") + " " + Arg("o.png"), "2057"},
      {tool + " bif2png " + Arg("value.BIF") + " " + Arg("o.png"), "value 16"},
      {tool + " frobnicate", "unknown command"},
      {gen + " " + Arg("badchar.txt") + " " + Arg("o.BIF"), "badchar.txt:6: bad character 'G'"},
      {gen + " " + Arg("narrow.txt") + " " + Arg("o.BIF"), "narrow.txt:3: row has 31"},
      {gen + " " + Arg("short.txt") + " " + Arg("o.BIF"), "31 rows"},
  };
  // The checks do not stop the loop, so one run shows each command that misbehaves.
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(Run(c.command, err), 1) << c.command;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.command << "\n" << err;
  }
  // The failing conversions share these two output names, so a file left by any of them shows up
  // here.
  EXPECT_FALSE(fs::exists(Path("o.BIF")));
  EXPECT_FALSE(fs::exists(Path("o.png")));
}

}  // namespace
