// Controls declared once: marked captions, the routing of keys and clicks to
// actions in RunModal, the focus order, and the list box's decisions.
#include "Control.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Backend.h"
#include "Controls.h"
#include "Fixture.h"
#include "ListBox.h"
#include "Modal.h"
#include "SettingsTable.h"
#include "TextField.h"
#include "WidgetSupport.h"

namespace {

// The hot key is counted from 1 in the text with its marks removed, and 0 means none. "Make &link"
// gives 6, since the l is the sixth character of "Make link". A doubled ampersand stands for one
// literal ampersand, so "&&&Save" becomes "&Save" with the S second. The first mark wins and a
// later one is still dropped from the text, while an ampersand at the very end stays.
TEST(MarkedTextTest, TheAmpersandMarksTheHotKeyLetter) {
  struct Case {
    const char* marked;
    const char* text;
    int hotKey;
  };
  const Case cases[] = {{"&Open", "Open", 1},        {"Make &link", "Make link", 6},
                        {"Close", "Close", 0},       {"A&&B", "A&B", 0},
                        {"&&&Save", "&Save", 2},     {"End&", "End&", 0},
                        {"&One &two", "One two", 1}, {"", "", 0}};
  for (const Case& c : cases) {
    const MarkedText parsed = ParseMarked(c.marked);
    EXPECT_EQ(parsed.text, c.text) << c.marked;
    EXPECT_EQ(parsed.hotKey, c.hotKey) << c.marked;
  }
}

// A rule made by default takes plain letters and digits only. The three flags, in order, admit
// plain keys, Ctrl keys and Alt keys, and each case pairs a key with a rule that admits or refuses
// it. The result is lower case whatever the key's case, and 0 where the key is no hot key under
// that rule.
TEST(HotKeyRuleTest, PlainCtrlAndAltLettersAsTheRuleAllows) {
  const HotKeyRule plain;
  const HotKeyRule both{true, true, false};
  const HotKeyRule ctrlOnly{false, true, false};
  const HotKeyRule altOnly{false, false, true};
  // An Alt key arrives as two bytes, a zero and then a code. The zero has to be added by count,
  // because a string built from a literal would end at it and come out empty.
  const std::string altO = std::string(1, '\0') + static_cast<char>(24);
  const std::string altM = std::string(1, '\0') + static_cast<char>(50);
  struct Case {
    std::string key;
    HotKeyRule rule;
    char letter;
  };
  const Case cases[] = {
      {"o", plain, 'o'},
      {"O", plain, 'o'},
      {KeyOf(ControlKey('o')), plain, 0},
      {KeyOf(ControlKey('o')), both, 'o'},
      {"o", ctrlOnly, 0},
      {KeyOf(ControlKey('s')), ctrlOnly, 's'},
      {" ", plain, 0},
      {Keys::Enter, both, 0},
      {Keys::Up, plain, 0},
      {Keys::Tab, both, 0},
      {"7", plain, '7'},
      {"", plain, 0},
      {altO, altOnly, 'o'},
      {altM, altOnly, 'm'},
      {altO, both, 0},
      {"o", altOnly, 0},
      {Keys::Up, altOnly, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(HotKeyLetterOf(c.key, c.rule), c.letter) << c.key;
}

class LabelTest : public WidgetTest {};

TEST_F(LabelTest, MarkMeasuredFromTheGlyphsUnlessTheLabelFixesIt) {
  LabelRecord label;
  SetLabel(label, 100, 100, "Show &hidden", Font::Normal);
  EXPECT_EQ(label.text, "Show hidden");
  EXPECT_EQ(label.width, TextWidth("Show hidden", Font::Normal));
  // The left edge of the h is found by measuring the text up to and including it, then taking off
  // the letter's own width.
  const int start = TextWidth("Show h", Font::Normal) - TextWidth("h", Font::Normal);
  // This stops the test when there is no mark, since the lines below dereference the optional.
  ASSERT_TRUE(LabelMark(label));
  EXPECT_EQ(LabelMark(label)->x1, start - 1);
  EXPECT_EQ(LabelMark(label)->x2, start + TextWidth("h", Font::Normal));
  EXPECT_EQ(LabelMark(label)->dy, 11);
  DrawLabel(label);
  // The mark's ends are relative to the label and both are drawn, so the loop runs from one pixel
  // left of the letter to x2 inclusive. The row is the label's y of 100 plus the dy of 11.
  for (int x = 100 + start - 1; x <= 100 + start + TextWidth("h", Font::Normal); ++x) {
    EXPECT_EQ(GetPixel(x, 111), ThemeColors.ClrWindowText) << x;
  }

  // A mark set on the label overrides the measured one. From 5 to 12 inclusive is 8 pixels, at x
  // 105 to 112 and y 110.
  label.mark = LabelRecord::MarkLine{5, 12, 10};
  // The ink of the first drawing must go, or the count over the whole screen would include it.
  // That second count shows that nothing is drawn outside the line.
  ClearScreen();
  DrawLabelMark(label, ThemeColors.ClrWindowText);
  EXPECT_EQ(CountColour(105, 110, 112, 110, ThemeColors.ClrWindowText), 8);
  EXPECT_EQ(CountColour(0, 0, 639, 479, ThemeColors.ClrWindowText), 8);

  // Setting the label again must also drop the fixed mark from above, otherwise a caption without
  // an ampersand would keep a stale underline.
  SetLabel(label, 100, 100, "No mark");
  EXPECT_FALSE(LabelMark(label));
}

// A page of 9 moves nine rows and stops at the ends, so 35 goes to 39 and 5 goes to 0. A page of 0
// makes the paging keys jump straight to the first or last row. With no row selected (-1), Up and
// Down both land on row 0, while PageDown counts from -1 and reaches 8.
TEST(ListCursorTest, KeysMoveBySteppingPagingAndToTheEnds) {
  struct Case {
    int64_t page;
    int64_t selected;
    std::string key;
    int64_t after;
  };
  // Forty rows, ten shown.
  const Case cases[] = {
      {9, 5, Keys::Up, 4},        {9, 0, Keys::Up, 0},         {9, 39, Keys::Down, 39},
      {9, 5, Keys::PageDown, 14}, {9, 35, Keys::PageDown, 39}, {9, 5, Keys::PageUp, 0},
      {0, 5, Keys::PageDown, 39}, {0, 35, Keys::PageUp, 0},    {9, 20, Keys::Home, 0},
      {9, 20, Keys::End, 39},     {9, -1, Keys::Down, 0},      {9, -1, Keys::Up, 0},
      {9, -1, Keys::PageDown, 8},
  };
  for (const Case& c : cases) {
    ListCursor cursor;
    cursor.rules.page = c.page;
    cursor.scroll.rows = 10;
    cursor.Reset(40, 0);
    // The row is set after Reset because Reset sets a selection of its own. Writing it directly
    // leaves the scroll position alone, so Key has to bring the row into view.
    cursor.scroll.selected = c.selected;
    ASSERT_TRUE(cursor.TakesKey(c.key));
    cursor.Key(c.key, 0);
    EXPECT_EQ(cursor.scroll.selected, c.after) << c.page << " " << c.selected;
    // The selection must end up among the ten rows shown. For row 39 that means a top of at least
    // 30.
    EXPECT_TRUE(cursor.scroll.selected >= cursor.scroll.top &&
                cursor.scroll.selected < cursor.scroll.top + 10);
  }
}

// Letters that follow each other closely are joined: b at 10.0 and r at 10.5 search for "br". The
// c comes 1.5 seconds later and starts a new search. ForgetTyped does the same without a pause, or
// the a only 0.1 seconds on would have searched for "ca".
TEST(ListCursorTest, TypeAheadCollectsLettersUntilAPause) {
  const std::vector<std::string> names = {"alpha", "beta", "bravo", "charlie"};
  std::vector<std::string> asked;
  ListCursor cursor;
  cursor.rules.typeAhead = true;
  cursor.scroll.rows = 4;
  cursor.find = [&](const std::string& typed, size_t) -> std::optional<size_t> {
    asked.push_back(typed);
    for (size_t i = 0; i < names.size(); ++i) {
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      if (names[i].rfind(typed, 0) == 0) return i;
    }
    return std::nullopt;
  };
  cursor.Reset(4, 0);
  EXPECT_FALSE(ListCursor().TakesKey("b")) << "a list that does not type ahead";
  cursor.Key("b", 10.0);
  cursor.Key("r", 10.5);
  EXPECT_EQ(cursor.scroll.selected, 2);
  cursor.Key("c", 12.0);
  EXPECT_EQ(cursor.scroll.selected, 3);
  cursor.ForgetTyped();
  cursor.Key("a", 12.1);
  EXPECT_EQ(asked, (std::vector<std::string>{"b", "br", "c", "a"}));
  EXPECT_EQ(cursor.scroll.selected, 0);
}

// The time limit for a double click lies between 0.4 and 0.6 seconds. The second click must also
// fall on the same row, the rule must be on, and a time earlier than the first click does not
// count. Whichever way it goes, the selection follows the second click.
TEST(ListCursorTest, ASecondClickSoonOnTheSameRowOpensIt) {
  struct Case {
    bool doubleClick;
    int64_t second;
    double after;
    ListMove move;
  };
  const Case cases[] = {{true, 3, 0.4, ListMove::Opened},
                        {true, 3, 0.6, ListMove::Clicked},
                        {true, 4, 0.1, ListMove::Clicked},
                        {false, 3, 0.1, ListMove::Clicked},
                        {true, 3, -0.1, ListMove::Clicked}};
  for (const Case& c : cases) {
    ListCursor cursor;
    cursor.rules.doubleClick = c.doubleClick;
    cursor.scroll.rows = 10;
    cursor.Reset(10, 0);
    EXPECT_EQ(cursor.ClickRow(3, 100.0), ListMove::Clicked);
    EXPECT_EQ(cursor.ClickRow(c.second, 100.0 + c.after), c.move) << c.second << " " << c.after;
    EXPECT_EQ(cursor.scroll.selected, c.second);
  }
  // Opening a row uses up both clicks. The third comes just 0.1 seconds after the second, yet it
  // counts as a first click, so a fast triple click opens the row once.
  ListCursor cursor;
  cursor.rules.doubleClick = true;
  cursor.Reset(10, 0);
  cursor.ClickRow(3, 1.0);
  ASSERT_EQ(cursor.ClickRow(3, 1.1), ListMove::Opened);
  EXPECT_EQ(cursor.ClickRow(3, 1.2), ListMove::Clicked) << "a third click starts anew";
}

// Negative turns scroll down: two notches of three rows move the top from 0 to 6. Row 2 is then
// above the view, and it is either left there or pulled along to row 6, depending on the rule.
// Five notches back would be 15 rows, which stops at 0.
TEST(ListCursorTest, TheWheelScrollsAndMayDragTheSelection) {
  for (const bool drags : {false, true}) {
    ListCursor cursor;
    cursor.rules.wheelRows = 3;
    cursor.rules.wheelDragsSelection = drags;
    cursor.scroll.rows = 10;
    cursor.Reset(100, 2);
    cursor.Wheel(-2);
    EXPECT_EQ(cursor.scroll.top, 6);
    EXPECT_EQ(cursor.scroll.selected, drags ? 6 : 2);
    cursor.Wheel(5);
    EXPECT_EQ(cursor.scroll.top, 0);
  }
}

// A small screen: a list of names in focus first, then Open, a "Show all"
// check box, Close, and a name box outside the focus order; for today's
// habits a "Find" field last in the focus order.
enum class Act { List, Open, ShowAll, Close, Name, Find };

// Lays out the records once per test and builds a fresh ControlList over them for each run, so the
// focus starts at the list again while the cursor and the find field keep their state. Tests that
// run several scripts have to reset those two themselves.
class ControlScreenTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    SetRect(well, 20, 20, 200, 154);
    SetButton(open, 240, 20, 92, 22, "&Open");
    SetRect(showAll, 240, 60, 14, 14);
    SetLabel(showAllLabel, 260, 62, "Show &all", Font::Normal);
    SetButton(close, 240, 100, 92, 22, "&Close");
    SetRect(nameBox, 20, 200, 200, 19);
    SetLabel(nameLabel, 20, 184, "&Name:");
    SetRect(findBox, 20, 250, 200, 19);
    SetLabel(findLabel, 20, 234, "&Find:");
    // The key cases need type-ahead and the click case needs double clicks, so both rules must
    // stay on here.
    cursor.rules = {9, true, true, false, 0, false};
    cursor.scroll.rows = 10;
    cursor.find = [this](const std::string& typed, size_t) -> std::optional<size_t> {
      for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].rfind(typed, 0) == 0) return i;
      }
      return std::nullopt;
    };
    cursor.Reset(static_cast<int64_t>(names.size()), 0);
  }

  // The order of this list is the focus order for those controls that ask to be in it. The name
  // box does not, so it is reached by its hot key, Insert or a click. Captions of labelled
  // controls supply their hot keys, and Cancel ties Escape to Close.
  ControlList<Act> Controls() {
    ControlList<Act> controls = {
        ListBoxControl(list, Act::List).InFocusOrder(),
        ButtonControl(open, Act::Open).InFocusOrder(),
        CheckBoxControl(showAll, Act::ShowAll).Labelled(showAllLabel).InFocusOrder(),
        ButtonControl(close, Act::Close).Cancel().InFocusOrder(),
        TextBoxControl(nameBox, name, Act::Name).Labelled(nameLabel).Key(Keys::Insert)};
    // Added last, the field is one Shift+Tab back from the list. The flag is read on each call, so
    // a test sets it before Run.
    if (withFind) {
      controls.Add(FieldControl(findBox, find, Act::Find).Labelled(findLabel).InFocusOrder());
    }
    return controls;
  }

  // Runs the screen on script until Close; what reached the step, one line
  // each: an action and its trigger (and the find field's text), or "key K".
  std::vector<std::string> Run(const std::string& script) {
    // A field that holds a text takes the first Escape.
    Script(script + (withFind ? "\nkey Esc\nkey Esc" : "\nkey Esc"));
    ControlList<Act> controls = Controls();
    controls.Draw();
    std::vector<std::string> seen;
    // The base class name is needed because this class's own Run hides the one that runs the
    // shell.
    const int code = ShellTest::Run([&] {
      // An empty result keeps the loop going and a value ends it. Close returns before anything is
      // recorded, so it never shows up in the list of what was seen.
      RunModal(controls, [&](const ModalEvent<Act>& e) -> std::optional<int> {
        if (e.action == Act::Close) return 0;
        if (e.action) {
          seen.push_back(std::to_string(static_cast<int>(*e.action)) + "/" +
                         std::to_string(static_cast<int>(e.trigger)) +
                         (e.action == Act::Find ? " " + find.Text() : ""));
        } else if (!e.key.empty()) {
          seen.push_back("key " + e.key);
        }
        // Updated at each step except the closing one, so after a run it tells where the focus was
        // at the last event before Close.
        focused = controls.Focused(Act::Open)   ? "open"
                  : controls.Focused(Act::List) ? "list"
                  : controls.Focused(Act::Find) ? "find"
                                                : "";
        return std::nullopt;
      });
    });
    // The lambda drops the 0 that ends RunModal, so the code checked here is the one
    // ShellTest::Run gives by itself.
    EXPECT_EQ(code, -1);
    return seen;
  }
  // Must build the same form as the step in Run, since the expected and seen lines are compared as
  // strings.
  static std::string Did(Act act, Trigger trigger) {
    return std::to_string(static_cast<int>(act)) + "/" + std::to_string(static_cast<int>(trigger));
  }

  const std::vector<std::string> names = {"apple", "banana", "cherry", "date"};
  ListCursor cursor;
  TextBoxRecord well;
  // Members are initialised in the order they are declared, so the cursor and the well have to
  // stay above the list built from them.
  ListBox list{cursor, well, RectRecord{22, 22, 196, 14}, 15, nullptr};
  ButtonRecord open, close;
  CheckBoxRecord showAll;
  LabelRecord showAllLabel, nameLabel;
  TextBoxRecord nameBox, findBox;
  LabelRecord findLabel;
  std::string name = "x";
  bool withFind = false;
  TextField find;
  std::string focused;
};

TEST_F(ControlScreenTest, KeysReachTheirControls) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> seen;
    int64_t selected;
  };
  // The list starts with the focus and takes plain letters, which is why the cases for plain hot
  // keys and for the unclaimed z press Tab first. "type ch" reports two moves although the h finds
  // cherry again, so a move is reported even when the row stays the same. In the last case
  // Shift+Tab wraps round to Close and Enter presses it, so nothing is recorded and the added
  // Escape stays unread.
  const Case cases[] = {
      {"letters type ahead while the list has the focus",
       "type ch",
       {Did(Act::List, Trigger::RowMoved), Did(Act::List, Trigger::RowMoved)},
       2},
      {"Ctrl with a letter is its hot key there",
       "key Down\nkey Ctrl+O",
       {Did(Act::List, Trigger::RowMoved), Did(Act::Open, Trigger::Pressed)},
       1},
      {"Enter opens the row of the list in focus",
       "key End\nkey Enter",
       {Did(Act::List, Trigger::RowMoved), Did(Act::List, Trigger::RowOpened)},
       3},
      {"Tab moves on, then plain letters are hot keys",
       "key Tab\ntype an",
       {Did(Act::ShowAll, Trigger::Pressed), Did(Act::Name, Trigger::Pressed)},
       0},
      {"Enter and Space press the button in focus",
       "key Tab\nkey Enter\nkey Space",
       {Did(Act::Open, Trigger::Pressed), Did(Act::Open, Trigger::Pressed)},
       0},
      {"Space turns the check box in focus",
       "key Tab\nkey Tab\nkey Space",
       {Did(Act::ShowAll, Trigger::Pressed)},
       0},
      {"the list keys work from anywhere",
       "key Tab\nkey Down\nkey End",
       {Did(Act::List, Trigger::RowMoved), Did(Act::List, Trigger::RowMoved)},
       3},
      {"a control's own key", "key Ins", {Did(Act::Name, Trigger::Pressed)}, 0},
      {"other keys go to the screen", "key Backspace\nkey Tab\ntype z", {"key \b", "key z"}, 0},
      {"Shift+Tab steps back round", "key ShiftTab\nkey Enter", {}, 0},
  };
  for (const Case& c : cases) {
    // The cursor outlives a run, so without this each case would start from the row where the last
    // one ended.
    cursor.Reset(static_cast<int64_t>(names.size()), 0);
    EXPECT_EQ(Run(c.script), c.seen) << c.name;
    EXPECT_EQ(cursor.scroll.selected, c.selected) << c.name;
  }
}

// With today's habits Alt with a letter presses hot keys too, and a field in
// focus takes the typing: plain letters, the caret keys, Escape to empty it.
TEST_F(ControlScreenTest, WithTodaysHabitsAFieldInFocusTakesTheTyping) {
  WriteSetting(Setting::TodaysHabits, "1");
  withFind = true;
  // This helper hides the field of the same name, hence the explicit this-> further down. It
  // appends the text after a space, as the step in Run does.
  auto find = [](const std::string& text, Trigger trigger = Trigger::Edited) {
    return Did(Act::Find, trigger) + " " + text;
  };
  const std::string moved = Did(Act::List, Trigger::RowMoved);
  const std::string opened = Did(Act::Open, Trigger::Pressed);
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> seen;
    int64_t selected;
  };
  // Cases that leave text in the field end with an edit to the empty string, which is the first
  // added Escape clearing it. Reaching the field by Alt+F or by a click is reported as a press,
  // but reaching it by Shift+Tab is not reported at all. Up and down movement is not used by the
  // field, so Down still moves the list.
  const Case cases[] = {
      {"Alt with a letter is its hot key", "key alt+o", {opened}, 0},
      {"letters still type ahead in the list", "type ch", {moved, moved}, 2},
      {"Alt with the field's letter takes the focus there",
       "key alt+f\ntype Ab",
       {find("", Trigger::Pressed), find("A"), find("Ab"), find("")},
       0},
      {"in the field letters are typed, not hot keys",
       "key ShiftTab\ntype oc",
       {find("o"), find("oc"), find("")},
       0},
      {"Alt presses hot keys from the field",
       "key ShiftTab\ntype x\nkey alt+o",
       {find("x"), opened, find("")},
       0},
      {"the caret keys are the field's",
       "key ShiftTab\ntype ab\nkey Home\ntype >",
       {find("a"), find("ab"), find(">ab"), find("")},
       0},
      {"Escape with nothing typed closes", "key ShiftTab", {}, 0},
      {"the list moves from the field", "key ShiftTab\nkey Down\nkey Down", {moved, moved}, 2},
      {"a click in the field takes the focus there",
       ClickLine(findBox) + "type z",
       {find("", Trigger::Pressed), find("z"), find("")},
       0},
  };
  for (const Case& c : cases) {
    // A case that ends with an empty field leaves its second Escape unread, and that would close
    // the next case's screen at once.
    InstallBackend(std::make_unique<HeadlessBackend>());  // no Escape left over
    cursor.Reset(static_cast<int64_t>(names.size()), 0);
    this->find = TextField(findBox, "");
    EXPECT_EQ(Run(c.script), c.seen) << c.name;
    EXPECT_EQ(cursor.scroll.selected, c.selected) << c.name;
  }
  // Without the habits Alt with a letter is a key like any other.
  WriteSetting(Setting::TodaysHabits, "0");
  withFind = false;
  // The braces make a string of exactly these two bytes. Parentheses would be read as a count and
  // a character and give an empty string.
  const std::vector<std::string> plainKey = {"key " + std::string{'\0', 24}};
  EXPECT_EQ(Run("key alt+o"), plainKey);
}

TEST_F(ControlScreenTest, ClicksReachTheirControlsAndARowTakesTheFocus) {
  // Tab first takes the focus off the list, so that finding it there at the end shows that the row
  // click moved it. Six clicks give five events, because the one on the label does nothing.
  const std::vector<std::string> seen =
      Run("key Tab\n" + ClickLine(list.RowRect(2)) + ClickLine(list.RowRect(2)) +
          ClickLine(showAll) + ClickLine(nameBox) + ClickLine(showAllLabel) + ClickLine(open));
  EXPECT_EQ(seen, (std::vector<std::string>{
                      Did(Act::List, Trigger::RowClicked), Did(Act::List, Trigger::RowOpened),
                      Did(Act::ShowAll, Trigger::Pressed), Did(Act::Name, Trigger::Pressed),
                      Did(Act::Open, Trigger::Pressed)}))
      << "a label is not clickable";
  EXPECT_EQ(cursor.scroll.selected, 2);
  // The later clicks on the check box, the name box and the button acted without taking the focus
  // from the list.
  EXPECT_EQ(focused, "list");
}

TEST_F(ControlScreenTest, TheFocusMarkFollowsTab) {
  ControlList<Act> controls = Controls();
  controls.Draw();
  const int ink = ThemeColors.ClrWindowText;
  // Samples a single corner pixel of the dotted frame. Buttons carry it 4 pixels inside their
  // edge, while a label has it 2 pixels outside, hence the negative inset.
  auto dotted = [&](const RectRecord& r, int inset) {
    return GetPixel(r.x + inset, r.y + inset) == ink;
  };
  EXPECT_FALSE(dotted(open, 4));
  EXPECT_EQ(GetPixel(list.RowRect(0).x + 1, list.RowRect(0).y + 1), ThemeColors.ClrSelect);
  controls.StepFocus(false);
  EXPECT_TRUE(dotted(open, 4));
  // Out of focus the list's selection is outlined, its face the box's.
  EXPECT_EQ(GetPixel(list.RowRect(0).x, list.RowRect(0).y), ThemeColors.ClrSelect);
  EXPECT_EQ(GetPixel(list.RowRect(0).x + 1, list.RowRect(0).y + 1), ThemeColors.ClrTextbox);
  controls.StepFocus(false);
  EXPECT_FALSE(dotted(open, 4));
  // The check box shows its focus around its label and not around the box itself.
  EXPECT_TRUE(dotted(showAllLabel, -2));
  // Two steps back go from the check box past Open to the list, whose selected row must be filled
  // again and no longer just outlined.
  controls.StepFocus(true);
  controls.StepFocus(true);
  EXPECT_FALSE(dotted(showAllLabel, -2));
  EXPECT_EQ(GetPixel(list.RowRect(0).x + 1, list.RowRect(0).y + 1), ThemeColors.ClrSelect);
  // The control points at the fixture's own record and holds no copy of it. The name box gets its
  // lower-case n from its label's caption.
  EXPECT_EQ(controls.Find(Act::Close)->record, &close);
  EXPECT_EQ(controls.Find(Act::Name)->HotKey(), 'n');
}

}  // namespace
