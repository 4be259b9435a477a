// Painting from the front against a plain model of it: a pixel takes the
// colour of the first shape painted over it, and a look at a box says
// whether all its pixels are taken. Checked on random scenes of shapes of
// every kind (one run a row, holes, single pixels, empty rows), in the order
// a page of links sorted by place is painted and in any order, on the screen
// and across its edges.
#include "FrontToBack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Canvas.h"

namespace {

struct Model {
  std::vector<bool> set = std::vector<bool>(ScreenPixels);

  static bool OnScreen(int x, int y) {
    return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight;
  }
  void Paint(int x, int y, const ShapeRows& rows, int height, const uint8_t (*colours)[32],
             std::vector<uint8_t>& pixels) {
    for (int j = 0; j < height; ++j) {
      for (int i = 0; i < 32; ++i) {
        const int px = x + i, py = y + j;
        if ((rows[static_cast<size_t>(j)] >> i & 1) == 0 || !OnScreen(px, py)) continue;
        const size_t at = static_cast<size_t>(py) * ScreenWidth + static_cast<size_t>(px);
        if (set[at]) continue;
        set[at] = true;
        pixels[at] = colours[j][i];
      }
    }
  }
  bool Hides(const PixelBox& box) const {
    for (int py = box.y1; py <= box.y2; ++py) {
      for (int px = box.x1; px <= box.x2; ++px) {
        if (OnScreen(px, py) &&
            !set[static_cast<size_t>(py) * ScreenWidth + static_cast<size_t>(px)]) {
          return false;
        }
      }
    }
    return true;
  }
};

// A random shape: an icon's rows (one run each, some rows empty), runs with
// holes, scattered pixels, or a thin glyph.
ShapeRows RandomShape(std::mt19937& random) {
  std::uniform_int_distribution<int> any(0, 1 << 30);
  ShapeRows rows{};
  const int kind = any(random) % 4;
  const int top = any(random) % 4, bottom = 28 + any(random) % 5;
  for (int j = top; j < bottom; ++j) {
    const int lo = any(random) % 3, hi = 29 + any(random) % 3;
    const uint32_t run = static_cast<uint32_t>((uint64_t{1} << (hi + 1)) - (uint64_t{1} << lo));
    switch (kind) {
      case 0:
        rows[static_cast<size_t>(j)] = run;
        break;
      case 1:
        rows[static_cast<size_t>(j)] = run & ~(uint32_t{1} << (any(random) % 32));
        break;
      case 2:
        rows[static_cast<size_t>(j)] =
            static_cast<uint32_t>(any(random)) & static_cast<uint32_t>(any(random));
        break;
      default:
        if (j < 12) rows[static_cast<size_t>(j)] = uint32_t{1} << (any(random) % 8);
        break;
    }
  }
  return rows;
}

TEST(FrontToBackTest, RandomScenesPaintAndLookAsTheModel) {
  std::mt19937 random(1987);
  std::uniform_int_distribution<int> any(0, 1 << 30);
  for (int scene = 0; scene < 60; ++scene) {
    // The order a sorted page is painted in (places falling, as from its
    // last link), or any order; crowded or sparse; on the screen or across
    // its edges.
    const bool sweep = scene % 3 != 0, edges = scene % 4 == 0;
    const int count = scene % 5 == 0 ? 2000 : 50 + any(random) % 400;
    auto& pixels = TheCanvas().pixels;
    for (uint8_t& pixel : pixels) pixel = static_cast<uint8_t>(any(random) % 16);
    std::vector<uint8_t> expected(pixels.begin(), pixels.end());
    Model model;
    FrontToBack painter;
    int x = ScreenWidth;
    for (int n = 0; n < count; ++n) {
      if (sweep) {
        x -= any(random) % 3 == 0 ? 1 : 0;
        if (x < -32) x = ScreenWidth;
      } else {
        x = any(random) % 704 - 32;
      }
      const int px = edges ? any(random) % 720 - 40 : std::clamp(x, 0, ScreenWidth - 32);
      const int py = edges ? any(random) % 560 - 40 : any(random) % (ScreenHeight - 31);
      const ShapeRows rows = RandomShape(random);
      const int height = any(random) % 8 == 0 ? 1 + any(random) % 32 : 32;
      uint8_t colours[32][32];
      const bool one = any(random) % 3 == 0;
      const auto colour = static_cast<uint8_t>(any(random) % 16);
      for (auto& row : colours) {
        for (uint8_t& c : row) c = one ? colour : static_cast<uint8_t>(any(random) % 16);
      }
      const std::string where = "scene " + std::to_string(scene) + ", shape " + std::to_string(n);
      ASSERT_EQ(painter.Hides(px, py, rows, height), [&] {
        for (int j = 0; j < height; ++j) {
          for (int i = 0; i < 32; ++i) {
            if ((rows[static_cast<size_t>(j)] >> i & 1) != 0 &&
                !model.Hides({px + i, py + j, px + i, py + j})) {
              return false;
            }
          }
        }
        return true;
      }()) << where;
      if (one) {
        painter.Paint(px, py, rows, height, colour);
      } else {
        painter.Paint(px, py, Shape(rows), height, colours);
      }
      model.Paint(px, py, rows, height, colours, expected);
      // A box about the shape, as a text beside an icon is looked at.
      const int bx = px + any(random) % 80 - 20, by = py + any(random) % 40 - 4;
      const PixelBox box{bx, by, bx + any(random) % 120, by + any(random) % 16};
      ASSERT_EQ(painter.Hides(box), model.Hides(box)) << where;
      ASSERT_TRUE(!painter.SurelyHides(box) || model.Hides(box)) << where;
    }
    ASSERT_TRUE(std::equal(pixels.begin(), pixels.end(), expected.begin())) << "scene " << scene;
  }
}

TEST(FrontToBackTest, AScreenWhollyPaintedSurelyHidesEveryBox) {
  // Rows of one run each, painted from the right edge leftwards as a page of
  // links is: every row's run grows to the whole row.
  FrontToBack painter;
  ShapeRows rows{};
  rows.fill(~uint32_t{0});
  for (int x = ScreenWidth - 32; x >= 0; x -= 16) {
    for (int y = ScreenHeight - 32; y >= 0; y -= 32) painter.Paint(x, y, rows, 32, uint8_t{3});
  }
  for (const PixelBox& box : {PixelBox{0, 0, 639, 479}, PixelBox{-50, -50, 700, 10},
                              PixelBox{600, 470, 900, 900}, PixelBox{100, 100, 100, 100}}) {
    EXPECT_TRUE(painter.SurelyHides(box));
    EXPECT_TRUE(painter.Hides(box));
  }
}

}  // namespace
