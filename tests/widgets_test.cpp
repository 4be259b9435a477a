// Windows, frames, push buttons, check boxes and their click rules.
#include "Widgets.h"

#include <gtest/gtest.h>

#include <memory>

#include "Backend.h"
#include "Devices.h"
#include "WidgetSupport.h"

namespace {

using WindowDrawTest = WidgetTest;
using ButtonWidgetTest = WidgetTest;
using CheckBoxWidgetTest = WidgetTest;
using RectClickTest = WidgetTest;

// Where a text centred between low and high starts, rounded half to even
// as a whole: with an odd difference the exact value lies halfway between
// low + half and low + half + 1, and the even one of the two wins.
int HalfEvenCentre(int low, int high, int size) {
  // The difference stays undivided until the last step, so its parity tells whether the exact
  // centre falls on a pixel or between two.
  const int twice = high - low - size;
  // Integer division in C++ cuts toward zero, so a negative odd value needs the extra -1 to reach
  // the floor: -3 gives -4 / 2 = -2, where -3 / 2 would give -1. An even negative value is
  // unharmed: -20 gives -21 / 2 = -10.
  const int half = twice >= 0 ? twice / 2 : (twice - 1) / 2;  // floor
  // A negative odd value leaves -1, not 1, so parity is tested against 0 here and below.
  if (twice % 2 == 0) return low + half;
  const int below = low + half;
  // With size w, low 100 and high 100 + w + 41 the exact start is 120.5 and 120 is taken; from low
  // 101 it is 121.5 and 122 is taken.
  return below % 2 == 0 ? below : below + 1;
}

// The four arguments given to SetRect and the fields the rectangle must hold afterwards.
struct SetRectCase {
  int x, y, width, height;
  RectRecord expected;
};

// Only -1 means "keep the old value". The cases with 0 and -2 show that neither zero nor other
// negative numbers are treated that way.
TEST(SetRect, MinusOneLeavesAField) {
  const SetRectCase cases[] = {
      {5, 6, 7, 8, {5, 6, 7, 8}},         {-1, -1, 70, 20, {10, 20, 70, 20}},
      {-1, 40, -1, -1, {10, 40, 30, 40}}, {0, 0, 0, 0, {0, 0, 0, 0}},
      {-2, -1, -1, -1, {-2, 20, 30, 40}},
  };
  for (const SetRectCase& c : cases) {
    // A fresh rectangle for each case, with four different values, so that a kept field can be
    // told from one taken from its neighbour or left by the case before.
    RectRecord rect{10, 20, 30, 40};
    SetRect(rect, c.x, c.y, c.width, c.height);
    EXPECT_EQ(rect.x, c.expected.x);
    EXPECT_EQ(rect.y, c.expected.y);
    EXPECT_EQ(rect.width, c.expected.width);
    EXPECT_EQ(rect.height, c.expected.height);
  }
}

// Both ends of a span are drawn: a window at (100, 50) of 200 by 120 has its last corner at (300,
// 170), not at (299, 169). The drop shadow lies one pixel beyond that, in column 301 and row 171.
TEST_F(WindowDrawTest, PanelShadowAndTitleBar) {
  WindowRecord window;
  SetRect(window, 100, 50, 200, 120);
  DrawWindow(window);
  const ThemeColorSet& c = ThemeColors;
  const int x2 = 300, y2 = 170;
  struct Case {
    int x, y, colour;
    const char* what;
  };
  // The points sit in pairs on either side of an edge, so a line that is one pixel too long or too
  // short fails. The right shadow, for example, must be there at row 52 and absent at row 51. At
  // the corners the entries also fix which of two meeting lines wins: the outer light keeps the
  // top right and bottom left ones.
  const Case cases[] = {
      {102, 100, c.ClrWindow, "face"},
      {x2 - 1, y2 - 1, c.ClrWindow, "face corner"},
      {101, 100, 15, "inner light left"},
      {150, 51, 15, "inner light top"},
      {301, 52, 0, "right shadow top"},
      {301, 171, 0, "shadow corner"},
      {101, 171, 0, "bottom shadow left"},
      {301, 51, Background, "above the right shadow"},
      {100, 171, Background, "left of the bottom shadow"},
      {302, 100, Background, "beyond the shadow"},
      {100, 50, c.Clr3DLight, "outer light corner"},
      {x2, 50, c.Clr3DLight, "outer light top right"},
      {100, y2, c.Clr3DLight, "outer light bottom left"},
      {101, y2, c.Clr3DShadow, "outer shadow bottom"},
      {x2, y2, c.Clr3DShadow, "outer shadow corner"},
      {x2, 51, c.Clr3DShadow, "outer shadow right"},
      {104, 54, c.Clr3DShadow, "title bar outline"},
      {x2 - 4, 72, c.Clr3DShadow, "title bar outline corner"},
      {105, 55, c.ClrTitlebar, "title bar"},
      {x2 - 5, 71, c.ClrTitlebar, "title bar corner"},
      {104, 73, 15, "title bar light bottom"},
      {x2 - 3, 54, 15, "title bar light right"},
      {x2 - 3, 73, c.ClrWindow, "below the light right"},
      {103, 60, c.ClrWindow, "left of the title bar"},
  };
  for (const Case& e : cases) EXPECT_EQ(GetPixel(e.x, e.y), e.colour) << e.what;
}

// A caption of blanks must not leave a single pixel of text or text background in the bar.
TEST_F(WindowDrawTest, BlankCaptionLeavesTheBarEmpty) {
  WindowRecord window;
  SetRect(window, 40, 40, 300, 100);
  window.caption.Set("      ");
  DrawWindow(window);
  // The bar's inside runs from 45 to 335 and from 45 to 61, both ends included: 335 - 45 + 1 = 291
  // columns and 61 - 45 + 1 = 17 rows. One pixel of another colour would lower the count.
  EXPECT_EQ(CountColour(45, 45, 335, 61, ThemeColors.ClrTitlebar), 291 * 17);
}

// The caption sits at the rounded centre, y + 9: the window must look exactly
// like one without caption with the text drawn there.
TEST_F(WindowDrawTest, CaptionCentredHalvesToEven) {
  const std::string caption = "Tarvo";
  // The case widths are built on the measured width, so the odd and even differences stay as
  // intended whatever the font's measurements are.
  const int w = TextWidth(caption, Font::Heading);
  ASSERT_GT(w, 0);
  struct Case {
    int x, width;
  };
  // Odd differences at both parities of x, an even one, and a caption wider
  // than the window (drawn anyway, starting left of it).
  const Case cases[] = {{100, w + 41}, {101, w + 41}, {100, w + 42}, {61, w + 43}, {200, w - 20}};
  for (const Case& e : cases) {
    WindowRecord window;
    SetRect(window, e.x, 100, e.width, 80);
    window.caption.Set(caption);
    ClearScreen();
    DrawWindow(window);
    const std::vector<uint8_t> drawn = Pixels();

    // The same window without its caption is the ground on which the expected text is drawn, so
    // the two pictures can differ only in the caption.
    window.caption.Set("");
    ClearScreen();
    DrawWindow(window);
    const std::vector<uint8_t> empty = Pixels();
    // For the window narrower than its caption, x 200 and width w - 20, the difference is -20 and
    // the text starts at 200 - 10 = 190.
    const int tx = HalfEvenCentre(e.x, e.x + e.width, w);
    DrawText(caption, tx, 109, ThemeColors.ClrTitlebarText, Font::Heading);
    // Guards the comparison below: if DrawText drew nothing, a window that lost its caption would
    // still match.
    EXPECT_NE(Pixels(), empty);
    EXPECT_EQ(ScreenDiff(Pixels(), drawn), "")
        << "x " << e.x << " width " << e.width << " caption at " << tx;
  }
}

// Two outlines of the same size, the light one a pixel right of and below the dark one: dark from
// (50, 60) to (149, 99), light from (51, 61) to (150, 100). Here width and height count pixels,
// unlike the window's, whose far corner is x + width.
TEST_F(WindowDrawTest, FrameIsAGroove) {
  RectRecord rect{50, 60, 100, 40};
  DrawFrame(rect, 15, ThemeColors.Clr3DShadow);
  const int s = ThemeColors.Clr3DShadow;
  EXPECT_EQ(GetPixel(50, 60), s);
  EXPECT_EQ(GetPixel(149, 99), s);
  EXPECT_EQ(GetPixel(51, 61), 15);
  EXPECT_EQ(GetPixel(150, 100), 15);
  // This point is on the light outline's top row and on the dark one's right column, and the dark
  // colour must win.
  EXPECT_EQ(GetPixel(149, 61), s);  // the second outline crosses the first
  // The two corners that neither outline reaches, then the middle, which a frame must not fill.
  EXPECT_EQ(GetPixel(150, 60), Background);
  EXPECT_EQ(GetPixel(50, 100), Background);
  EXPECT_EQ(GetPixel(100, 80), Background);
}

// Drawing writes the default size into the record itself, which later hit tests can then read. The
// second draw checks that the stored size is kept as it is.
TEST_F(ButtonWidgetTest, ZeroSizeBecomes92By22) {
  ButtonRecord button;
  SetRect(button, 200, 100, 0, 0);
  DrawButton(button);
  EXPECT_EQ(button.width, 92);
  EXPECT_EQ(button.height, 22);
  EXPECT_EQ(GetPixel(292, 122), 0);
  EXPECT_EQ(GetPixel(293, 122), Background);
  EXPECT_EQ(GetPixel(292, 123), Background);
  EXPECT_EQ(CountColour(200, 100, 292, 122, Background), 0);
  DrawButton(button);
  EXPECT_EQ(button.width, 92);
  EXPECT_EQ(button.height, 22);
}

// Pressing reverses the order of the four edge colours, from the outer top left to the outer
// bottom right, and leaves the face colour alone.
TEST_F(ButtonWidgetTest, EdgeColoursRaisedAndPressed) {
  const ThemeColorSet& c = ThemeColors;
  struct Case {
    bool down;
    int outerTopLeft, innerTopLeft, innerBottomRight, outerBottomRight;
  };
  const Case cases[] = {
      {false, 15, c.Clr3DLight, c.Clr3DShadow, 0},
      {true, 0, c.Clr3DShadow, c.Clr3DLight, 15},
  };
  for (const Case& e : cases) {
    ButtonRecord button;
    SetRect(button, 100, 100, 80, 22);
    DrawButton(button, e.down);
    const int x = 100, y = 100, x2 = 180, y2 = 122;
    // The top and left lines own three of the four corners in each ring; the bottom and right
    // lines start one pixel later and own only the last corner.
    EXPECT_EQ(GetPixel(x, y), e.outerTopLeft) << e.down;
    EXPECT_EQ(GetPixel(x, y2), e.outerTopLeft) << e.down;
    EXPECT_EQ(GetPixel(x2, y), e.outerTopLeft) << e.down;
    EXPECT_EQ(GetPixel(x + 1, y + 1), e.innerTopLeft) << e.down;
    EXPECT_EQ(GetPixel(x + 1, y2 - 1), e.innerTopLeft) << e.down;
    EXPECT_EQ(GetPixel(x2 - 1, y + 1), e.innerTopLeft) << e.down;
    EXPECT_EQ(GetPixel(x + 2, y2 - 1), e.innerBottomRight) << e.down;
    EXPECT_EQ(GetPixel(x2 - 1, y2 - 1), e.innerBottomRight) << e.down;
    EXPECT_EQ(GetPixel(x2 - 1, y + 2), e.innerBottomRight) << e.down;
    EXPECT_EQ(GetPixel(x + 1, y2), e.outerBottomRight) << e.down;
    EXPECT_EQ(GetPixel(x2, y2), e.outerBottomRight) << e.down;
    EXPECT_EQ(GetPixel(x2, y + 1), e.outerBottomRight) << e.down;
    // The face lies inside both rings, from 102 to 178 and from 102 to 120: 77 columns by 19 rows.
    EXPECT_EQ(CountColour(x + 2, y + 2, x2 - 2, y2 - 2, c.ClrButton), 77 * 19) << e.down;
  }
}

TEST_F(ButtonWidgetTest, NoFaceLeavesTheFace) {
  // Colour 4 is laid under the button first, so that a face drawn in spite of noFace would show as
  // missing pixels in the count.
  FillBox(100, 100, 180, 122, 4);
  ButtonRecord button;
  SetRect(button, 100, 100, 80, 22);
  button.noFace = true;
  DrawButton(button);
  EXPECT_EQ(CountColour(102, 102, 178, 120, 4), 77 * 19);
  // Only the face is left out: the raised edge is still drawn.
  EXPECT_EQ(GetPixel(100, 100), 15);
}

// The caption must look exactly like DrawText at the rounded centre, shifted
// by one while the button is pressed.
TEST_F(ButtonWidgetTest, CaptionCentredAndShiftedWhenPressed) {
  const std::string caption = "Cancel";
  const int w = TextWidth(caption, Font::Heading);
  ASSERT_GT(w, 0);
  struct Case {
    int x, y, width, height;
    bool down;
    int shift;
  };
  // The cases mix odd and even differences in both directions, at odd and even origins, since the
  // rounding depends on both.
  const Case cases[] = {
      {100, 100, 80, 22, false, 0},     {100, 100, 80, 22, true, 1},
      {101, 101, w + 21, 22, false, 0}, {100, 100, w + 21, 23, false, 0},
      {103, 99, w + 23, 24, true, 1},   {100, 100, w + 20, 22, false, 0},
  };
  for (const Case& e : cases) {
    ButtonRecord button;
    SetRect(button, e.x, e.y, e.width, e.height);
    button.caption.Set(caption);
    ClearScreen();
    DrawButton(button, e.down);
    const std::vector<uint8_t> drawn = Pixels();

    // The captionless button is drawn in the same pressed state, so that its edges match and only
    // the text is compared.
    button.caption.Set("");
    ClearScreen();
    DrawButton(button, e.down);
    // The shift is added after rounding, and the order matters. At x 103 with width w + 23 the
    // exact start is 114.5, which rounds to 114 and becomes 115 when pressed; rounding 115.5
    // instead would give 116.
    const int tx = HalfEvenCentre(e.x, e.x + e.width, w) + e.shift;
    // The caption counts as 9 pixels high. At y 100 with height 22 the exact start is 106.5, which
    // gives row 106.
    const int ty = HalfEvenCentre(e.y, e.y + e.height, 9) + e.shift;
    DrawText(caption, tx, ty, ThemeColors.ClrWindowText, Font::Heading);
    EXPECT_EQ(ScreenDiff(Pixels(), drawn), "")
        << "x " << e.x << " width " << e.width << " height " << e.height << " down " << e.down;
  }
}

// The hot-key line runs on row ty + 11 from tx + width of the characters
// before it - 1 to tx + width up to and including it; nothing else changes.
TEST_F(ButtonWidgetTest, HotKeyLine) {
  struct Case {
    const char* caption;
    int hotKey;
    bool down;
    bool line;
  };
  // hotKey counts characters from 1. Zero, negative numbers and positions past the end draw no
  // line, and the end is that of the trimmed caption: position 4 in "OK" with three blanks after
  // it counts as past the end.
  const Case cases[] = {
      {"OK", 1, false, true},    {"Cancel", 1, false, true}, {"Yes", 2, false, true},
      {"Browse", 6, true, true}, {"OK", 3, false, false},    {"OK   ", 4, false, false},
      {"OK", 0, false, false},   {"OK", -1, false, false},   {"", 1, false, false},
  };
  for (const Case& e : cases) {
    ButtonRecord button;
    SetRect(button, 100, 100, 80, 22);
    button.caption.Set(e.caption);
    ClearScreen();
    DrawButton(button, e.down);
    // The picture before hotKey is set is the reference: a case without a line must equal it
    // exactly, and one with a line may differ from it only on that line.
    const std::vector<uint8_t> plain = Pixels();
    button.hotKey = e.hotKey;
    ClearScreen();
    DrawButton(button, e.down);
    const std::vector<uint8_t> marked = Pixels();
    if (!e.line) {
      EXPECT_EQ(ScreenDiff(marked, plain), "") << e.caption << " " << e.hotKey;
      continue;
    }
    const std::string text = button.caption.Trimmed();
    const int shift = e.down ? 1 : 0;
    const int tx = HalfEvenCentre(100, 180, TextWidth(text, Font::Heading)) + shift;
    // For this button the text row is 106, so the line is on row 117, or on 118 when pressed.
    const int row = HalfEvenCentre(100, 122, 9) + shift + 11;
    const int from = tx + TextWidth(text.substr(0, e.hotKey - 1), Font::Heading) - 1;
    const int to = tx + TextWidth(text.substr(0, e.hotKey), Font::Heading);
    if (e.hotKey == 1) {
      // Nothing comes before the first character, so its line must begin one pixel left of the
      // text; this holds only if an empty string measures 0.
      EXPECT_EQ(from, tx - 1);
    }
    // Every pixel of the screen is visited, row by row, so a stray mark far from the button fails
    // as well.
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) {
      const int x = i % ScreenWidth, y = i / ScreenWidth;
      const bool onLine = y == row && x >= from && x <= to;
      if (onLine) {
        EXPECT_EQ(marked[i], ThemeColors.ClrWindowText) << e.caption << " at " << x;
      } else {
        EXPECT_EQ(marked[i], plain[i]) << e.caption << " at " << x << "," << y;
      }
    }
  }
}

// Records the canvas generation at every input query, to see when a tracking
// loop redraws.
class RecordingBackend : public HeadlessBackend {
 public:
  void Query(QueryKind kind) override {
    HeadlessBackend::Query(kind);
    // Two neighbouring entries that differ mean that the canvas was drawn on between those two
    // queries.
    generations.push_back(TheCanvas().generation);
  }
  std::vector<uint64_t> generations;
};

// One mouse script and whether it must count as a click; shared by the button and the plain
// rectangle tests.
struct ClickCase {
  const char* name;
  const char* script;
  bool expected;
};

// The button spans (100, 100)-(180, 122); its hit area excludes the outline.
TEST_F(ButtonWidgetTest, ClickRules) {
  const ClickCase cases[] = {
      {"press and release over", "click 140 110", true},
      {"off and back while held", "move 140 110\ndown left\nmove 300 300\nmove 141 111\nup left",
       true},
      {"release outside", "move 140 110\ndown left\nmove 300 300\nup left", false},
      {"release on the outline", "move 140 110\ndown left\nmove 180 110\nup left", false},
      {"right button", "rclick 140 110", false},
      {"both buttons", "move 140 110\ndown right\ndown left\nup left\nup right", false},
  };
  ButtonRecord button;
  SetRect(button, 100, 100, 80, 22);
  button.caption.Set("OK");
  DrawButton(button);
  const std::vector<uint8_t> raised = Pixels();
  for (const ClickCase& e : cases) {
    // A new backend and a reset mouse driver keep a held button or unread events of one case from
    // reaching the next.
    InstallBackend(std::make_unique<HeadlessBackend>());
    ResetMouseDriver();
    Script(e.script);
    bool result = false;
    // Ask once per event, as a dialog loop does, until the script is used up.
    const int code = Run([&] {
      for (;;) {
        result = ButtonClicked(button);
        if (result) return;
      }
    });
    if (e.expected) {
      // Run gives -1 when the body returns by itself, which it does only after a click, and 3 when
      // the script ends first. The code therefore tells a click from a loop that went on waiting.
      EXPECT_EQ(code, -1) << e.name;
      EXPECT_EQ(result, e.expected) << e.name;
    } else {
      EXPECT_EQ(code, 3) << e.name << ": no click";
    }
    // Whether the press ended in a click or not, the button must look as it did before it.
    EXPECT_EQ(ScreenDiff(Pixels(), raised), "") << e.name << ": left raised";
  }
}

// A press that begins outside does not start tracking: the call returns at
// once and draws nothing, although the pointer moves onto the button later.
TEST_F(ButtonWidgetTest, PressOutsideThenOverIsNoClick) {
  ButtonRecord button;
  SetRect(button, 100, 100, 80, 22);
  DrawButton(button);
  const std::vector<uint8_t> raised = Pixels();
  Script("move 300 300\ndown left\nwait 1\nmove 140 110\nup left");
  // Applies the move and the press beforehand, so that the button is already held, outside, when
  // ButtonClicked first looks.
  ApplyEvents(2);
  EXPECT_FALSE(ButtonClicked(button));
  // Events count from 0, so 2 is the "wait 1" line: the call used up no event of its own.
  EXPECT_EQ(Headless().NextEvent(), 2u);
  EXPECT_EQ(ScreenDiff(Pixels(), raised), "");
}

TEST_F(ButtonWidgetTest, TrackingRedrawsOnlyOnChange) {
  ButtonRecord button;
  SetRect(button, 100, 100, 80, 22);
  DrawButton(button);
  InstallBackend(std::make_unique<RecordingBackend>());
  ResetMouseDriver();
  // The move to (141, 111) stays on the button and must cause no redraw; only leaving and
  // returning may.
  Script(
      "move 140 110\ndown left\nwait 0.5\nmove 141 111\nwait 0.5\nmove 300 300\nwait 0.5\n"
      "move 140 110\nwait 0.5\nup left");
  // The pointer is now over the button with the left button down, so the call below starts
  // tracking at once.
  ApplyEvents(2);
  auto& recorder = static_cast<RecordingBackend&>(CurrentBackend());
  // Drops the queries made during the setup, so that only those of the tracked click are counted.
  recorder.generations.clear();
  EXPECT_TRUE(ButtonClicked(button));
  // Pressed, raised on leaving, pressed on returning, raised at the release:
  // four redraws over some two thousand queries.
  int changes = 0;
  // Neighbours are compared, so a redraw that raises the generation several times between two
  // queries still counts as one change.
  for (size_t i = 1; i < recorder.generations.size(); ++i) {
    changes += recorder.generations[i] != recorder.generations[i - 1];
  }
  // Shows that the loop kept asking during the waits; without many queries, so few changes would
  // prove little.
  EXPECT_GT(recorder.generations.size(), 1000u);
  EXPECT_EQ(changes, 4);
}

TEST_F(CheckBoxWidgetTest, MarkWhenChecked) {
  const ThemeColorSet& c = ThemeColors;
  struct Case {
    bool checked;
    bool mark;
  };
  const Case cases[] = {{true, true}, {false, false}};
  for (const Case& e : cases) {
    CheckBoxRecord box;
    SetRect(box, 100, 100, 0, 0);
    box.checked = e.checked;
    ClearScreen();
    DrawCheckBox(box);
    EXPECT_EQ(box.width, 14);
    EXPECT_EQ(box.height, 14);
    // The area inside the border is 12 by 12, from 102 to 113 each way, which gives the 144 pixels
    // expected when there is no mark.
    const int marks = CountColour(102, 102, 113, 113, c.ClrTextboxText);
    if (!e.mark) {
      EXPECT_EQ(marks, 0) << e.checked;
      EXPECT_EQ(CountColour(102, 102, 113, 113, c.ClrTextbox), 144) << e.checked;
      continue;
    }
    // The mark is three pixels high in each of seven columns, 104 to 110: 7 * 3 = 21.
    EXPECT_EQ(marks, 21);
    // The short stroke, then the long one
    for (int row = 107; row <= 109; ++row) EXPECT_EQ(GetPixel(104, row), c.ClrTextboxText);
    for (int row = 109; row <= 111; ++row) EXPECT_EQ(GetPixel(106, row), c.ClrTextboxText);
    for (int row = 108; row <= 110; ++row) EXPECT_EQ(GetPixel(107, row), c.ClrTextboxText);
    for (int row = 105; row <= 107; ++row) EXPECT_EQ(GetPixel(110, row), c.ClrTextboxText);
    // The pixels just under the two ends of the mark must stay clear, so the strokes are no
    // thicker than three.
    EXPECT_EQ(GetPixel(104, 110), c.ClrTextbox);
    EXPECT_EQ(GetPixel(110, 108), c.ClrTextbox);
  }
}

// A zero is replaced for each side by itself: the height becomes 14 while the width of 40 stays.
// The picture covers 100 to 115 both ways in either case.
TEST_F(CheckBoxWidgetTest, DrawnSixteenSquareWhateverTheHitArea) {
  CheckBoxRecord box;
  SetRect(box, 100, 100, 40, 0);
  DrawCheckBox(box);
  EXPECT_EQ(box.width, 40);
  EXPECT_EQ(box.height, 14);
  const ThemeColorSet& c = ThemeColors;
  EXPECT_EQ(GetPixel(100, 100), 0);
  EXPECT_EQ(GetPixel(100, 115), 0);
  EXPECT_EQ(GetPixel(115, 100), 0);
  EXPECT_EQ(GetPixel(101, 101), c.Clr3DShadow);
  EXPECT_EQ(GetPixel(114, 101), c.Clr3DShadow);
  EXPECT_EQ(GetPixel(114, 114), c.Clr3DLight);
  EXPECT_EQ(GetPixel(114, 102), c.Clr3DLight);
  EXPECT_EQ(GetPixel(115, 115), 15);
  EXPECT_EQ(GetPixel(115, 101), 15);
  // The first column and the first row beyond the picture stay untouched, although the hit area
  // goes on to the right.
  EXPECT_EQ(GetPixel(116, 100), Background);
  EXPECT_EQ(GetPixel(100, 116), Background);
}

// The last case clicks at x 114, which the 16 pixel wide picture covers but the hit area, 14 wide
// from 100, does not.
TEST_F(CheckBoxWidgetTest, ClickTurnsItOver) {
  struct Case {
    bool before;
    const char* script;
    bool after;
  };
  // The box at (100, 100) with the default 14 x 14 hit area.
  const Case cases[] = {
      {false, "click 107 107", true},
      {true, "click 107 107", false},
      {false, "move 107 107\ndown left\nmove 200 200\nup left", false},
      {false, "rclick 107 107", false},
      {false, "click 114 107", false},
  };
  for (const Case& e : cases) {
    InstallBackend(std::make_unique<HeadlessBackend>());
    ResetMouseDriver();
    CheckBoxRecord box;
    SetRect(box, 100, 100, 0, 0);
    box.checked = e.before;
    ClearScreen();
    DrawCheckBox(box);
    Script(e.script);
    // The loop has no end of its own and stops when the script is used up. It goes on asking after
    // the click, so a box that turned over twice for one click would fail.
    Run([&] {
      for (;;) CheckBoxClicked(box);
    });
    EXPECT_EQ(box.checked, e.after) << e.before << " " << e.script;
    // The box is not drawn again here, so the mark on the screen shows that CheckBoxClicked itself
    // redrew it.
    const bool mark = CountColour(102, 102, 113, 113, ThemeColors.ClrTextboxText) > 0;
    EXPECT_EQ(mark, e.after) << e.before << " " << e.script;
  }
}

TEST_F(RectClickTest, ClickInsideOnly) {
  const ClickCase cases[] = {
      {"inside", "click 150 150", true},
      {"release outside", "move 150 150\ndown left\nmove 300 150\nup left", false},
      {"out and back", "move 150 150\ndown left\nmove 300 150\nmove 151 150\nup left", true},
      {"on the outline", "click 100 150", false},
      {"right button", "rclick 150 150", false},
  };
  // Nothing is drawn for this rectangle: RectClicked works on the coordinates alone, and x 100, on
  // the outline, is already outside.
  const RectRecord rect{100, 100, 100, 100};
  for (const ClickCase& e : cases) {
    InstallBackend(std::make_unique<HeadlessBackend>());
    ResetMouseDriver();
    Script(e.script);
    bool result = false;
    const std::vector<uint8_t> before = Pixels();
    const int code = Run([&] {
      while (!result) result = RectClicked(rect);
    });
    EXPECT_EQ(code, e.expected ? -1 : 3) << e.name;
    EXPECT_EQ(result, e.expected) << e.name;
    // Unlike a button, a plain rectangle gives no sign of being pressed, so the screen must be the
    // same after the clicks.
    EXPECT_EQ(ScreenDiff(Pixels(), before), "") << e.name;
  }
}

}  // namespace
