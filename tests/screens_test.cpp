// Screen dumps, the grey-out and the start-up screen.
#include "Screens.h"

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "Canvas.h"
#include "Devices.h"
#include "Fixture.h"
#include "Screen.h"
#include "Theme.h"

namespace {

// How many more positioned writes this process makes whole before it dies
// half-way through one; -1: never.
int pwritesBeforeDeath = -1;

}  // namespace

// Stands in for the C library's pwrite in this test program, so that a child
// process can die in the middle of a save.
extern "C" ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  // The half write and the whole one below go straight to the kernel, because calling pwrite here
  // would re-enter this function. _exit ends the process at once, without exit handlers or stream
  // flushing, and 9 tells this death from a completed save's 0.
  if (pwritesBeforeDeath == 0) {
    syscall(SYS_pwrite64, fd, data, size / 2, offset);
    _exit(9);
  }
  // Only positive counts go down, so -1 stays -1 and such a process never dies here. A start value
  // of 2 lets two writes through and cuts the third.
  if (pwritesBeforeDeath > 0) --pwritesBeforeDeath;
  return static_cast<ssize_t>(syscall(SYS_pwrite64, fd, data, size, offset));
}

namespace {

namespace fs = std::filesystem;

// The index is the plane number, so .INT holds plane 3, the bit worth 8 in a colour.
const char* const Extensions[4] = {".BLU", ".GRN", ".RED", ".INT"};

std::string DumpFile(const std::string& name, int plane) {
  return "DATA\\TEMP\\" + name + Extensions[plane];
}

// A picture that uses every colour in every plane, different from row to row.
void DrawPattern(int seed) {
  auto& px = TheCanvas().pixels;
  // 7 is odd, so 16 neighbouring pixels in a row take 16 different colours. A row advances the
  // first term by 640 * 7 = 4480, a multiple of 16, so without the row term the rows would be
  // identical; with it each row shifts by 3.
  for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) {
    px[i] = static_cast<uint8_t>((i * 7 + i / ScreenWidth * 3 + seed) % 16);
  }
}

class ScreensTest : public ShellTest {
 protected:
  bool WithTemplate() const override { return false; }
  void SetUp() override {
    ShellTest::SetUp();
    fs::create_directories(Host("DATA\\TEMP"));
  }
};

TEST_F(ScreensTest, SavedPlaneFilesHaveTheHeaderAndThePlane) {
  // An older, longer dump of the same name is replaced.
  for (int plane = 0; plane < 4; ++plane)
    WriteText(DumpFile("DESKTOP", plane), std::string(50000, 'x'));
  DrawPattern(0);
  SaveScreen("DESKTOP");
  for (int plane = 0; plane < 4; ++plane) {
    const std::string bytes = ReadText(DumpFile("DESKTOP", plane));
    // 7 header bytes plus 640 * 480 / 8 = 38400 bytes of plane data. The 50000 bytes written
    // beforehand must therefore be cut, not just overwritten at the front.
    ASSERT_EQ(bytes.size(), 38407u) << plane;
    // The explicit length 7 keeps the zero bytes, at which a plain literal would end. The last two
    // bytes are the data length, low byte first: 0x9600 = 38400.
    EXPECT_EQ(bytes.substr(0, 7), std::string("\xFD\x00\xA0\x00\x00\x00\x96", 7)) << plane;
    const std::vector<uint8_t> bits = ReadPlane(plane);
    // Where char is signed, a byte such as 0xFF reads back as -1 and would not equal 255, hence
    // the cast.
    EXPECT_TRUE(std::equal(bits.begin(), bits.end(), bytes.begin() + 7, [](uint8_t a, char b) {
      return a == static_cast<uint8_t>(b);
    })) << plane;
  }
  EXPECT_EQ(TheMouseDriver().visibility, -1);
}

TEST_F(ScreensTest, RestoreGivesBackTheSavedScreenExactly) {
  DrawPattern(5);
  const std::vector<uint8_t> saved = Pixels();
  SaveScreen("MSGBOX");
  FillBox(0, 0, 639, 479, 15);
  DrawPattern(11);
  // Changed after the save, so a restore that touched the palette would lose the blue value 3
  // checked below.
  SetDacColor(3, 1, 2, 3);
  RestoreScreen("MSGBOX");
  EXPECT_EQ(Pixels(), saved);
  // The palette is not part of a dump.
  EXPECT_EQ(TheCanvas().palette[3].blue, 3);
  EXPECT_EQ(TheMouseDriver().visibility, -1);
}

TEST_F(ScreensTest, ADamagedPlaneFileLeavesItsPlaneUnchanged) {
  struct Case {
    const char* what;
    std::function<std::string(std::string)> damage;  // nullptr: the file is deleted
    size_t restoredBytes;                            // of the damaged plane, from the top-left
  };
  // Data shorter than the header's length restores nothing, even when one byte is lacking (38406
  // of 38407). Bytes beyond that length are ignored.
  const Case cases[] = {
      {"missing", nullptr, 0},
      {"empty", [](const std::string&) { return std::string(); }, 0},
      {"shorter than its header", [](const std::string& b) { return b.substr(0, 5); }, 0},
      {"cut off in the data", [](const std::string& b) { return b.substr(0, 38406); }, 0},
      {"without the marker",
       [](std::string b) {
         b[0] = 0;
         return b;
       },
       0},
      {"a shorter length in the header",
       [](std::string b) {
         // The length becomes 100 + 0 * 256 = 100 while the data stays whole, so 100 bytes, or 800
         // pixels, come back: row 0 and the first 160 pixels of row 1.
         b[5] = 100;
         b[6] = 0;
         return b;
       },
       100},
      {"longer than its header says", [](const std::string& b) { return b + "extra"; }, 38400},
  };
  for (int plane = 0; plane < 4; ++plane) {
    for (const Case& c : cases) {
      DrawPattern(1);
      const std::vector<uint8_t> saved = Pixels();
      SaveScreen("CONF");
      DrawPattern(6);
      const std::vector<uint8_t> over = Pixels();
      const std::string file = DumpFile("CONF", plane);
      // An empty std::function tests false, which selects deletion.
      if (c.damage) {
        WriteText(file, c.damage(ReadText(file)));
      } else {
        fs::remove(Host(file));
      }
      RestoreScreen("CONF");
      const uint8_t bit = static_cast<uint8_t>(1 << plane);
      const std::vector<uint8_t> now = Pixels();
      size_t wrong = 0;
      for (size_t i = 0; i < now.size(); ++i) {
        const uint8_t keep = i < c.restoredBytes * 8 ? saved[i] : over[i];
        // The three intact planes come from the saved picture, the damaged one from what was on
        // screen. Pixel 0 is 1 when saved and 6 afterwards; with plane 2 missing it must become (1
        // & ~4) | (6 & 4) = 5.
        const uint8_t expected = static_cast<uint8_t>((saved[i] & ~bit) | (keep & bit));
        if (now[i] != expected) ++wrong;
      }
      EXPECT_EQ(wrong, 0u) << c.what << ", plane " << plane;
    }
  }
}

// A save that dies at any write, half-way through its bytes, leaves each plane
// file with the old or the new picture, or unmarked; never a marked file that
// mixes the two.
TEST_F(ScreensTest, ASaveThatDiesNeverLeavesAMarkedTornPlane) {
  std::string planes[2][4];
  for (int picture = 0; picture < 2; ++picture) {
    // Seeds 1 and 6, the same two pictures that the loop below uses as old and new.
    DrawPattern(picture * 5 + 1);
    SaveScreen("DIES");
    for (int plane = 0; plane < 4; ++plane)
      planes[picture][plane] = ReadText(DumpFile("DIES", plane));
  }
  int unmarked = 0;
  bool completed = false;
  // Each round lets one more write through, until the child outlives its save. The old picture is
  // saved again first, since the previous child may have left the files half replaced.
  for (int writes = 0; !completed; ++writes) {
    SCOPED_TRACE(writes);
    ASSERT_LT(writes, 100) << "the save never completed";
    DrawPattern(1);
    SaveScreen("DIES");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child changes its own copy of the counter and canvas. The parent's counter stays -1,
      // so its saves run whole.
      pwritesBeforeDeath = writes;
      DrawPattern(6);
      SaveScreen("DIES");
      // Without this the child would go on into the parent's checks and the remaining tests.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A death by signal fails WIFEXITED and so does not count as completion.
    completed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    for (int plane = 0; plane < 4; ++plane) {
      const std::string bytes = ReadText(DumpFile("DIES", plane));
      if (bytes.empty() || bytes[0] == '\0') {
        ++unmarked;
        continue;
      }
      EXPECT_TRUE(bytes == planes[0][plane] || bytes == planes[1][plane])
          << "plane " << plane << ", " << bytes.size() << " bytes";
      if (completed) {
        EXPECT_EQ(bytes, planes[1][plane]) << "plane " << plane;
      }
    }
  }
  // Shows that some death really struck while a plane file was unmarked; otherwise the checks
  // above could pass without an interrupted file.
  EXPECT_GT(unmarked, 0);
}

TEST_F(ScreensTest, GreyOutCoversPixelsOfEqualRowAndColumnParity) {
  FillBox(0, 0, 639, 479, 5);
  ThemeColors.Clr3DShadow = 9;
  GreyOutScreen();
  EXPECT_EQ(GetPixel(0, 0), 9);
  EXPECT_EQ(GetPixel(1, 1), 9);
  EXPECT_EQ(GetPixel(1, 0), 5);
  EXPECT_EQ(GetPixel(0, 1), 5);
  // 639 and 479 are both odd, so the last pixel is covered, while its left neighbour (638, 479) is
  // not.
  EXPECT_EQ(GetPixel(639, 479), 9);
  EXPECT_EQ(GetPixel(638, 479), 5);
  const auto& px = TheCanvas().pixels;
  EXPECT_EQ(std::count(px.begin(), px.end(), 9), 640 * 480 / 2);
  EXPECT_EQ(TheMouseDriver().visibility, -1);
}

class OpenCanvasTest : public ScreensTest {
 protected:
  void ExpectShellPalette() {
    const auto& pal = TheCanvas().palette;
    // Each entry is a palette index, then red, green and blue on the DAC's scale of 0 to 63.
    const std::tuple<int, int, int, int> set[] = {
        {6, 31, 31, 0}, {9, 0, 0, 63}, {10, 0, 63, 0}, {12, 63, 0, 0}, {14, 63, 63, 0}};
    for (const auto& [i, r, g, b] : set) {
      EXPECT_EQ(pal[i].red, r) << i;
      EXPECT_EQ(pal[i].green, g) << i;
      EXPECT_EQ(pal[i].blue, b) << i;
    }
    // The others stay as the graphics mode set them.
    EXPECT_EQ(pal[1].blue, 42);
    EXPECT_EQ(pal[7].red, 42);
    EXPECT_EQ(pal[8].green, 21);
    EXPECT_EQ(pal[15].blue, 63);
  }
  static bool AllPixels(int colour) {
    const auto& px = TheCanvas().pixels;
    return std::all_of(px.begin(), px.end(), [&](uint8_t p) { return p == colour; });
  }
};

TEST_F(OpenCanvasTest, WithoutADumpPaintsTheDesktopColourAndSetsThePalette) {
  ThemeColors.ClrDesktop = 2;
  PushKey('x');
  PushKey(0, 72);
  // Leftover pixels, so that AllPixels fails unless the whole screen is painted.
  DrawPattern(3);
  OpenCanvas();
  EXPECT_TRUE(GraphicsOpen());
  EXPECT_TRUE(AllPixels(2));
  ExpectShellPalette();
  EXPECT_EQ(PopKey(), "") << "keys typed before the start are discarded";
  EXPECT_EQ(TheMouseDriver().visibility, 0) << "the pointer shows, though it was hidden";
}

TEST_F(OpenCanvasTest, ShowsTheDesktopDump) {
  DrawPattern(8);
  const std::vector<uint8_t> saved = Pixels();
  SaveScreen("DESKTOP");
  // Clears the picture from memory, so that it can come back only from the dump files.
  ResetCanvas();
  OpenCanvas();
  EXPECT_EQ(Pixels(), saved);
  ExpectShellPalette();
  EXPECT_EQ(TheMouseDriver().visibility, 0);
}

TEST_F(OpenCanvasTest, AZeroLengthIntensityPlaneCountsAsNoDump) {
  ThemeColors.ClrDesktop = 13;
  DrawPattern(8);
  SaveScreen("DESKTOP");
  // The other three planes remain intact. RestoreScreen alone would still bring those back, so a
  // plain colour 13 shows that OpenCanvas rejects the dump as a whole.
  WriteText(DumpFile("DESKTOP", 3), "");
  OpenCanvas();
  EXPECT_TRUE(AllPixels(13));
  ExpectShellPalette();
}

TEST_F(OpenCanvasTest, ADesktopColourOfBlackLeavesTheClearedScreen) {
  ThemeColors.ClrDesktop = 0;
  // With no dump and colour 0, the old pattern must still be gone.
  DrawPattern(2);
  OpenCanvas();
  EXPECT_TRUE(AllPixels(0));
}

}  // namespace
