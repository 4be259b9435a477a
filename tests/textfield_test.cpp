// Text fields with today's habits: editing at a caret, selection, the
// clipboard, scrolling, and the text box that edits so.
#include "TextField.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Backend.h"
#include "Clipboard.h"
#include "Devices.h"
#include "SettingsTable.h"
#include "TextBoxText.h"
#include "WidgetSupport.h"
#include "Widgets.h"

namespace {

// Tests caret editing at two levels. Most tests work on a TextField alone, feeding it scripted
// keys through Apply or placing the caret directly, then check text, caret, selection, clipboard
// and columns. The others draw it or run EditTextBox, where the setting written by Habits chooses
// between caret editing and the classic box. That setting has to be written before the script is
// read, because it also changes the codes PollKey gives for Ctrl with an arrow. It outlasts a
// change of backend, so one call before a loop over cases is enough.
class TextFieldTest : public WidgetTest {
 protected:
  // The record is filled in but not drawn. Its height is given as 19 outright, since a field used
  // without DrawTextBox has nothing to replace a 0.
  static TextBoxRecord BoxAt(int width, int maxLength = 0) {
    TextBoxRecord box;
    SetRect(box, 100, 100, width, 19);
    box.maxLength = maxLength;
    return box;
  }

  // Feeds the keys of an input script to field, each with the Shift state it
  // was typed with.
  void Apply(TextField& field, const std::string& script) {
    Script(script);
    // An empty key means none is ready, not that the script is over. The end is tested only after
    // an empty poll, so keys still waiting after the last event was read are delivered first.
    for (;;) {
      const std::string key = PollKey();
      if (!key.empty()) {
        // The key string does not carry Shift, so its state is asked for right after the poll,
        // before another event can change it.
        field.Key(key, ShiftHeld());
      } else if (Headless().NextEvent() >= Headless().EventCount()) {
        return;
      }
    }
  }

  void Habits(bool on) { WriteSetting(Setting::TodaysHabits, on ? "1" : "0"); }

  // Edits text in box with the scripted events; the exit code of the run.
  int Edit(TextBoxRecord& box, std::string& text, const std::string& script,
           const EditEnds& ends = {}) {
    Script(script);
    return Run([&] { EditTextBox(box, text, ends); });
  }
};

// Positions count from 0 before the first character. The order of caret and selected shows the
// direction: Shift+Left twice in "abc" gives caret 1 and other end 3, while selecting rightwards
// puts the caret at the higher number.
struct FieldCase {
  const char* name;
  std::string entry;
  std::string script;
  std::string text;   // the text afterwards
  size_t caret;       // the caret afterwards
  size_t selected;    // the other end of the selection (the caret when none)
  int maxLength = 0;  // the box's
};

TEST_F(TextFieldTest, EditingKeys) {
  Habits(true);  // which gives Ctrl with an arrow its own code
  // Words start at 0, 3, 7 and 12 of these 15 characters. Ctrl+Left from the end thus visits 12,
  // 7, 3 and 0, and a fifth press stays at 0.
  const std::string path = "C:\\DOS\\EDIT.COM";
  // The length limit applies to what is left after the selection is removed: "abcde" with "de"
  // selected and limit 5 has room for x and y but not z. Pasting ten digits after "ab" with limit
  // 8 keeps the first six. An arrow without Shift goes to the selection's edge on its side and no
  // further, so Left with "cd" selected in "abcd" ends at 2.
  const FieldCase cases[] = {
      {"the caret starts at the end", "abc", "", "abc", 3, 3},
      {"typing inserts at the caret", "abc", "key Left\nkey Left\ntype XY", "aXYbc", 3, 3},
      {"Left stops at the start", "ab", "key Left\nkey Left\nkey Left\ntype x", "xab", 1, 1},
      {"Right stops at the end", "ab", "key Home\nkey Right\nkey Right\nkey Right\ntype x", "abx",
       3, 3},
      {"Home and End", "abc", "key Home\ntype <\nkey End\ntype >", "<abc>", 5, 5},
      {"Backspace before the caret", "abc", "key Left\nkey Backspace", "ac", 1, 1},
      {"Backspace at the start does nothing", "abc", "key Home\nkey Backspace", "abc", 0, 0},
      {"Delete after the caret", "abc", "key Home\nkey Del", "bc", 0, 0},
      {"Delete at the end does nothing", "abc", "key Del", "abc", 3, 3},
      {"Ctrl+Left by words", path, "key ctrl+left", path, 12, 12},
      {"Ctrl+Left to the start", path,
       "key ctrl+left\nkey ctrl+left\nkey ctrl+left\n"
       "key ctrl+left\nkey ctrl+left",
       path, 0, 0},
      {"Ctrl+Right by words", path, "key Home\nkey ctrl+right\nkey ctrl+right", path, 7, 7},
      {"Ctrl+Right to the end", "a b", "key Home\nkey ctrl+right\nkey ctrl+right", "a b", 3, 3},
      {"Shift+Left selects", "abc", "key shift+left\nkey shift+left", "abc", 1, 3},
      {"Shift+Home selects to the start", "abc", "key Left\nkey shift+home", "abc", 0, 2},
      {"Shift+End selects to the end", "abc", "key Home\nkey Right\nkey shift+end", "abc", 3, 1},
      {"Ctrl+Shift+Left selects a word", path, "key ctrl+shift+left", path, 12, 15},
      {"Shift back over the anchor", "abcd",
       "key Left\nkey Left\nkey shift+right\n"
       "key shift+left\nkey shift+left",
       "abcd", 1, 2},
      {"typing replaces the selection", "abcd", "key shift+left\nkey shift+left\ntype X", "abX", 3,
       3},
      {"Delete takes the selection", "abcd", "key Home\nkey shift+right\nkey Del", "bcd", 0, 0},
      {"Backspace takes the selection", "abcd", "key shift+home\nkey Backspace", "", 0, 0},
      {"Left ends a selection at its start", "abcd", "key shift+left\nkey shift+left\nkey Left",
       "abcd", 2, 2},
      {"Right ends a selection at its end", "abcd", "key Home\nkey shift+right\nkey Right", "abcd",
       1, 1},
      {"Ctrl+A selects all", "abc", "key Left\nkey ctrl+a", "abc", 3, 0},
      {"Ctrl+A then typing", "abc", "key ctrl+a\ntype z", "z", 1, 1},
      {"Ctrl+V pastes at the caret", "ab", "key Left\nkey ctrl+v", "a0123456789b", 11, 11},
      {"Shift+Insert pastes", "ab", "key shift+ins", "ab0123456789", 12, 12},
      {"Insert alone does nothing", "ab", "key Ins", "ab", 2, 2},
      {"paste replaces the selection", "abcd", "key shift+left\nkey shift+left\nkey ctrl+v",
       "ab0123456789", 12, 12},
      {"paste too long is cut to maxLength", "ab", "key ctrl+v", "ab012345", 8, 8, 8},
      {"maxLength refuses more typing", "abcd", "type xyz", "abcdx", 5, 5, 5},
      {"maxLength counts the selection out", "abcde", "key shift+left\nkey shift+left\ntype xyz",
       "abcxy", 5, 5, 5},
      {"the keys of dialogs are not the field's", "ab",
       "key Enter\nkey Esc\nkey Tab\nkey ShiftTab\nkey alt+c\nkey F1\nkey Up\nkey PgDn", "ab", 2,
       2},
      {"letters of the PC character set", "", "type K\xc3\xa4ytt\xc3\xb6", "K\x84ytt\x94", 6, 6},
  };
  for (const FieldCase& e : cases) {
    InstallBackend(std::make_unique<HeadlessBackend>());
    SetClipboardText("0123456789");

    TextField field(BoxAt(400, e.maxLength), e.entry);
    Apply(field, e.script);
    EXPECT_EQ(field.Text(), e.text) << e.name;
    EXPECT_EQ(field.Caret(), e.caret) << e.name;
    // Picks the end of the selection where the caret is not. With nothing selected both ends equal
    // the caret, so either accessor would do.
    EXPECT_EQ(e.caret < e.selected ? field.SelectionEnd() : field.SelectionStart(), e.selected)
        << e.name;
  }
}

TEST_F(TextFieldTest, TheClipboardTakesAndGivesTheSelection) {
  struct Case {
    const char* name;
    std::string entry, clipboard, script;
    std::string text, clipboardAfter;
  };
  // The field holds bytes of the PC character set and the clipboard UTF-8, so copying and pasting
  // convert. A character without a counterpart, such as the euro sign, is dropped from the paste
  // while the clipboard keeps it.
  const Case cases[] = {
      {"Ctrl+C copies", "abcd", "x", "key shift+left\nkey shift+left\nkey ctrl+c", "abcd", "cd"},
      {"Ctrl+C without a selection keeps the clipboard", "abcd", "x", "key ctrl+c", "abcd", "x"},
      {"Ctrl+X cuts", "abcd", "x", "key Home\nkey shift+right\nkey ctrl+x", "bcd", "a"},
      {"copies as UTF-8", "K\x84ytt\x94", "", "key ctrl+a\nkey ctrl+c", "K\x84ytt\x94",
       "K\xc3\xa4ytt\xc3\xb6"},
      {"pastes the first line only", "", "first\r\nsecond", "key ctrl+v", "first",
       "first\r\nsecond"},
      {"pastes what the code page has", "",
       "a\xe2\x82\xac"
       "b\xc3\xa9",
       "key ctrl+v", "ab\x82",
       "a\xe2\x82\xac"
       "b\xc3\xa9"},
      {"an empty clipboard leaves the selection", "abcd", "", "key ctrl+a\nkey ctrl+v", "abcd", ""},
  };
  for (const Case& e : cases) {
    InstallBackend(std::make_unique<HeadlessBackend>());
    SetClipboardText(e.clipboard);
    TextField field(BoxAt(400), e.entry);
    Apply(field, e.script);
    EXPECT_EQ(field.Text(), e.text) << e.name;
    // Checked after pastes too: pasting must not alter the clipboard, even when only its first
    // line was used.
    EXPECT_EQ(ClipboardText(), e.clipboardAfter) << e.name;
  }
}

// A text wider than the box scrolls so that the caret is always in view, at
// every place it can stand, and the box is never left half empty while the
// text could fill it.
TEST_F(TextFieldTest, AWideTextScrollsToKeepTheCaretInView) {
  const std::string text = "The Tarvo Graphical Shell runs programs";
  const TextBoxRecord box = BoxAt(90);
  TextField field(box, text);
  // A text that fits would never scroll, and the checks below would pass without testing anything.
  ASSERT_FALSE(TextFits(text, box.width));
  EXPECT_GT(field.First(), 0u) << "the end shows, as the classic box shows it";
  // Visits the places from the end down to 0 inclusive. The index is unsigned, so it starts one
  // too high and is lowered inside the test; a plain at >= 0 would never become false.
  for (size_t at = text.size() + 1; at-- > 0;) {
    field.PlaceCaret(at, false);
    const int column = field.CaretColumn();
    EXPECT_LE(field.First(), at) << at;
    EXPECT_GE(field.ShownEnd(), at) << at;
    // The caret may stand in columns 106 to 185 of this box, which keeps it inside the well at
    // both ends.
    EXPECT_GE(column, box.x + 6) << at;
    EXPECT_LT(column, box.x + box.width - 4) << at;
    // The shown part obeys the same limit as the classic box: less than 90 - 10 = 80 pixels.
    EXPECT_LT(
        TextWidth(text.substr(field.First(), field.ShownEnd() - field.First()), Font::Heading),
        box.width - 10)
        << at;
  }
  EXPECT_EQ(field.First(), 0u) << "Home shows the start";
  // Deleting from the end pulls the text back into the box.
  field.PlaceCaret(text.size(), false);
  // 39 characters less 30 leave "The Tarvo", which no longer needs scrolling, so the first shown
  // character must go back to 0.
  for (int i = 0; i < 30; ++i) field.Key(Keys::Backspace, false);
  EXPECT_EQ(field.First(), 0u);
  EXPECT_EQ(field.Text(), text.substr(0, text.size() - 30));
}

TEST_F(TextFieldTest, APointerColumnFindsTheNearestPlace) {
  const TextBoxRecord box = BoxAt(200);
  const TextField field(box, "abc def");
  // Seven characters have eight places for the caret, the one behind the last included. Turning a
  // place into a column and back must give the same place.
  for (size_t at = 0; at <= 7; ++at) EXPECT_EQ(field.PositionAt(field.ColumnOf(at)), at);
  EXPECT_EQ(field.PositionAt(0), 0u) << "left of the text";
  // Columns beyond either end of the text are held to its first or last place, even when they lie
  // outside the box.
  EXPECT_EQ(field.PositionAt(639), 7u) << "right of the text";
}

// The box while editing: the caret is the cursor line at the caret, the
// selection in the theme's selection colours, everything else as drawn.
TEST_F(TextFieldTest, TheCaretAndTheSelectionAreDrawnInTheBox) {
  const ThemeColorSet& c = ThemeColors;
  TextBoxRecord box = BoxAt(200);
  TextField field(box, "abcdef");
  // The second argument tells whether to extend the selection; false drops it and makes this place
  // the new anchor.
  field.PlaceCaret(2, false);
  DrawTextField(box, field, true);
  const int caret = field.CaretColumn();
  EXPECT_EQ(caret, field.ColumnOf(2) - 1) << "in the gap before the glyph";
  EXPECT_EQ(CountColour(caret, 104, caret, 115, c.ClrTextboxText), 12);
  EXPECT_EQ(CountColour(102, 102, 298, 117, c.ClrSelect), 0);
  // Nothing selected, no caret: the box as DrawTextBox draws it.
  DrawTextField(box, field, false);
  // Taken after drawing over the picture with the caret, so a caret that was not erased would show
  // up as a difference.
  const std::vector<uint8_t> plain = Pixels();
  DrawTextBox(box, "abcdef");
  EXPECT_EQ(ScreenDiff(Pixels(), plain), "");

  // The anchor is still at 2 from the earlier placement, so moving to 5 selects characters 2 to 4.
  field.PlaceCaret(5, true);  // "cde" selected
  DrawTextField(box, field, true);
  const int from = field.ColumnOf(2), to = field.ColumnOf(5);
  EXPECT_GT(CountColour(from, 104, to, 115, c.ClrSelect), 0);
  EXPECT_GT(CountColour(from, 104, to, 115, c.ClrSelectText), 0);
  // Stops at to - 2 because column to - 1 holds the caret, which has the same colour as unselected
  // text.
  EXPECT_EQ(CountColour(from, 104, to - 2, 115, c.ClrTextboxText), 0) << "\"cde\" selected";
  EXPECT_EQ(CountColour(to - 1, 104, to - 1, 115, c.ClrTextboxText), 12) << "the caret after them";
  EXPECT_EQ(CountColour(102, 102, from - 3, 117, c.ClrSelect), 0);
  // The selection's background ends before the caret's column and does not spill into the rest of
  // the well.
  EXPECT_EQ(CountColour(to - 1, 102, 298, 117, c.ClrSelect), 0);
  EXPECT_GT(CountColour(102, 102, from - 3, 117, c.ClrTextboxText), 0) << "\"ab\" as before";
}

struct BoxCase {
  const char* name;
  std::string script;
  std::string text;       // the text afterwards
  std::string givenBack;  // the key the screen gets next ("" none)
};

// With today's habits EditTextBox edits at the caret and leaves the key that
// ended it to the screen; without them it is the classic box (textbox_test).
TEST_F(TextFieldTest, EditTextBoxEndsOnTheDialogsKeysAndGivesThemBack) {
  Habits(true);
  const TextBoxRecord shape = BoxAt(200);
  // Column 106 is where the caret stands before the first character. The other point, column 250,
  // lies past the short text, so a drag between them selects all of it.
  const std::string start = std::to_string(shape.x + 6) + " 110";
  const std::string end = std::to_string(shape.x + 150) + " 110";
  // A key with Alt is two characters, a NUL and a code. It is built from a list because a string
  // made from a plain literal would end at the NUL. Keys accepted here end the edit in addition to
  // Enter, Escape, Tab and Shift+Tab; Alt+Q is not accepted, so editing goes on.
  const EditEnds altC = [](const std::string& key) { return key == std::string{'\0', 46}; };
  // The entry "C:\\" starts out selected, so the first typed letter replaces it unless End has
  // dropped the selection. Escape undoes the edit but is still handed on, and an edit ended by a
  // press hands on no key.
  const BoxCase cases[] = {
      {"the text starts selected", "type xy\nkey Enter", "xy", Keys::Enter},
      {"End keeps it", "key End\ntype xy\nkey Enter", "C:\\xy", Keys::Enter},
      {"Escape restores the entry", "type xy\nkey Esc", "C:\\", Keys::Escape},
      {"Tab keeps the edit", "key End\ntype x\nkey Tab", "C:\\x", Keys::Tab},
      {"Shift+Tab too", "key End\ntype x\nkey ShiftTab", "C:\\x", Keys::ShiftTab},
      {"Alt with a hot key of the screen", "key End\ntype x\nkey alt+c", "C:\\x",
       std::string{'\0', 46}},
      {"Alt with another letter is nothing", "key End\ntype x\nkey alt+q\ntype y\nkey Enter",
       "C:\\xy", Keys::Enter},
      {"letters type, o and c among them", "type oc\nkey Enter", "oc", Keys::Enter},
      {"a press outside keeps the edit and is left", "key End\ntype x\nclick 400 300", "C:\\x", ""},
      {"a click in the box places the caret", "click " + start + "\ntype >\nkey Enter", ">C:\\",
       Keys::Enter},
      {"a drag selects",
       "move " + start + "\ndown left\nmove " + end + "\nup left\ntype z\nkey Enter", "z",
       Keys::Enter},
  };
  for (const BoxCase& e : cases) {
    InstallBackend(std::make_unique<HeadlessBackend>());
    ResetMouseDriver();
    ClearScreen();
    // Each case works on its own copy, since drawing and editing take the record by reference.
    TextBoxRecord box = shape;
    DrawTextBox(box, "C:\\");
    std::string text = "C:\\";
    ASSERT_EQ(Edit(box, text, e.script, altC), -1) << e.name;
    EXPECT_EQ(text, e.text) << e.name;
    EXPECT_EQ(PopKey(), e.givenBack) << e.name;
    // Editing ends with the box as freshly drawn with its text.
    const std::vector<uint8_t> ended = Pixels();
    DrawTextBox(box, text);
    // A caret or selection colour left behind by the edit would differ from the redrawn box.
    EXPECT_EQ(ScreenDiff(Pixels(), ended), "") << e.name;
  }
}

TEST_F(TextFieldTest, KeysTypedBeforeTheBoxOpensAreKept) {
  Habits(true);
  TextBoxRecord box = BoxAt(200);
  std::string text = "ab";
  PushKey('x');
  EXPECT_EQ(Edit(box, text, "key Enter"), -1);
  // The early x is read as the first key of the edit and replaces the selected "ab"; the classic
  // box would have discarded it.
  EXPECT_EQ(text, "x");
}

TEST_F(TextFieldTest, WithoutTheSettingTheBoxEditsAtTheEnd) {
  // The unwritten case has to run first, because the setting stays written once Habits has been
  // called. Both must behave alike: a missing setting counts as off.
  for (const bool written : {false, true}) {
    InstallBackend(std::make_unique<HeadlessBackend>());
    if (written) Habits(false);
    TextBoxRecord box = BoxAt(200);
    std::string text = "ab";
    // Left and Home are ignored by the classic box, so c still lands behind "ab".
    EXPECT_EQ(Edit(box, text, "key Left\nkey Home\ntype c\nkey Enter"), -1);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(PopKey(), "") << "the Enter is used up";
  }
}

// Ctrl with an arrow lower-cases to Delete's and Shift+F1's codes: a classic
// tree sees the arrow alone, as it always did.
TEST_F(TextFieldTest, CtrlWithAnArrowIsTheArrowInAClassicTree) {
  for (const char* habits : {"0", "1"}) {
    WriteSetting(Setting::TodaysHabits, habits);
    Script("key ctrl+left\nkey ctrl+right");
    std::vector<std::string> keys;
    while (keys.size() < 2) {
      // Polls that bring no key are skipped, so the loop ends after exactly two real keys.
      if (std::string k = PollKey(); !k.empty()) keys.push_back(k);
    }
    const bool on = habits[0] == '1';
    // The length is passed because the code starts with a NUL, at which a plain literal would end
    // as an empty string.
    EXPECT_EQ(keys[0], on ? Keys::CtrlLeft : std::string("\0K", 2)) << habits;
    EXPECT_EQ(keys[1], on ? Keys::CtrlRight : std::string("\0M", 2)) << habits;
  }
}

}  // namespace
