// The canvas's pixel rules and the stroke language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Strokes.h"

namespace {

class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCanvas();
    ThePen() = PenState{};
  }
  static int Count(int colour) {
    const auto& p = TheCanvas().pixels;
    return static_cast<int>(std::count(p.begin(), p.end(), colour));
  }
};

TEST_F(CanvasTest, StyledLineSetsEveryOtherPixelFromItsFirstEnd) {
  DrawLine(0, 0, 0, 479, 8, 0xAAAA);
  DrawLine(1, 1, 1, 479, 8, 0xAAAA);
  for (int y = 0; y < 480; ++y) {
    EXPECT_EQ(GetPixel(0, y), y % 2 == 0 ? 8 : 0) << "column 0 row " << y;
    EXPECT_EQ(GetPixel(1, y), y % 2 == 1 ? 8 : 0) << "column 1 row " << y;
  }
}

TEST_F(CanvasTest, StyledLineLeavesPixelsUnderZeroBits) {
  FillBox(0, 0, 639, 0, 3);
  DrawLine(0, 0, 15, 0, 9, 0xF00F);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(GetPixel(x, 0), (x < 4 || x >= 12) ? 9 : 3) << x;
}

TEST_F(CanvasTest, BoxesIncludeBothCornersInAnyOrder) {
  FillBox(12, 11, 10, 10, 5);
  EXPECT_EQ(Count(5), 6);
  DrawBox(20, 20, 23, 22, 6);
  EXPECT_EQ(Count(6), 10);  // 4x3 outline
  EXPECT_EQ(GetPixel(21, 21), 0);
  EXPECT_EQ(GetPixel(23, 22), 6);
}

TEST_F(CanvasTest, FloodFillStopsAtTheBorderColourAndLeaksThroughGaps) {
  DrawBox(100, 100, 120, 120, 4);
  FloodFill(110, 110, 4);
  EXPECT_EQ(Count(4), 21 * 21);
  // A different border colour: other colours inside are painted over.
  ResetCanvas();
  DrawBox(100, 100, 120, 120, 4);
  SetPixel(105, 105, 2);
  FloodFill(110, 110, 9, 4);
  EXPECT_EQ(Count(9), 19 * 19);
  // A gap in the border lets the fill out onto the whole screen.
  ResetCanvas();
  DrawBox(100, 100, 120, 120, 4);
  SetPixel(120, 110, 0);
  FloodFill(110, 110, 9, 4);
  EXPECT_EQ(Count(9), 640 * 480 - (21 * 4 - 4 - 1));
  // Starting on the border colour paints nothing.
  ResetCanvas();
  FloodFill(5, 5, 3, 0);
  EXPECT_EQ(Count(3), 0);
}

TEST_F(CanvasTest, EveryOperationClipsAtAllFourEdges) {
  struct Case {
    const char* name;
    void (*draw)();
    int expected;  // pixels set on screen
  };
  const Case cases[] = {
      {"line left", [] { DrawLine(-10, 5, 3, 5, 1); }, 4},
      {"line right", [] { DrawLine(636, 5, 700, 5, 1); }, 4},
      {"line top", [] { DrawLine(5, -50, 5, 2, 1); }, 3},
      {"line bottom", [] { DrawLine(5, 478, 5, 900, 1); }, 2},
      {"fill all edges", [] { FillBox(-5, -5, 700, 500, 1); }, 640 * 480},
      {"box corners off screen", [] { DrawBox(-1, -1, 640, 480, 1); }, 0},
      {"box half off", [] { DrawBox(630, 470, 650, 490, 1); }, 19},
      {"circle at corner", [] { DrawCircle(0, 0, 3, 1); }, 5},
      {"pixel off", [] { SetPixel(640, 0, 1); }, 0},
      {"fill off screen", [] { FloodFill(-1, 0, 1); }, 0},
  };
  for (const Case& c : cases) {
    ResetCanvas();
    c.draw();
    EXPECT_EQ(Count(1), c.expected) << c.name;
  }
}

TEST_F(CanvasTest, CaptureAndPasteRoundTripAndClip) {
  FillBox(10, 10, 19, 14, 7);
  SetPixel(10, 10, 12);
  ImageBuffer buffer = CaptureRect(19, 14, 10, 10);
  EXPECT_EQ(buffer.width, 10);
  EXPECT_EQ(buffer.height, 5);
  PasteRect(100, 200, buffer);
  EXPECT_EQ(GetPixel(100, 200), 12);
  EXPECT_EQ(GetPixel(109, 204), 7);
  EXPECT_EQ(GetPixel(110, 204), 0);
  // Partly off screen on every side: clipped, no crash.
  PasteRect(635, 477, buffer);
  PasteRect(-8, -3, buffer);
  EXPECT_EQ(GetPixel(639, 479), 7);
  EXPECT_EQ(GetPixel(0, 0), 7);
  EXPECT_EQ(GetPixel(1, 1), 7);
  ImageBuffer edge = CaptureRect(-2, -2, 1, 1);
  EXPECT_EQ(edge.pixels.size(), 16u);
  EXPECT_EQ(edge.pixels[0], 0);
  EXPECT_EQ(edge.pixels[2 * 4 + 2], 7);
}

TEST_F(CanvasTest, PlanesRoundTripAgainstTheCanvas) {
  for (int i = 0; i < 640 * 480; ++i)
    TheCanvas().pixels[i] = static_cast<uint8_t>((i * 7 + i / 640) & 15);
  const auto saved = TheCanvas().pixels;
  // Pixel 0 is colour 0, pixel 1 colour 7: bits 0..2 set, so plane 0's first
  // byte has its second most significant bit set.
  std::vector<uint8_t> planes[4];
  for (int k = 0; k < 4; ++k) planes[k] = ReadPlane(k);
  EXPECT_EQ(planes[0][0] & 0x40, 0x40);
  EXPECT_EQ(planes[3][0] & 0x40, 0);
  ResetCanvas();
  for (int k = 0; k < 4; ++k) WritePlane(k, planes[k].data(), planes[k].size());
  EXPECT_TRUE(TheCanvas().pixels == saved);
  // Writing one plane changes only that bit.
  std::vector<uint8_t> ones(PlaneBytes, 0xFF);
  WritePlane(3, ones.data(), ones.size());
  EXPECT_EQ(GetPixel(0, 0), 8);
  EXPECT_EQ(GetPixel(1, 0), 15);
}

struct StrokeCase {
  const char* strokes;
  int penX, penY;  // pen afterwards, starting at (10, 10)
  int drawn;       // pixels set in colour 15
};

TEST_F(CanvasTest, StrokeCommands) {
  const StrokeCase cases[] = {
      {"BM10,10R5", 15, 10, 6}, {"NR5", 10, 10, 6},     {"BR5", 15, 10, 0},
      {"r5", 15, 10, 6},        {"U", 10, 9, 2},        {"U;R;", 11, 9, 3},
      {"D3 L 2", 8, 13, 6},     {"E2", 12, 8, 3},       {"F2", 12, 12, 3},
      {"G2", 8, 12, 3},         {"H2", 8, 8, 3},        {"BM+3,-2", 13, 8, 0},
      {"BM-3,+2", 7, 12, 0},    {"BM+-3,2", 7, 12, 0},  {"BM5,5", 5, 5, 0},
      {"S8R2", 14, 10, 5},      {"S2R3", 11, 10, 2},    {"S8BM5,5", 5, 5, 0},
      {"S8BM+1,1", 12, 12, 0},  {"TA90BU10", 0, 10, 0}, {"TA90BR4", 10, 6, 0},
      {"TA-90BR4", 10, 14, 0},  {"A2BR3", 7, 10, 0},    {"A1BR3", 10, 7, 0},
      {"R-3", 7, 10, 4},        {"R--3", 13, 10, 4},    {"C4R3", 13, 10, 0},
  };
  for (const StrokeCase& c : cases) {
    ResetCanvas();
    ThePen() = PenState{};
    MovePen(10, 10);
    DrawStrokes(c.strokes);
    EXPECT_EQ(ThePen().x256 >> 8, c.penX) << c.strokes;
    EXPECT_EQ(ThePen().y256 >> 8, c.penY) << c.strokes;
    EXPECT_EQ(Count(15), c.drawn) << c.strokes;
  }
}

TEST_F(CanvasTest, StrokeStatePersistsBetweenStrings) {
  MovePen(10, 10);
  DrawStrokes("C4S8");
  DrawStrokes("R1");
  EXPECT_EQ(ThePen().x256 >> 8, 12);
  EXPECT_EQ(GetPixel(12, 10), 4);
  DrawStrokes("TA90");
  DrawStrokes("BR2");
  EXPECT_EQ(ThePen().y256 >> 8, 6);
}

TEST_F(CanvasTest, RotationKeepsSubPixelFractions) {
  MovePen(100, 100);
  DrawStrokes("TA45BR10");
  // 10 * cos 45 = 7.07: the pen lands between pixels and keeps the fraction.
  EXPECT_EQ(ThePen().x256, 100 * 256 + 128 + 1810);
  EXPECT_EQ(ThePen().y256, 100 * 256 + 128 - 1810);
  DrawStrokes("TA-45BR10");
  EXPECT_EQ(ThePen().x256 >> 8, 114);
  EXPECT_EQ(ThePen().y256 >> 8, 100);
}

TEST_F(CanvasTest, ExtremeMovesStayDefined) {
  MovePen(10, 10);
  std::string far = "S255";
  for (int i = 0; i < 20; ++i) far += "BR9999";
  DrawStrokes(far);
  EXPECT_EQ(ThePen().x256, 1 << 30);
  DrawStrokes("BM5,5R2");
  EXPECT_EQ(GetPixel(6, 5), 15);
}

// The whole line stepped from end to end, as a line is defined: every pixel it
// passes, on screen or not, under the rotating style mask.
std::vector<uint8_t> SteppedLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t style) {
  std::vector<uint8_t> picture(ScreenPixels, 0);
  const int64_t dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int64_t err = dx + dy, x = x1, y = y1;
  for (uint16_t mask = style;; mask = static_cast<uint16_t>((mask << 1) | (mask >> 15))) {
    if ((mask & 0x8000) && x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight) {
      picture[y * ScreenWidth + x] = 1;
    }
    if (x == x2 && y == y2) break;
    const int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  return picture;
}

// A block of pixels sets what SetPixel column by column would, pen included.
TEST_F(CanvasTest, APixelBlockActsAsSetPixelColumnByColumn) {
  struct Case {
    int x, y, width, height;
  };
  const Case cases[] = {{100, 100, 32, 32}, {620, 470, 32, 32}, {-10, -20, 32, 32},
                        {300, 200, 5, 3},   {0, 0, 1, 1},       {-40, 10, 32, 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
    std::vector<int> colours(static_cast<size_t>(c.width * c.height));
    for (size_t k = 0; k < colours.size(); ++k) {
      colours[k] = k % 7 == 3 ? -1 : static_cast<int>((k * 5 + 3) % 40);
    }
    // The last column's lowest pixels are transparent, so that the pen stops
    // above them.
    colours.back() = -2;
    ResetCanvas();
    ThePen() = PenState{};
    for (int i = 0; i < c.width; ++i) {
      for (int j = 0; j < c.height; ++j) {
        const int v = colours[static_cast<size_t>(j) * c.width + i];
        if (v >= 0) SetPixel(c.x + i, c.y + j, v);
      }
    }
    const auto expected = TheCanvas().pixels;
    const PenState pen = ThePen();
    ResetCanvas();
    ThePen() = PenState{};
    SetPixels(c.x, c.y, c.width, c.height, colours.data());
    EXPECT_TRUE(TheCanvas().pixels == expected);
    EXPECT_EQ(ThePen().x256, pen.x256);
    EXPECT_EQ(ThePen().y256, pen.y256);
  }
  // All transparent: nothing changes, the pen stays.
  const std::vector<int> clear(4, -1);
  MovePen(7, 8);
  SetPixels(1, 1, 2, 2, clear.data());
  EXPECT_EQ(Count(0), ScreenWidth * ScreenHeight);
  EXPECT_EQ(ThePen().x256, 7 * 256 + 128);
}

TEST_F(CanvasTest, ALineShowsExactlyItsOnScreenPixelsWhereverItsEndsLie) {
  struct Case {
    int x1, y1, x2, y2;
    uint16_t style;
  };
  const Case cases[] = {
      {10, 10, 600, 400, 0xFFFF},
      {600, 400, 10, 10, 0xF0F3},
      {-50, 300, 700, -20, 0xFFFF},
      {-5000, -3000, 9000, 7000, 0xCCCC},
      {-4000000, 241, 4000000, 239, 0xFFFF},
      {320, -4000000, 321, 4000000, 0xA5A5},
      {-4000000, -4000000, 4000000, 4000000, 0xFFF0},
      {4000000, -3999000, -4000000, 4001000, 0x8001},
      {-100, 500, 800, 480, 0xFFFF},
      {-100, 479, 800, 479, 0xE0E0},
      {639, -1000, 639, 1000, 0x7777},
      {-10, -10, -10, -10, 0xFFFF},
      {5, 5, 5, 5, 0xFFFF},
      {700, 100, 900, 460, 0xFFFF},
      {0, 0, 3, 1000000, 0xFFFF},
      {-1000000, 7, 1000000, 9, 0x0FF0},
      {-3000000, 1000000, 2000000, -1000000, 0xFFFF},
      // Both ends on the screen, solid, in every octant and along the edges.
      {0, 0, 639, 479, 0xFFFF},
      {639, 0, 0, 479, 0xFFFF},
      {300, 200, 307, 170, 0xFFFF},
      {300, 200, 270, 193, 0xFFFF},
      {300, 200, 293, 230, 0xFFFF},
      {300, 200, 330, 207, 0xFFFF},
      {0, 479, 639, 479, 0xFFFF},
      {639, 479, 639, 0, 0xFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    ResetCanvas();
    DrawLine(c.x1, c.y1, c.x2, c.y2, 1, c.style);
    const auto& pixels = TheCanvas().pixels;
    const std::vector<uint8_t> drawn(pixels.begin(), pixels.end());
    EXPECT_TRUE(drawn == SteppedLine(c.x1, c.y1, c.x2, c.y2, c.style));
  }
  // Ends as far apart as int allows: the middle of the line crosses the screen.
  ResetCanvas();
  DrawLine(-2147483647, 100, 2147483647, 300, 1);
  EXPECT_EQ(Count(1), ScreenWidth);
  for (int x = 0; x < ScreenWidth; ++x) ASSERT_EQ(GetPixel(x, 200), 1) << x;
}

TEST_F(CanvasTest, HugeMovesCostOnlyWhatIsVisible) {
  // Scaled moves of millions of pixels, on and off the screen: stepped from
  // end to end, the lines of one such glyph would take a tenth of a second,
  // and these thousands of glyphs hours.
  std::string glyph = "BM320,240S255";
  for (int i = 0; i < 50; ++i) glyph += "R9999L9999";
  glyph += "BM320,-10";
  for (int i = 0; i < 50; ++i) glyph += "R9999G9999";
  const ParsedStrokes strokes = ParseStrokes(glyph);
  for (int i = 0; i < 2000; ++i) ExecuteStrokes(strokes, ThePen());
  for (int x = 320; x < ScreenWidth; ++x) ASSERT_EQ(GetPixel(x, 240), 15) << x;
}

TEST_F(CanvasTest, PaintFillsAtThePen) {
  DrawBox(50, 50, 60, 60, 2);
  MovePen(55, 55);
  DrawStrokes("P9,2");
  EXPECT_EQ(Count(9), 9 * 9);
}

TEST_F(CanvasTest, MalformedStringsStopAtTheFault) {
  struct Case {
    const char* strokes;
    int drawn;
  };
  const Case cases[] = {
      {"R2XR5", 3},       // unknown letter
      {"R2C", 3},         // missing required number
      {"R2C16R5", 3},     // number out of range
      {"R2S0R5", 3},      // scale out of range
      {"R2A4R5", 3},      // angle out of range
      {"R2TA361R5", 3},   // angle out of range
      {"R2T90R5", 3},     // T without A
      {"R2M5R5", 3},      // M without its second number
      {"R2R,5", 3},       // command letter followed by a comma
      {"R2R12345", 630},  // R1234 still runs; the fifth digit is the fault
      {"R2-", 3},         // signs without digits
      {"R2P9R5", 3},      // P without its border
  };
  for (const Case& c : cases) {
    ResetCanvas();
    ThePen() = PenState{};
    MovePen(10, 10);
    const ParsedStrokes parsed = ParseStrokes(c.strokes);
    EXPECT_FALSE(parsed.complete) << c.strokes;
    DrawStrokes(c.strokes);
    EXPECT_EQ(Count(15), c.drawn) << c.strokes;
  }
  EXPECT_TRUE(ParseStrokes(" c 3 ; bm +1 , -1 ; r 2 ;").complete);
}

}  // namespace
