// Text boxes: drawing, scrolling, the cursor and editing at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Backend.h"
#include "Devices.h"
#include "TextBoxText.h"
#include "WidgetSupport.h"
#include "Widgets.h"

namespace {

// Drives the text box on a headless screen and judges it by pixels and by the edited string. Box
// draws a box at a fixed place, Edit queues a script of keys and mouse events and runs EditTextBox
// on it, and Fresh draws the expected picture for ScreenDiff to compare. The script has to be
// queued before the loop starts. Edit gives -1 when EditTextBox returns by itself and 3 when the
// script runs out first, so the exit code tells a finished edit from one caught in the middle.
class TextBoxTest : public WidgetTest {
 protected:
  // A box at (100, 100), drawn with text and no cursor.
  TextBoxRecord Box(int width, const std::string& text, int16_t maxLength = 0) {
    TextBoxRecord box;
    // Height 0 is filled in by DrawTextBox, so the record handed back already has its final height
    // of 19.
    SetRect(box, 100, 100, width, 0);
    box.maxLength = maxLength;
    DrawTextBox(box, text);
    return box;
  }

  // The screen a freshly drawn box with this text and cursor flag shows.
  std::vector<uint8_t> Fresh(int width, const std::string& text, bool cursor) {
    // The caller's screen is put back at the end. Callers pass Pixels() and Fresh() to the same
    // ScreenDiff call, and C++ leaves open which argument is evaluated first; restoring makes both
    // orders give the same result.
    const std::vector<uint8_t> saved = Pixels();
    ClearScreen();
    TextBoxRecord box;
    SetRect(box, 100, 100, width, 0);
    DrawTextBox(box, text, cursor);
    std::vector<uint8_t> fresh = Pixels();
    std::copy(saved.begin(), saved.end(), TheCanvas().pixels.begin());
    return fresh;
  }

  // Rows y + 4 .. y + 15 of column x all have colour.
  static bool CursorColumn(const TextBoxRecord& box, int x, int colour) {
    // Both corners belong to the counted area, so one column over 12 rows gives 12 only when the
    // line has no gap.
    return CountColour(x, box.y + 4, x, box.y + 15, colour) == 12;
  }

  // Edits text in box with the scripted events; the exit code of the run.
  int Edit(TextBoxRecord& box, std::string& text, const std::string& script) {
    Script(script);
    return Run([&] { EditTextBox(box, text); });
  }
};

TEST_F(TextBoxTest, HeightZeroBecomes19AndTheBoxIsSunken) {
  TextBoxRecord box;
  SetRect(box, 100, 100, 80, 0);
  DrawTextBox(box, "");
  EXPECT_EQ(box.height, 19);
  const ThemeColorSet& c = ThemeColors;
  // The far edges lie at x + width and y + height, so a box 80 wide covers the 81 columns 100 to
  // 180.
  const int x2 = 180, y2 = 119;
  EXPECT_EQ(GetPixel(100, 100), 0);
  EXPECT_EQ(GetPixel(100, y2), 0);
  EXPECT_EQ(GetPixel(x2, 100), 0);
  // The shadow line takes both of its end corners, (179, 101) and (101, 118); the light line
  // inside the opposite edges therefore starts at 102.
  EXPECT_EQ(GetPixel(101, 101), c.Clr3DShadow);
  EXPECT_EQ(GetPixel(x2 - 1, 101), c.Clr3DShadow);
  EXPECT_EQ(GetPixel(101, y2 - 1), c.Clr3DShadow);
  EXPECT_EQ(GetPixel(102, y2 - 1), c.Clr3DLight);
  EXPECT_EQ(GetPixel(x2 - 1, 102), c.Clr3DLight);
  // The outer corners (100, 119) and (180, 100) belong to the dark outline, so the bright edge
  // starts one pixel further along.
  EXPECT_EQ(GetPixel(101, y2), 15);
  EXPECT_EQ(GetPixel(x2, y2), 15);
  EXPECT_EQ(GetPixel(x2, 101), 15);
  EXPECT_EQ(GetPixel(x2 + 1, 110), Background);
  EXPECT_EQ(GetPixel(140, y2 + 1), Background);
  // The well runs over columns 102 to 178 and rows 102 to 117, which is 77 by 16 pixels.
  EXPECT_EQ(CountColour(102, 102, x2 - 2, y2 - 2, c.ClrTextbox), 77 * 16);

  SetRect(box, -1, -1, -1, 25);
  // A height other than 0 is kept and not replaced by 19.
  DrawTextBox(box, "");
  EXPECT_EQ(box.height, 25);
}

TEST_F(TextBoxTest, CursorStandsAfterTheShownText) {
  struct Case {
    int width;
    std::string text;
  };
  const Case cases[] = {{80, ""}, {80, "a"}, {80, "Tarvo"}, {50, "a long text that scrolls"}};
  for (const Case& e : cases) {
    ClearScreen();
    TextBoxRecord box;
    SetRect(box, 100, 100, e.width, 0);
    DrawTextBox(box, e.text, true);
    // Text starts at x + 5 and the cursor stands 2 pixels past its width, so an empty box has it
    // at 107.
    const int cx = 107 + TextWidth(ShownText(e.text, e.width), Font::Heading);
    if (e.text.empty()) {
      EXPECT_EQ(cx, 107);
    }
    EXPECT_TRUE(CursorColumn(box, cx, ThemeColors.ClrTextboxText)) << e.text;
    // The pixels just above and below keep the well's colour, which pins the cursor to exactly 12
    // rows.
    EXPECT_EQ(GetPixel(cx, box.y + 3), ThemeColors.ClrTextbox) << e.text;
    EXPECT_EQ(GetPixel(cx, box.y + 16), ThemeColors.ClrTextbox) << e.text;
    // Without the cursor the column holds none.
    {
      ClearScreen();
      DrawTextBox(box, e.text);
      EXPECT_FALSE(CursorColumn(box, cx, ThemeColors.ClrTextboxText)) << e.text;
    }
  }
}

// Leading characters go one at a time until the rest is narrower than
// width - 10; that rest is drawn at (x + 5, y + 5).
TEST_F(TextBoxTest, WideTextShowsItsTail) {
  const std::string text = "C:\\TARVO\\DATA\\IMAGES\\PROGRAM.BIF";
  for (int width : {50, 90, 170, 400}) {
    const std::string shown = ShownText(text, width);
    // The sizes are unsigned: a longer result would make the subtraction below wrap and substr
    // throw, so the test stops here instead.
    ASSERT_LE(shown.size(), text.size());
    EXPECT_EQ(text.substr(text.size() - shown.size()), shown) << width;
    EXPECT_LT(TextWidth(shown, Font::Heading), width - 10) << width;
    if (shown.size() < text.size()) {
      // One more leading character would already be too wide, which proves that no more was cut
      // than needed.
      EXPECT_GE(TextWidth(text.substr(text.size() - shown.size() - 1), Font::Heading), width - 10)
          << width;
    }
    ClearScreen();
    TextBoxRecord box;
    SetRect(box, 100, 100, width, 0);
    DrawTextBox(box, text);
    const std::vector<uint8_t> drawn = Pixels();
    ClearScreen();
    DrawTextBox(box, "");
    // The reference picture is put together by hand from an empty box and the expected tail,
    // independent of how DrawTextBox cuts the text.
    DrawText(shown, 105, 105, ThemeColors.ClrTextboxText, Font::Heading);
    EXPECT_EQ(ScreenDiff(Pixels(), drawn), "") << width;
  }
  EXPECT_EQ(ShownText(text, 400), text);
  // A box too narrow for any text shows none, and does not hang.
  EXPECT_EQ(ShownText("abc", 10), "");
  // The limits here are 10 - 10 = 0 and 0 - 10 = -10. Not even an empty text is narrower than
  // that, so the cutting has to stop when the characters run out.
  EXPECT_EQ(ShownText("abc", 0), "");
}

TEST_F(TextBoxTest, FitsLeavesRoomForTheCursor) {
  const std::string a = "a";
  const int w = TextWidth(a, Font::Heading);
  // Fitting is stricter by 2 pixels than being shown whole: a text of width w is shown whole from
  // w + 11 on, but fits only from w + 13 on.
  EXPECT_TRUE(TextFits(a, w + 13));
  EXPECT_FALSE(TextFits(a, w + 12));
  EXPECT_TRUE(TextFits("", 13));
  EXPECT_FALSE(TextFits("", 12));
}

struct EditCase {
  const char* name;
  int width;
  // 0 stands for a limit of 256 characters.
  int16_t maxLength;
  std::string entry;
  std::string script;
  std::string expected;
};

TEST_F(TextBoxTest, EditingKeys) {
  const std::string a25(25, 'a'), a256(256, 'a');
  // Scripts are UTF-8 while the edited text holds bytes of the PC character set, so a typed "é" is
  // expected as \x82. With limit 0, 250 characters and nine typed ones end at 256, so six are
  // taken. Some literals are split because a hex escape would otherwise swallow a following letter
  // such as "d".
  const EditCase cases[] = {
      {"append", 200, 0, "ab", "type cd\nkey Enter", "abcd"},
      {"backspace", 200, 0, "abc", "key Backspace\nkey Backspace\nkey Enter", "a"},
      {"backspace on empty", 200, 0, "", "key Backspace\ntype x\nkey Enter", "x"},
      {"backspace all and more", 200, 0, "ab",
       "key Backspace\nkey Backspace\nkey Backspace\nkey Enter", ""},
      {"escape after edits", 200, 0, "ab", "type xyz\nkey Backspace\nkey Esc", "ab"},
      {"escape after clearing", 200, 0, "ab", "key Backspace\nkey Backspace\nkey Esc", "ab"},
      {"extended keys and tab", 200, 0, "ab",
       "key Left\nkey Right\nkey Up\nkey Down\nkey Home\nkey End\nkey Del\nkey Ins\nkey F1\n"
       "key PgUp\nkey ShiftTab\nkey Tab\nkey Enter",
       "ab"},
      {"letters of the PC character set", 300, 0, "ab",
       "type \xc3\xa9 K\xc3\xa4ytt\xc3\xb6ohje \xc3\x84\xc3\xa4ni \xc3\x87 \xc3\xb1 \xce\xa3\nkey "
       "Enter",
       "ab\x82 K\x84ytt\x94ohje \x8E\x84ni \x80 \xA4 \xE4"},
      {"one such letter as a key", 200, 0, "ab", "key \xc3\xa4\nkey \xc3\x9f\nkey Enter",
       "ab\x84\xE1"},
      {"characters outside it are refused", 200, 0, "ab",
       "type c\xe6\x97\xa5"
       "d\xe2\x82\xac\xc5\x82"
       "e\nkey Enter",
       "abcde"},
      {"backspace takes marks above and below along", 200, 0, "ab",
       "type \xc3\x87\xc3\x89\xc3\xa7\nkey Backspace\nkey Backspace\nkey Backspace\nkey Enter",
       "ab"},
      {"blank and tilde", 200, 0, "", "type  ~\nkey Enter", " ~"},
      {"max 25 refuses the 26th", 600, 25, "", "type " + a25 + "bc\nkey Enter", a25},
      {"max 25 after backspace", 600, 25, a25, "type b\nkey Backspace\ntype c\nkey Enter",
       std::string(24, 'a') + "c"},
      {"max 0 means 256", 100, 0, std::string(250, 'a'), "type bbbbbbbbb\nkey Enter",
       std::string(250, 'a') + "bbbbbb"},
      {"256 then backspace", 100, 0, a256, "type b\nkey Backspace\nkey Enter",
       std::string(255, 'a')},
      {"scrolling text", 50, 0, "", "type The Tarvo Graphical Shell\nkey Enter",
       "The Tarvo Graphical Shell"},
      {"scrolled backspace", 50, 0, "The Tarvo Graphical Shell",
       "key Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n"
       "key Backspace\nkey Enter",
       "The Tarvo Graphical"},
  };
  for (const EditCase& e : cases) {
    // A new backend for each case keeps unread events of the previous script out of this one.
    InstallBackend(std::make_unique<HeadlessBackend>());
    ResetMouseDriver();
    ClearScreen();
    TextBoxRecord box = Box(e.width, e.entry, e.maxLength);
    std::string text = e.entry;
    EXPECT_EQ(Edit(box, text, e.script), -1) << e.name;
    EXPECT_EQ(text, e.expected) << e.name;
    // Enter erases the cursor and Escape redraws without it: either way the
    // box looks as if freshly drawn with the final text.
    EXPECT_EQ(ScreenDiff(Pixels(), Fresh(e.width, e.expected, false)), "") << e.name;
  }
}

// A text given longer than maxLength takes no more characters.
TEST_F(TextBoxTest, EntryLongerThanMaxLengthTakesNoMore) {
  TextBoxRecord box = Box(300, "abcdef", 3);
  std::string text = "abcdef";
  // The g is refused at 6 characters, Backspace leaves 5, and h and i are refused because 5 is
  // still above 3.
  EXPECT_EQ(Edit(box, text, "type g\nkey Backspace\ntype hi\nkey Enter"), -1);
  EXPECT_EQ(text, "abcde");
}

TEST_F(TextBoxTest, EditingDiscardsKeysTypedBefore) {
  TextBoxRecord box = Box(200, "ab");
  std::string text = "ab";
  PushKey('x');
  PushKey(13);
  // Had the earlier keys been kept, x would be appended and code 13 would end the edit as "abx"
  // before c was read.
  EXPECT_EQ(Edit(box, text, "type c\nkey Enter"), -1);
  EXPECT_EQ(text, "abc");
}

// While the text fits, typing and Backspace leave the rest of the box alone (a
// mark painted into its right part survives); once it does not fit, every key
// redraws the whole box.
TEST_F(TextBoxTest, PartialRedrawsWhileTheTextFits) {
  // Row y + 2 of the well is painted only by a whole redraw.
  TextBoxRecord box = Box(120, "ab");
  // The mark lies in the top row of the well, which spans columns 102 to 218 at this width.
  SetPixel(210, 102, 4);
  std::string text = "ab";
  ASSERT_EQ(Edit(box, text, "type cd\nkey Backspace\nkey Enter"), -1);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(GetPixel(210, 102), 4);

  // Grows the longest run of x that still fits behind "abc", so the next two edits stand on either
  // side of the limit.
  std::string more;
  while (TextFits(text + more + "x", 120)) more += "x";
  ASSERT_FALSE(more.empty());
  ASSERT_EQ(Edit(box, text, "type " + more + "\nkey Enter"), -1);
  EXPECT_EQ(GetPixel(210, 102), 4) << "the last character that fits";
  ASSERT_EQ(Edit(box, text, "type x\nkey Enter"), -1);
  EXPECT_EQ(GetPixel(210, 102), ThemeColors.ClrTextbox) << "the first that does not";
  EXPECT_EQ(text, "abc" + more + "x");
}

// With the script used up the editing loop is left with the screen as it was
// at that moment: the cursor after the shown tail.
TEST_F(TextBoxTest, CursorFollowsAScrolledText) {
  TextBoxRecord box = Box(60, "");
  std::string text;
  EXPECT_EQ(Edit(box, text, "type Graphical Shell"), 3);
  const std::string shown = ShownText("Graphical Shell", 60);
  // "Graphical Shell" has 15 characters; fewer shown means the box really scrolled, without which
  // the test would prove nothing.
  ASSERT_LT(shown.size(), 15u);
  const int cx = 107 + TextWidth(shown, Font::Heading);
  EXPECT_TRUE(CursorColumn(box, cx, ThemeColors.ClrTextboxText));
  std::vector<uint8_t> expected = Fresh(60, "Graphical Shell", true);
  EXPECT_EQ(ScreenDiff(Pixels(), expected), "");
}

TEST_F(TextBoxTest, EntryTextThatDoesNotFitIsRedrawnWithCursor) {
  const std::string entry = "The Tarvo Graphical Shell";
  TextBoxRecord box = Box(60, "");
  // The box on screen is still empty while the text is not, so the match below requires
  // EditTextBox to redraw the box itself on entry.
  std::string text = entry;
  EXPECT_EQ(Edit(box, text, ""), 3);
  EXPECT_EQ(ScreenDiff(Pixels(), Fresh(60, entry, true)), "");

  ClearScreen();
  // Here the text fits and is already drawn, so the cursor is the one difference editing has to
  // add.
  box = Box(200, "ab");
  text = "ab";
  EXPECT_EQ(Edit(box, text, ""), 3);
  EXPECT_EQ(ScreenDiff(Pixels(), Fresh(200, "ab", true)), "");
}

TEST_F(TextBoxTest, PressOutsideEndsEditingAndIsLeftForTheCaller) {
  struct Case {
    const char* name;
    const char* script;
  };
  // The last case presses at x = 100, the outline's own column: the outline counts as outside.
  const Case cases[] = {
      {"left outside", "type cd\nclick 400 300"},
      {"right outside", "type cd\nrclick 400 300"},
      {"on the outline", "type cd\nclick 100 110"},
  };
  for (const Case& e : cases) {
    InstallBackend(std::make_unique<HeadlessBackend>());
    ResetMouseDriver();
    ClearScreen();
    TextBoxRecord box = Box(200, "ab");
    std::string text = "ab";
    // A press outside ends the edit like Enter does, keeping the typed "cd".
    EXPECT_EQ(Edit(box, text, e.script), -1) << e.name;
    EXPECT_EQ(text, "abcd") << e.name;
    EXPECT_TRUE(ReadMouse().AnyButton()) << e.name << ": the press is still held";
    EXPECT_EQ(ScreenDiff(Pixels(), Fresh(200, "abcd", false)), "") << e.name;
  }
}

TEST_F(TextBoxTest, PressInsideChangesNothing) {
  TextBoxRecord box = Box(200, "ab");
  std::string text = "ab";
  // Typing d after the two presses shows that editing goes on and that the insertion point did not
  // move to the pointer.
  EXPECT_EQ(Edit(box, text, "type c\nclick 150 110\nrclick 150 110\ntype d\nkey Enter"), -1);
  EXPECT_EQ(text, "abcd");
}

}  // namespace
