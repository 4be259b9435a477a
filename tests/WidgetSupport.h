// Helpers for the widget, text box, dialog and icon tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Fixture.h"
#include "Input.h"
#include "Text.h"
#include "Theme.h"

// A theme whose thirteen colours all differ from each other and from 0 and 15,
// so that a pixel's colour tells which rule painted it.
inline ThemeColorSet DistinctColours() {
  ThemeColorSet c;
  c.ClrDesktop = 3;
  c.ClrDesktopText = 12;
  c.ClrWindow = 7;
  c.ClrWindowText = 1;
  c.ClrButton = 6;
  c.ClrTextbox = 14;
  c.ClrTextboxText = 5;
  c.Clr3DLight = 11;
  c.Clr3DShadow = 8;
  c.ClrTitlebar = 2;
  c.ClrTitlebarText = 13;
  c.ClrSelect = 9;
  c.ClrSelectText = 10;
  return c;
}

// The shell opened with its fonts, on an empty desktop of colour 3, with the
// distinct colours above.
class WidgetTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    OpenShell();
    ThemeColors = DistinctColours();
    ClearScreen();
  }

  static constexpr int Background = 3;
  static void ClearScreen() { FillBox(0, 0, 639, 479, Background); }

  // Lets scripted events arrive (mouse queries) until the first count of them
  // have been applied.
  void ApplyEvents(size_t count) {
    while (Headless().NextEvent() < count) ReadMouse();
  }

  // How many pixels of the rectangle (corners included) have this colour.
  static int CountColour(int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) n += GetPixel(x, y) == colour;
    }
    return n;
  }
};

// A text of printable characters whose TextWidth in font is exactly width
// (empty when none of at most 40 characters of two kinds reaches it).
inline std::string LineOfWidth(int width, Font font) {
  const int sum = width + 2;  // TextWidth is the glyph sum minus 2
  for (int a = 'a'; a <= 'z'; ++a) {
    for (int b = 'a'; b <= 'z'; ++b) {
      const int wa = TextWidth(std::string(1, static_cast<char>(a)), font) + 2;
      const int wb = TextWidth(std::string(1, static_cast<char>(b)), font) + 2;
      for (int na = 0; na <= 40 && na * wa <= sum; ++na) {
        const int rest = sum - na * wa;
        if (wb > 0 && rest % wb == 0 && na + rest / wb > 0 && na + rest / wb <= 40) {
          return std::string(na, static_cast<char>(a)) +
                 std::string(rest / wb, static_cast<char>(b));
        }
      }
    }
  }
  return "";
}

// "" when two screens are equal, else how many pixels differ and the first of
// them, so that a failed comparison reads as a place rather than a dump.
inline std::string ScreenDiff(const std::vector<uint8_t>& actual,
                              const std::vector<uint8_t>& expected) {
  if (actual.size() != expected.size()) return "different sizes";
  size_t count = 0, first = 0;
  for (size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i] && count++ == 0) first = i;
  }
  if (count == 0) return "";
  return std::to_string(count) + " pixels differ, first at (" +
         std::to_string(first % ScreenWidth) + ", " + std::to_string(first / ScreenWidth) +
         "): " + std::to_string(actual[first]) + " instead of " + std::to_string(expected[first]);
}
