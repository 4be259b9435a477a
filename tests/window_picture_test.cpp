// The window's picture: where it stands in the window's area, how window
// positions map to canvas pixels, the canvas expanded into a host image at a
// whole scale, and the pointer drawn over it; the wait for the next clock tick.
#include <gtest/gtest.h>

#include <vector>

#include "Clock.h"
#include "WindowPicture.h"

namespace {

// A host image with a margin of sentinel pixels right of every row, to catch
// writes past the image's width.
template <typename P>
struct TestImage {
  // Cut to 16 bits for a uint16_t image this is 0x1234; neither value is among the colours these
  // tests draw with, so a pixel that still holds it was not written.
  static constexpr P Sentinel = static_cast<P>(0xABCD1234u);
  int width, height, stride;
  std::vector<P> pixels;
  // The members are initialised in the order they are declared, so stride must stay declared
  // before pixels, whose size is taken from it.
  TestImage(int w, int h) : width(w), height(h), stride(w + 8), pixels(stride * h, Sentinel) {}
  // The row length is passed in bytes but the width without the margin, so the drawing code is
  // never told of the 8 extra pixels. The pointer goes into the vector and is good only while this
  // image lives.
  HostImage<P> Host() {
    return {pixels.data(), static_cast<int>(stride * sizeof(P)), width, height};
  }
  P At(int x, int y) const { return pixels[y * stride + x]; }
};

const uint32_t Colours[16] = {100, 101, 102, 103, 104, 105, 106, 107,
                              108, 109, 110, 111, 112, 113, 114, 115};

Canvas PatternCanvas() {
  Canvas canvas;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      // As 7 is odd, 16 pixels in a row take all 16 values, and the pixel below differs by 3, so a
      // picture shifted by one column or one row does not match.
      canvas.pixels[y * ScreenWidth + x] = static_cast<uint8_t>((x * 7 + y * 3) & 15);
    }
  }
  return canvas;
}

// The smaller of the two whole ratios decides, and half of what is left over goes before the
// picture: 1920x1080 allows 3 across but 2 down, so scale 2 at (1920 - 1280) / 2 = 320 and (1080 -
// 960) / 2 = 60. An area smaller than the canvas, even an empty one, still gives scale 1 and no
// negative offset.
TEST(WindowPictureTest, FitsTheLargestWholeScaleCentred) {
  struct Case {
    int width, height;
    PictureFit fit;
  } cases[] = {
      {640, 480, {1, 0, 0}},       {1280, 960, {2, 0, 0}},     {800, 600, {1, 80, 60}},
      {1600, 1200, {2, 160, 120}}, {1920, 1080, {2, 320, 60}}, {1279, 2000, {1, 319, 760}},
      {600, 400, {1, 0, 0}},       {700, 400, {1, 30, 0}},     {0, 0, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitPicture(c.width, c.height), c.fit) << c.width << "x" << c.height;
  }
}

// Positions on the border or beyond it go to the nearest edge pixel: 1439 is (1439 - 160) / 2 =
// 639, and 1440 would be 640 but is held at 639.
TEST(WindowPictureTest, AreaPositionsMapToCanvasPixelsAndBack) {
  const PictureFit fit{2, 160, 120};
  struct Case {
    int ax, ay, x, y;
  } cases[] = {
      {160, 120, 0, 0},       {161, 121, 0, 0},       {162, 123, 1, 1},
      {159, 119, 0, 0},       {0, 0, 0, 0},           {1439, 1079, 639, 479},
      {1440, 1080, 639, 479}, {5000, 5000, 639, 479}, {800, 600, 320, 240},
  };
  for (const Case& c : cases) {
    int x, y;
    AreaToCanvas(fit, c.ax, c.ay, x, y);
    EXPECT_EQ(x, c.x) << c.ax << "," << c.ay;
    EXPECT_EQ(y, c.y) << c.ax << "," << c.ay;
  }
  // Going there and back must give the same canvas pixel, whichever position in its block
  // CanvasToArea picks.
  for (const auto& [x, y] : {std::pair{0, 0}, {639, 479}, {320, 17}}) {
    int ax, ay, backX, backY;
    CanvasToArea(fit, x, y, ax, ay);
    AreaToCanvas(fit, ax, ay, backX, backY);
    EXPECT_EQ(backX, x);
    EXPECT_EQ(backY, y);
  }
}

// Every pixel of the image shows the canvas pixel under it, or is left as it
// was outside the picture, for images larger and smaller than the picture.
TEST(WindowPictureTest, ExpandsEveryCanvasPixelIntoItsBlock) {
  const Canvas canvas = PatternCanvas();
  struct Case {
    int width, height;
  } cases[] = {{640, 480}, {1280, 960}, {1300, 975}, {800, 600}, {600, 400}, {1279, 959}};
  for (const Case& c : cases) {
    TestImage<uint32_t> image(c.width, c.height);
    const PictureFit fit = FitPicture(c.width, c.height);
    ExpandCanvas(canvas, Colours, fit, {0, 0, ScreenWidth, ScreenHeight}, image.Host());
    int wrong = 0;
    for (int ay = 0; ay < c.height; ++ay) {
      // Runs over the margin too, where the sentinel is expected.
      for (int ax = 0; ax < image.stride; ++ax) {
        const int cx = ax - fit.x, cy = ay - fit.y;
        // The signs are tested before the division below, which rounds towards zero: at scale 2 a
        // cx of -1 would otherwise count as column 0.
        const bool inside = ax < c.width && cx >= 0 && cy >= 0 && cx < ScreenWidth * fit.scale &&
                            cy < ScreenHeight * fit.scale;
        // In the 1300x975 image the fit is scale 2 at (10, 7), so position (13, 10) shows canvas
        // pixel (1, 1), whose value 10 gives colour 110.
        const uint32_t want =
            inside ? Colours[canvas.pixels[cy / fit.scale * ScreenWidth + cx / fit.scale]]
                   : TestImage<uint32_t>::Sentinel;
        if (image.At(ax, ay) != want) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << c.width << "x" << c.height;
  }
}

TEST(WindowPictureTest, ExpandingARectangleTouchesOnlyItsBlocks) {
  const Canvas canvas = PatternCanvas();
  TestImage<uint16_t> image(1280, 960);
  const uint16_t colours[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const PictureFit fit{2, 0, 0};
  ExpandCanvas(canvas, colours, fit, {10, 20, 3, 2}, image.Host());
  EXPECT_EQ(AreaOf({10, 20, 3, 2}, fit, 1280, 960), (PixelRect{20, 40, 6, 4}));
  int touched = 0;
  for (int ay = 0; ay < 960; ++ay) {
    for (int ax = 0; ax < 1280; ++ax) {
      // No colour equals the sentinel, so the count reaches 24 only when that many pixels were
      // really written.
      if (image.At(ax, ay) == TestImage<uint16_t>::Sentinel) continue;
      ++touched;
      EXPECT_EQ(image.At(ax, ay), colours[canvas.pixels[(ay / 2) * ScreenWidth + ax / 2]]);
    }
  }
  EXPECT_EQ(touched, 6 * 4);
}

TEST(WindowPictureTest, PointerIsAnOutlinedArrowCutAtTheScreenEdge) {
  struct Case {
    int x, y, scale;
  } cases[] = {{0, 0, 1}, {100, 50, 2}, {635, 470, 2}, {639, 479, 1}};
  for (const Case& c : cases) {
    TestImage<uint32_t> image(ScreenWidth * c.scale, ScreenHeight * c.scale);
    const PictureFit fit{c.scale, 0, 0};
    DrawPointer<uint32_t>(c.x, c.y, 1, 2, fit, image.Host());
    // Reads the top left host pixel of a canvas pixel's block, counted from the hot spot.
    auto at = [&](int col, int row) {
      return image.At((c.x + col) * c.scale, (c.y + row) * c.scale);
    };
    EXPECT_EQ(at(0, 0), 1u) << "the hot spot is outline";
    // With the hot spot at (639, 479) the body lies off the screen, and reading it would run past
    // the image's last row.
    if (c.x + 1 < ScreenWidth && c.y + 2 < ScreenHeight) {
      EXPECT_EQ(at(1, 2), 2u) << "the body is white";
      // The opposite corner of the same block, to show that the block is filled: for (100, 50) at
      // scale 2 it is (203, 105), where at(1, 2) read (202, 104).
      EXPECT_EQ(image.At((c.x + 1) * c.scale + c.scale - 1, (c.y + 2) * c.scale + c.scale - 1), 2u);
    }
    if (c.x + 2 < ScreenWidth) {
      EXPECT_EQ(at(2, 0), TestImage<uint32_t>::Sentinel);
    }
    const PixelRect covered = PointerRect(c.x, c.y);
    int outside = 0;
    for (int ay = 0; ay < image.height; ++ay) {
      for (int ax = 0; ax < image.stride; ++ax) {
        const int px = ax / c.scale, py = ay / c.scale;
        // The test against the image's width makes the margin count as outside, however far the
        // rectangle reaches.
        const bool in = ax < image.width && px >= covered.x && px < covered.x + covered.width &&
                        py >= covered.y && py < covered.y + covered.height;
        if (!in && image.At(ax, ay) != TestImage<uint32_t>::Sentinel) ++outside;
      }
    }
    EXPECT_EQ(outside, 0) << c.x << "," << c.y;
  }
}

TEST(WindowPictureTest, TheWaitForTheNextTickEndsExactlyWhereItBegins) {
  for (const int64_t ms : {int64_t{0}, int64_t{1}, int64_t{54}, int64_t{55}, int64_t{109},
                           int64_t{110}, int64_t{43200000}, int64_t{86399999}}) {
    const int64_t wait = MillisecondsToNextTick(ms);
    // A wait of 0 would have the last check compare a moment with itself.
    EXPECT_GE(wait, 1);
    // One millisecond before the wait ends the tick is still the same, and at its end it is
    // another, so the wait is neither short nor long. From 86399999, the last millisecond of a
    // day, the end lies past midnight; only a difference is asked for there, not a larger value.
    EXPECT_EQ(TickTimeOfDay(ms + wait - 1), TickTimeOfDay(ms)) << ms;
    EXPECT_NE(TickTimeOfDay(ms + wait), TickTimeOfDay(ms)) << ms;
  }
}

}  // namespace
