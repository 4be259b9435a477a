// The calculator: its fixed-point numbers, the keys as one state machine, and
// the accessory on the screen.
#include "Calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "AccessoryKit.h"
#include "CalcEngine.h"
#include "Clipboard.h"
#include "Controls.h"
#include "DeskKit.h"
#include "Devices.h"
#include "Screens.h"
#include "WidgetSupport.h"

namespace {

// ---- Numbers ----------------------------------------------------------------

TEST(CalcNumberTest, TextToFixed) {
  // The fixed value counts ten-thousandths, so 12.5 is 125000. The optional keeps a text out of
  // range apart from one worth 0.
  struct Case {
    const char* text;
    std::optional<CalcFixed> fixed;
  };
  // Digits after the fourth decimal still decide the rounding: 0.00006 is 0.6 of a unit and gives
  // 1, 0.00001 is 0.1 of a unit and gives 0. The text 922337203685477 times 10000 still fits 64
  // bits; the rows too large must give no value rather than a wrapped one.
  const Case cases[] = {
      {"", 0},
      {"0", 0},
      {"0.", 0},
      {"05", 50000},
      {"12.5", 125000},
      {"0.0001", 1},
      {"0.00001", 0},  // digits beyond the fourth decimal are not kept
      {"0.00006", 1},
      {"1234567.89", 12345678900},
      {"922337203685477", 9223372036854770000},
      // Doubles lie an eighth apart here: .5 is in range, the nearest double
      // of the largest value (.625) is not.
      {"922337203685477.5", 9223372036854775000},
      {"922337203685477.5807", std::nullopt},
      {"999999999999999", std::nullopt},
      {"9999999999999999999999", std::nullopt},
  };
  // Comparing optionals checks both presence and value, so a refused text cannot pass as 0, nor an
  // empty text as refused.
  for (const Case& c : cases) EXPECT_EQ(FixedFromText(c.text), c.fixed) << c.text;
}

// Results drop the zero before the point, trailing zeros and a point with nothing after it:
// 12345000 units become 1234.5 and 5000 become .5. The lowest value needs its own row, because its
// positive counterpart does not fit 64 bits.
TEST(CalcNumberTest, FixedToResultText) {
  struct Case {
    CalcFixed fixed;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {5000, ".5"},
      {-2500, "-.25"},
      {12345000, "1234.5"},
      {1000000, "100"},
      {1, ".0001"},
      {-10000, "-1"},
      {3333, ".3333"},
      {INT64_MAX, "922337203685477.5807"},
      {INT64_MIN, "-922337203685477.5808"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResultText(c.fixed), c.text) << c.fixed;
}

// Grouping works on the text and not on a number, so 22 digits come through unchanged. Commas are
// counted leftwards from the point, the sign is no digit (-123456 gets one comma, not two), and
// decimals stay ungrouped.
TEST(CalcNumberTest, GroupedForTheDisplay) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"", ""},
      {"123", "123"},
      {"1234", "1,234"},
      {"1234567", "1,234,567"},
      {"-123456", "-123,456"},
      {"-1234.56789", "-1,234.56789"},
      {"12.", "12"},
      {"0.", "0"},
      {"0.5", "0.5"},
      {".25", ".25"},
      {"-.5", "-.5"},
      {"1234567890123456789012", "1,234,567,890,123,456,789,012"},
  };
  for (const Case& c : cases) EXPECT_EQ(GroupDigits(c.text), c.shown) << c.text;
}

// A product is a * b / 10000 and a quotient a * 10000 / b, both in units. So 1 * 5000 / 10000 =
// 0.5 goes to the even 0, 3 * 5000 / 10000 = 1.5 goes to 2, and -1.5 goes to -2.
TEST(CalcNumberTest, ProductsAndQuotientsRoundHalvesToEven) {
  struct Case {
    char op;
    CalcFixed a, b;
    std::optional<CalcFixed> result;
  };
  // The last rows sit at the edge of the range. The lowest value times or over -1 would be one
  // above the highest value, so there is no result, while the lowest value over 1 must come back
  // unchanged although the intermediate product is far beyond 64 bits.
  const Case cases[] = {
      {'*', 1, 5000, 0},  // .0001 * .5 = .00005
      {'*', 3, 5000, 2},  // .0003 * .5 = .00015
      {'*', -3, 5000, -2},
      {'*', 25000, 25000, 62500},
      {'/', 10000, 30000, 3333},
      {'/', 20000, 30000, 6667},
      {'/', 1, 20000, 0},  // .0001 / 2 = .00005
      {'/', 3, 20000, 2},
      {'*', 999999999999990000, 100000, std::nullopt},
      {'*', INT64_MIN, -10000, std::nullopt},
      {'/', INT64_MIN, -10000, std::nullopt},
      {'/', INT64_MAX, 1, std::nullopt},
      {'/', INT64_MIN, 10000, INT64_MIN},
  };
  // No row divides by 0; that case is covered by the key sequences, where it has to end in a
  // message.
  for (const Case& c : cases) {
    EXPECT_EQ(c.op == '*' ? FixedMultiply(c.a, c.b) : FixedDivide(c.a, c.b), c.result)
        << c.a << c.op << c.b;
  }
}

// ---- Keys -------------------------------------------------------------------

// Presses the keys of text one character each ('\r' Enter, '\b' Backspace)
// and gives the display's text.
std::string Press(const std::string& keys) {
  // Each call starts from a new state, so no row of a table can lean on what an earlier row left
  // pending.
  CalcState state;
  for (const char c : keys) CalcKey(state, std::string(1, c));
  return state.Display;
}

// An operator first carries out the one pending: in 2+3*4= the * already gives 5, and = then makes
// 5 * 4 = 20, not 14. A second operator in a row replaces the first, so 6+-2= is 4.
TEST(CalcKeyTest, SequencesEndOnTheirDisplay) {
  // Fourteen nines fit the range, but ten times that does not. Fifteen nines are too large by
  // themselves, so they overflow as soon as a calculation needs their value.
  const std::string nines14(14, '9'), nines15(15, '9');
  struct Case {
    std::string keys;
    std::string display;
  };
  // Two rows turn on rounding: 0.00001 becomes 0 as a divisor, so 1/0.00001 ends in the division
  // message. With nothing pending, = leaves an oversized entry as typed, which is why fifteen
  // nines and = show no overflow while fifteen nines and + do.
  const Case cases[] = {
      // Left to right, no precedence; the running result shows at the operator.
      {"2+3*4=", "20"},
      {"2+3*", "5"},
      {"2+3*4\r", "20"},
      {"7=", "7"},
      {"2+3==", "5"},
      {"5+=", "5"},
      {"1/3=", ".3333"},
      {"2/3=", ".6667"},
      {"1/8=", ".125"},
      {"2.5*2.5=", "6.25"},
      {"1234567*1=", "1,234,567"},
      {"0-123456=", "-123,456"},
      {"0-0.5=", "-.5"},
      // An operator continues from a result, a digit starts anew.
      {"2+3=*4=", "20"},
      {"2+3=4", "4"},
      {"2+3=4+1=", "5"},
      {"2+3=.", "0"},
      {"6+*2=", "12"},
      {"6+-2=", "4"},
      {"+5=", "5"},
      // Typed entries keep what was typed.
      {".", "0"},
      {".5", "0.5"},
      {"12.", "12"},
      {"12.3", "12.3"},
      {"1..2", "1.2"},
      {"1,5", "1.5"},
      {"1,5*2=", "3"},
      {"00", "0"},
      {"05", "05"},
      {"05+1=", "6"},
      // C clears the entry only, CE everything.
      {"5+3c4=", "9"},
      {"5+3c", ""},
      {"5+3e4=", "4"},
      {"5+3e", ""},
      // Backspace takes the last typed character and never touches a result.
      {"12\b", "1"},
      {"1.\b", "1"},
      {"1\b", ""},
      {"1\b\b", ""},
      {"2+3=\b", "5"},
      {"2+3\b4=", "6"},
      // The two messages, after which the calculator is fully usable.
      {"5/0=", DivisionByZeroText},
      {"5/0+", DivisionByZeroText},
      {"5/0+3=", "3"},
      {"1/0.00001=", DivisionByZeroText},
      {"1/0.00001+", DivisionByZeroText},
      {"5/0=2+2=", "4"},
      {nines14 + "*10=", OverflowText},
      {nines15 + "+", OverflowText},
      {nines15 + "=", "999,999,999,999,999"},
      {nines15 + "+1=", "1"},  // the + is forgotten
      {nines14 + "*10=2*3=", "6"},
      {"922337203685477+1=", OverflowText},
      {"0-922337203685477-1=", OverflowText},
      {"0-922337203685477=", "-922,337,203,685,477"},
      {"922337203685477/0.5=", OverflowText},
      {"922337203685477-0.1*-", "922,337,203,685,476.9"},
      {"3+" + nines15 + "=", OverflowText},
      {"3+" + nines15 + "*", OverflowText},
      // Keys with no meaning here.
      {"7x", "7"},
      {"7l", "7"},
  };
  for (const Case& c : cases) EXPECT_EQ(Press(c.keys), c.display) << c.keys;
}

// The point counts towards the limit: 21 ones and a point fill the entry, so the 1 after them is
// dropped. Backspace frees one place, which the 2 in the last row takes.
TEST(CalcKeyTest, TheEntryTakesAtMostTwentyTwoCharacters) {
  const std::string ones21(21, '1'), ones22(22, '1');
  struct Case {
    std::string keys;
    std::string entry;
  };
  const Case cases[] = {
      {ones22 + "1", ones22}, {ones21 + ".", ones21 + "."},   {ones21 + ".1", ones21 + "."},
      {ones22 + ".", ones22}, {ones22 + "\b2", ones21 + "2"},
  };
  for (const Case& c : cases) {
    CalcState state;
    for (const char k : c.keys) CalcKey(state, std::string(1, k));
    // The entry is held as typed, without commas, and the display is derived from it. With 21 ones
    // and a point the two differ: the entry keeps the point, the display leaves it out.
    EXPECT_EQ(state.EntryText, c.entry) << c.keys;
    EXPECT_EQ(state.Display, GroupDigits(c.entry)) << c.keys;
  }
}

TEST(CalcKeyTest, PastingTypesDigitsAndPointsOnly) {
  struct Case {
    std::string before, pasted, display;
  };
  // A pasted line end must not act as Enter, or 2+ with 3 pasted would show 5 and not 3. After a
  // result the pasted 7 starts a new entry, and the second point of 1.2.3 is dropped as it is when
  // typed.
  const Case cases[] = {
      {"", "1,234.5", "1,234.5"},  // grouping commas are not points
      {"", "-12", "12"},          {"", "abc", ""},       {"2+", "3\n", "3"},
      {"2+3=", "7", "7"},         {"", "1.2.3", "1.23"},
  };
  for (const Case& c : cases) {
    CalcState state;
    for (const char k : c.before) CalcKey(state, std::string(1, k));
    CalcType(state, c.pasted);
    EXPECT_EQ(state.Display, c.display) << c.before << " / " << c.pasted;
  }
}

TEST(CalcKeyTest, TheShownNumberIsCopiedWithoutCommas) {
  struct Case {
    std::string keys, copied;
  };
  // What is copied follows the display, so 12. gives 12 without its point. A message or a cleared
  // display gives an empty text.
  const Case cases[] = {{"1234567", "1234567"},
                        {"0-1234.5=", "-1234.5"},
                        {"1/8=", ".125"},
                        {"12.", "12"},
                        {"5/0=", ""},
                        {"", ""},
                        {"5c", ""}};
  for (const Case& c : cases) {
    CalcState state;
    for (const char k : c.keys) CalcKey(state, std::string(1, k));
    EXPECT_EQ(DisplayedNumber(state), c.copied) << c.keys;
  }
}

// ---- On the screen ----------------------------------------------------------

class CalcScreenTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    ShowDesktop({MakeLink("Calculator", 20, 296, "", "\rCALC", "CALC")});
    // The saved screen and the copy in desktop are taken from the same pixels, so the test of
    // closing can demand an exact match.
    SaveScreen("DESKTOP");
    desktop = Pixels();
  }

  // Clicks the buttons standing for the characters of keys.
  static std::string Clicks(const std::string& keys) {
    const CalcLayout l = LayoutCalculator();
    std::string script;
    for (const char k : keys) {
      if (k >= '0' && k <= '9') {
        script += ClickLine(l.digits[k - '0']);
      } else {
        // Digits are found by their index; the other buttons go through this map, whose pointers
        // refer to l and so must not outlive it.
        const std::map<char, const ButtonRecord*> others = {
            {'c', &l.clear}, {'e', &l.clearEntry}, {'/', &l.divide}, {'*', &l.multiply},
            {'-', &l.minus}, {'+', &l.plus},       {'=', &l.equals}, {'.', &l.point}};
        // at() throws for a character without a button, so a slip in a test's key string stops the
        // test instead of clicking nothing.
        script += ClickLine(*others.at(k));
      }
    }
    return script;
  }
  // Runs the calculator on script, takes a picture, closes it with Escape;
  // gives the picture.
  std::vector<uint8_t> Shown(const std::string& script, const std::string& review = "") {
    Script(script);
    // The picture is asked for after the script and before Escape, so it shows the calculator
    // still open with the script's last display.
    const size_t shot = review.empty() ? Mark() : Snap(review);
    Script("key Esc");
    // This has to be an EXPECT: the ASSERT macros return without a value, which a function giving
    // back a picture cannot do.
    EXPECT_EQ(Run([] {
                RunCalculator();
                GiveBackDesktop(false);
              }),
              -1)
        << script;
    return Snapped(shot);
  }

  std::vector<uint8_t> desktop;
};

TEST_F(CalcScreenTest, TheWindowDisplayAndButtonsStandAtTheirPlaces) {
  const std::vector<uint8_t> s = Shown("", "calc-start");
  ASSERT_FALSE(s.empty());
  CalcLayout l = LayoutCalculator();
  // The window's light outer edge and its shadow.
  EXPECT_EQ(Pixel(s, 213, 125), ThemeColors.Clr3DLight);
  EXPECT_EQ(Pixel(s, 428, 359), 0);
  // The display, sunken and empty, 19 pixels high.
  EXPECT_EQ(Pixel(s, 225, 160), 0);
  EXPECT_EQ(Pixel(s, 415, 179), 15);
  EXPECT_EQ(ShotOf(s).At(DisplayArea), DisplayShowing(""));
  // Every button raised, 22 pixels high, with its face filled.
  std::vector<const ButtonRecord*> buttons = {&l.clear,    &l.clearEntry, &l.divide,
                                              &l.multiply, &l.minus,      &l.plus,
                                              &l.equals,   &l.point,      &l.close};
  // The loop variable is a reference on purpose; with a copy the stored pointers would dangle
  // after each turn.
  for (const ButtonRecord& d : l.digits) buttons.push_back(&d);
  for (const ButtonRecord* b : buttons) {
    const std::string name = b->caption.Trimmed();
    EXPECT_EQ(Pixel(s, b->x, b->y), 15) << name;
    EXPECT_EQ(Pixel(s, b->x + b->width, b->y + 22), 0) << name;
    EXPECT_EQ(Pixel(s, b->x + 3, b->y + 3), ThemeColors.ClrButton) << name;
  }
  EXPECT_EQ(l.close.width, 90);
  // Hot-key marks under "C", the "E" of "CE" and the "l" of "Close" only:
  // the row below the caption, whose top is centred on the face.
  auto marked = [&](const ButtonRecord& b) {
    // nearbyint rounds halves to even by default: a button at y 100 gives 106.5 and so 106, one at
    // 101 gives 107.5 and so 108. The mark is looked for 11 rows below that. Plain rounding up
    // would miss it by a row on buttons with an even y.
    const int row = static_cast<int>(std::nearbyint(b.y + 6.5)) + 11;
    return CountColour(s, b.x + 3, row, b.x + b.width - 3, row, ThemeColors.ClrWindowText) > 0;
  };
  EXPECT_TRUE(marked(l.clear));
  EXPECT_TRUE(marked(l.clearEntry));
  EXPECT_TRUE(marked(l.close));
  EXPECT_FALSE(marked(l.digits[7]));
  EXPECT_FALSE(marked(l.multiply));
}

TEST_F(CalcScreenTest, MouseAndKeysShowTheResult) {
  struct Case {
    std::string script;
    std::string display;
  };
  // The lines cover both ways in and their mixture: capital C and E work like the small letters,
  // Left and F1 change nothing, and a sum begun with keys can go on with a click on +.
  const Case cases[] = {
      {Clicks("2+3*4="), "20"},
      {Clicks("1/3="), ".3333"},
      {Clicks("12.5c7*2="), "14"},
      {Clicks("5+3e4="), "4"},
      {"type 2+3*4\nkey Enter\n", "20"},
      {"type 1/3=\n", ".3333"},
      {"type 5+3C4=\n", "9"},
      {"type 5+3E4=\n", "4"},
      {"type 1,5*2=\n", "3"},
      {"type 123\nkey Backspace\n", "12"},
      {"type 12\nkey Left\nkey F1\n", "12"},
      {"type 12\n" + Clicks("+") + "type 30=\n", "42"},
      // A press released off its button clicks nothing.
      {"type 4\nmove 236 237\ndown left\nmove 236 300\nup left\n", "4"},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> s = Shown(c.script);
    ASSERT_FALSE(s.empty()) << c.script;
    EXPECT_EQ(ShotOf(s).At(DisplayArea), DisplayShowing(c.display)) << c.script;
  }
}

TEST_F(CalcScreenTest, MessagesAndLongResultsForReview) {
  const std::string nines(14, '9');
  struct Case {
    std::string keys;
    std::string display;
    const char* review;
  };
  // The factors of the last product have one decimal each, so the result has two and needs no
  // rounding to fit the four decimals.
  const Case cases[] = {
      {"5/0=", DivisionByZeroText, "calc-division-by-zero"},
      {nines + "*10=", OverflowText, "calc-overflow"},
      {"123456789*1000=", "123,456,789,000", "calc-grouped"},
      {"12345678.9*7654321.1=", "94,497,790,498,094.79", "calc-long-grouped"},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> s = Shown("type " + c.keys + "\n", c.review);
    ASSERT_FALSE(s.empty()) << c.keys;
    EXPECT_EQ(ShotOf(s).At(DisplayArea), DisplayShowing(c.display)) << c.keys;
  }
}

TEST_F(CalcScreenTest, CtrlCCopiesTheNumberShownAndCtrlVTypesTheClipboard) {
  // A known text goes in first, because a copy while a message is shown has to leave the clipboard
  // as it was rather than empty it.
  SetClipboardText("untouched");
  Shown("type 5/0=\nkey Ctrl+C\n");
  EXPECT_EQ(ClipboardText(), "untouched");
  Shown("type 1234*1000=\nkey Ctrl+C\n");
  EXPECT_EQ(ClipboardText(), "1234000");
  // The dollar sign, the comma and the blank are skipped on pasting, so the sum is 2 + 1234.50 and
  // shows as 1,236.5.
  SetClipboardText("$1,234.50 ");
  const std::vector<uint8_t> s = Shown("type 2+\nkey Ctrl+V\nkey Enter\n");
  EXPECT_EQ(ShotOf(s).At(DisplayArea), DisplayShowing("1,236.5"));
}

TEST_F(CalcScreenTest, CloseLOrEscapeRestoreTheDesktop) {
  const CalcLayout l = LayoutCalculator();
  // The last entry closes with a result on the display, so Escape has to leave the calculator at
  // once and not merely clear the number.
  const std::string closers[] = {"key l", "key L", "key Esc", ClickLine(l.close),
                                 "type 12+3=\nkey Esc"};
  for (const std::string& script : closers) {
    Script(script);
    ASSERT_EQ(Run([] {
                RunCalculator();
                GiveBackDesktop(false);
              }),
              -1)
        << script;
    EXPECT_EQ(ScreenDiff(Pixels(), desktop), "") << script;
    EXPECT_EQ(TheMouseDriver().visibility, 0) << script;
  }
  // Nothing else closes it: the script runs out.
  Script("type xq\nkey Enter\nkey Up\nkey Ctrl+L");
  // A closed calculator makes Run give -1, as in the loop above; 3 means it was still waiting for
  // input. Ctrl+L is among the keys to show that only the plain letter closes.
  EXPECT_EQ(Run([] {
              RunCalculator();
              GiveBackDesktop(false);
            }),
            3);
}

}  // namespace
