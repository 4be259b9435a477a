// Mouse and keyboard as the loops see them, and the clock.
#include "Input.h"

#include <gtest/gtest.h>

#include "Clipboard.h"
#include "Clock.h"
#include "Devices.h"
#include "Fixture.h"
#include "Headless.h"

namespace {

// Whether a script line is taken.
bool Parses(const std::string& line) {
  // The parsed events and the error text are dropped; tests that need them call ParseScript
  // themselves.
  std::vector<ScriptEvent> events;
  std::string error;
  return ParseScript(line, events, error);
}

// Script only queues events; polling applies them. A test therefore calls Drain before it looks at
// the state. Drain polls with ReadMouse, which leaves typed keys, dropped files and wheel steps
// waiting for the calls that take them.
class InputTest : public ShellTest {
 protected:
  bool WithTemplate() const override { return false; }
  // Polls until the script has been applied completely.
  void Drain() {
    while (Headless().NextEvent() < Headless().EventCount()) ReadMouse();
  }
};

TEST_F(InputTest, ButtonsAreReadTogether) {
  struct Step {
    const char* event;
    bool left, right, leftAlone;
  };
  // The steps build on each other, since a button stays down until its own "up" event. The order
  // matters: LeftAlone has to turn false when the right button joins and true again when it is
  // released.
  const Step steps[] = {{"down left", true, false, true},   {"down right", true, true, false},
                        {"up right", true, false, true},    {"up left", false, false, false},
                        {"down right", false, true, false}, {"up right", false, false, false}};
  for (const Step& s : steps) {
    Script(s.event);
    Drain();
    const MouseState mouse = ReadMouse();
    EXPECT_EQ(mouse.left, s.left) << s.event;
    EXPECT_EQ(mouse.right, s.right) << s.event;
    EXPECT_EQ(mouse.LeftAlone(), s.leftAlone) << s.event;
    EXPECT_EQ(mouse.AnyButton(), s.left || s.right) << s.event;
  }
}

TEST_F(InputTest, InsideIsStrictOnEveryEdge) {
  const RectRecord rect{100, 50, 20, 10};
  struct Case {
    int x, y;
    bool inside;
  };
  // The rectangle starts at 100, 50 and is 20 wide and 10 high, so x from 101 to 119 and y from 51
  // to 59 are inside. Points on the lines x = 100, x = 120, y = 50 and y = 60 already count as
  // outside.
  const Case cases[] = {{101, 51, true},  {119, 59, true},  {100, 55, false}, {120, 55, false},
                        {110, 50, false}, {110, 60, false}, {99, 55, false},  {110, 61, false}};
  for (const Case& c : cases) {
    Script("move " + std::to_string(c.x) + " " + std::to_string(c.y));
    Drain();
    EXPECT_EQ(ReadMouse().Inside(rect), c.inside) << c.x << "," << c.y;
  }
}

TEST_F(InputTest, VisibilityCounterStartsHiddenAndNeverRisesAboveZero) {
  EXPECT_EQ(TheMouseDriver().visibility, -1);
  MouseShow();
  MouseShow();
  EXPECT_EQ(TheMouseDriver().visibility, 0);
  // From 0 two hides lead to -2 and one show back to -1. Had the second MouseShow above counted to
  // 1, the result here would be 0 and the pointer would seem visible.
  MouseHide();
  MouseHide();
  MouseShow();
  EXPECT_EQ(TheMouseDriver().visibility, -1);
}

TEST_F(InputTest, NarrowLimitsPlaceThePointer) {
  // The arguments are lowest x, highest x, lowest y, highest y. Limits with no width or height
  // force the pointer to 200, 300, and widening them afterwards leaves it there.
  SetPointerLimits(200, 200, 300, 300);
  SetPointerLimits(0, 640, 0, 479);
  const MouseState placed = ReadMouse();
  EXPECT_EQ(placed.x, 200);
  EXPECT_EQ(placed.y, 300);
  Script("move 900 -5");
  Drain();
  const MouseState moved = ReadMouse();
  // The limit set above is 640, yet the pointer stops at 639, the last column of the screen: the
  // screen edge holds even where the limits would allow more.
  EXPECT_EQ(moved.x, 639);
  EXPECT_EQ(moved.y, 0);
}

TEST_F(InputTest, MovePointerStaysWithinTheLimits) {
  SetPointerLimits(100, 400, 0, 479);
  struct Case {
    int x, y;
    int wantX, wantY;
  };
  // Each axis is clamped by itself: 50, 10 becomes 100, 10 with y untouched. MovePointer works at
  // once, with no script event, so no Drain is needed before reading.
  const Case cases[] = {
      {200, 300, 200, 300}, {50, 10, 100, 10}, {639, 479, 400, 479}, {-3, -3, 100, 0}};
  for (const Case& c : cases) {
    MovePointer(c.x, c.y);
    const MouseState mouse = ReadMouse();
    EXPECT_EQ(mouse.x, c.wantX) << c.x << "," << c.y;
    EXPECT_EQ(mouse.y, c.wantY) << c.x << "," << c.y;
  }
}

TEST_F(InputTest, MovesOffTheScreenStopAtItsEdges) {
  struct Case {
    const char* event;
    int x, y;
  };
  // Only the coordinate that leaves the screen is changed, so "move 300 -40" keeps its x of 300.
  const Case cases[] = {{"move 50 60", 50, 60},
                        {"move -5 100", 0, 100},
                        {"move -1 -1", 0, 0},
                        {"move 300 -40", 300, 0},
                        {"move 900 500", 639, 479}};
  for (const Case& c : cases) {
    Script(c.event);
    Drain();
    const MouseState mouse = ReadMouse();
    EXPECT_EQ(mouse.x, c.x) << c.event;
    EXPECT_EQ(mouse.y, c.y) << c.event;
  }
}

TEST_F(InputTest, WheelStepsAddUpUntilTaken) {
  struct Step {
    const char* events;
    int taken;
  };
  // The third step adds 3 and -1 to 2, with a move after them that does not disturb the sum. The
  // last step has no wheel event and must give 0, which shows that MouseWheel cleared the total
  // when it was taken before.
  const Step steps[] = {
      {"wheel 1", 1}, {"wheel -2", -2}, {"wheel 3\nwheel -1\nmove 10 10", 2}, {"move 20 20", 0}};
  for (const Step& s : steps) {
    Script(s.events);
    Drain();
    EXPECT_EQ(MouseWheel(), s.taken) << s.events;
  }
}

TEST(ScriptTest, WheelTakesOneWholeNumberOfSteps) {
  struct Case {
    const char* line;
    bool valid;
  };
  // The sign is allowed, but a missing number, a second one, a fraction, a word or a number out of
  // range makes the whole line invalid.
  const Case cases[] = {{"wheel 1", true},     {"wheel -3", true},  {"wheel", false},
                        {"wheel 1 2", false},  {"wheel up", false}, {"wheel 2.5", false},
                        {"wheel 99999", false}};
  for (const Case& c : cases) EXPECT_EQ(Parses(c.line), c.valid) << c.line;
}

TEST_F(InputTest, DroppedFilesWaitInOrderWithThePointerWhereTheyFell) {
  Script("drop 100 200 /home/me/My Games/GAME.EXE\ndrop 900 -5 /tmp/a.txt\nkey x\n");
  Drain();
  // The pointer went where the file was let go; positions are clamped like
  // any other pointer move.
  EXPECT_EQ(ReadMouse().x, 639);
  EXPECT_EQ(ReadMouse().y, 0);
  // Both drops have been applied by now and the pointer is at the second one. The first still
  // reports 100, 200, so each drop has to keep its own position and not ask for the pointer's when
  // it is taken.
  DroppedFile drop;
  ASSERT_TRUE(PopDrop(drop));
  EXPECT_EQ(drop.path, "/home/me/My Games/GAME.EXE");
  EXPECT_EQ(drop.x, 100);
  EXPECT_EQ(drop.y, 200);
  // Discarding keys leaves the drops alone.
  DiscardKeys();
  ASSERT_TRUE(PopDrop(drop));
  EXPECT_EQ(drop.path, "/tmp/a.txt");
  EXPECT_EQ(drop.x, 639);
  EXPECT_FALSE(PopDrop(drop));
}

TEST(ScriptTest, DropTakesAPlaceAndAPath) {
  struct Case {
    const char* line;
    bool valid;
  };
  // The path is the rest of the line, blanks included, so "/a b/c d" is one path. Blanks alone do
  // not make a path, and both coordinates must be numbers.
  const Case cases[] = {{"drop 1 2 /a", true},  {"drop 1 2 /a b/c d", true},
                        {"drop 1 2", false},    {"drop 1 /a", false},
                        {"drop x 2 /a", false}, {"drop 1 2    ", false}};
  for (const Case& c : cases) EXPECT_EQ(Parses(c.line), c.valid) << c.line;
}

TEST(ScriptTest, WaitTakesOnlyARealNumberOfSeconds) {
  struct Case {
    const char* line;
    bool valid;
  };
  // The usual number parsers of the C library read "nan", "inf" and "1e300" without complaint, so
  // these need a check of their own: none of them fits a whole number of milliseconds. Zero is a
  // valid wait, and trailing letters are not.
  const Case cases[] = {{"wait 1.5", true},  {"wait 0", true},    {"wait -1", false},
                        {"wait nan", false}, {"wait inf", false}, {"wait 1e300", false},
                        {"wait 2x", false}};
  for (const Case& c : cases) EXPECT_EQ(Parses(c.line), c.valid) << c.line;
}

// Lengths of time round to the nearest millisecond, halves to the even one;
// a length just under a half is not pushed over it by an added half.
TEST(ScriptTest, WaitsRoundToTheNearestMillisecond) {
  struct Case {
    double ms;
    int64_t whole;
  };
  // 0.49999999999999994 is the largest double below a half. Adding 0.5 to it gives exactly 1.0 in
  // floating point, so rounding by adding a half and cutting off would return 1 instead of 0.
  const Case cases[] = {{0, 0},   {0.49999999999999994, 0}, {0.5, 0}, {1.5, 2}, {2.5, 2},
                        {3.5, 4}, {1000.0 / 60, 17}};
  for (const Case& c : cases) EXPECT_EQ(WholeMilliseconds(c.ms), c.whole) << c.ms;
  // Gives the delay of the last event, or -1 when there is none, so that a script that fails to
  // parse does not lead to back() on an empty list.
  auto keyDelay = [](const std::string& script) {
    std::vector<ScriptEvent> events;
    std::string error;
    EXPECT_TRUE(ParseScript(script, events, error)) << error;
    return events.empty() ? int64_t{-1} : events.back().delayMs;
  };
  // A key may carry a delay of its own, so the waits are measured as the difference from a key
  // without one. A wait is added to the delay of the event after it: 0.0025 s is 2.5 ms, which
  // rounds to the even 2.
  const int64_t alone = keyDelay("key x");
  EXPECT_EQ(keyDelay("wait 0.0025\nkey x") - alone, 2);
  EXPECT_EQ(keyDelay("wait 0.0005\nkey x") - alone, 0);
  EXPECT_EQ(keyDelay("wait 1.5\nkey x") - alone, 1500);
}

TEST_F(InputTest, ScriptKeyNamesGiveThePcKeyboardCodes) {
  struct Case {
    const char* name;
    std::string key;
  };
  // Keys without a character are two bytes, a zero and the scan code. The length 2 has to be
  // given, because a string made from the literal alone would end at the zero and be empty.
  const Case cases[] = {{"esc", "\x1b"},
                        {"Backspace", "\b"},
                        {"tab", "\t"},
                        {"enter", "\r"},
                        {"space", " "},
                        {"f1", std::string("\0;", 2)},
                        {"f10", std::string("\0D", 2)},
                        {"home", std::string("\0G", 2)},
                        {"pgup", std::string("\0I", 2)},
                        {"left", std::string("\0K", 2)},
                        {"right", std::string("\0M", 2)},
                        {"end", std::string("\0O", 2)},
                        {"down", std::string("\0P", 2)},
                        {"pgdn", std::string("\0Q", 2)},
                        {"ins", std::string("\0R", 2)},
                        {"del", std::string("\0S", 2)}};
  for (const Case& c : cases) Script(std::string("key ") + c.name);
  for (const Case& c : cases) {
    // PollKey returns an empty string while no key has arrived, so the test polls until it gets
    // one.
    std::string key;
    while (key.empty()) key = PollKey();
    EXPECT_EQ(key, c.key) << c.name;
  }
  // The named constants hold the second byte in lower case, "s" here, while the keyboard gives
  // "S". Code that compares a key with them must put it through LowerKey first.
  EXPECT_EQ(Keys::Delete, std::string("\0s", 2));
}

TEST_F(InputTest, KeysArriveOneAtATimeAsTheBiosGaveThem) {
  Script("type aB\nkey Up\nkey ShiftTab\nkey F10\nkey Enter");
  std::vector<std::string> keys;
  while (keys.size() < 6) {
    std::string k = PollKey();
    if (!k.empty()) keys.push_back(k);
  }
  EXPECT_EQ(keys[0], "a");
  EXPECT_EQ(keys[1], "B");
  // Compared through LowerKey, as Up's scan code is a capital letter when read as a character.
  // ShiftTab and Enter below contain no letter and can be compared directly.
  EXPECT_EQ(LowerKey(keys[2]), Keys::Up);
  EXPECT_EQ(keys[3], Keys::ShiftTab);
  EXPECT_EQ(keys[4], std::string("\0D", 2));
  EXPECT_EQ(LowerKey(keys[4]), std::string("\0d", 2));
  EXPECT_EQ(keys[5], Keys::Enter);
  EXPECT_EQ(PollKey(), "");
}

TEST(ScriptTest, CtrlWithALetterIsItsControlCharacter) {
  struct Case {
    const char* line;
    bool valid;
    int ascii;
  };
  // The code is the letter's place in the alphabet, from 1 for A to 26 for Z, whichever case the
  // script uses. Digits, several letters or nothing after the plus are refused.
  const Case cases[] = {{"key Ctrl+C", true, 3},  {"key ctrl+v", true, 22}, {"key CTRL+A", true, 1},
                        {"key Ctrl+z", true, 26}, {"key Ctrl+1", false, 0}, {"key Ctrl+", false, 0},
                        {"key Ctrl+ab", false, 0}};
  for (const Case& c : cases) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_EQ(ParseScript(c.line, events, error), c.valid) << c.line;
    if (!c.valid) continue;
    ASSERT_EQ(events.size(), 1u) << c.line;
    EXPECT_EQ(events[0].a, c.ascii) << c.line;
    EXPECT_EQ(events[0].b, 0) << c.line;
  }
}

// Shift, Ctrl and Alt as the BIOS gives them: Ctrl with a letter is its
// control character, Ctrl with a grey arrow and Alt with a letter have codes
// of their own, and the shift state goes with every key.
TEST(ScriptTest, ModifiersGiveTheBiosCodesAndTheShiftState) {
  struct Case {
    const char* line;
    bool valid;
    int ascii, scan, flags;
  };
  // Shift leaves the scan code of an arrow alone (75 for left) and shows only in the flags, while
  // Ctrl changes it to 115. With both held the code is Ctrl's and both flags are set, in whichever
  // order they are written. A shifted letter is not a valid key line; capitals come from "type".
  const Case cases[] = {
      {"key shift+left", true, 0, 75, LeftShiftHeld},
      {"key Shift+End", true, 0, 79, LeftShiftHeld},
      {"key shift+ins", true, 0, 82, LeftShiftHeld},
      {"key shift+tab", true, 0, 15, LeftShiftHeld},
      {"key shift+backspace", true, 8, 14, LeftShiftHeld},
      {"key ctrl+left", true, 0, 115, CtrlHeld},
      {"key Ctrl+Right", true, 0, 116, CtrlHeld},
      {"key ctrl+shift+left", true, 0, 115, CtrlHeld | LeftShiftHeld},
      {"key shift+ctrl+right", true, 0, 116, CtrlHeld | LeftShiftHeld},
      {"key ctrl+a", true, 1, 0, CtrlHeld},
      {"key alt+q", true, 0, 16, AltHeld},
      {"key Alt+C", true, 0, 46, AltHeld},
      {"key alt+m", true, 0, 50, AltHeld},
      {"key alt+l", true, 0, 38, AltHeld},
      {"key left", true, 0, 75, 0},
      {"key shift+a", false, 0, 0, 0},
      {"key ctrl+shift+a", false, 0, 0, 0},
      {"key ctrl+home", false, 0, 0, 0},
      {"key alt+left", false, 0, 0, 0},
      {"key alt+1", false, 0, 0, 0},
      {"key alt+shift+c", false, 0, 0, 0},
      {"key shift+", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_EQ(ParseScript(c.line, events, error), c.valid) << c.line;
    if (!c.valid) continue;
    ASSERT_EQ(events.size(), 1u) << c.line;
    EXPECT_EQ(events[0].a, c.ascii) << c.line;
    EXPECT_EQ(events[0].b, c.scan) << c.line;
    EXPECT_EQ(events[0].flags, c.flags) << c.line;
  }
}

TEST_F(InputTest, EachKeyKeepsTheShiftStateItWasTypedIn) {
  Script("key shift+left\nkey left\nkey shift+home\ntype A");
  // Typed ahead: all four wait in the buffer before the first is taken.
  while (Headless().NextEvent() < Headless().EventCount()) ReadMouse();
  // The first two keys have the same two bytes, and only ShiftHeld tells them apart. It answers
  // for the key taken last, so it must be asked before the next PollKey. A capital from "type"
  // does not count as shifted.
  const std::pair<std::string, bool> expected[] = {{std::string("\0K", 2), true},
                                                   {std::string("\0K", 2), false},
                                                   {std::string("\0G", 2), true},
                                                   {"A", false}};
  for (const auto& [key, shift] : expected) {
    EXPECT_EQ(PollKey(), key);
    EXPECT_EQ(ShiftHeld(), shift) << LowerKey(key);
  }
  // A key given back keeps its state.
  Script("key shift+end");
  std::string key;
  while (key.empty()) key = PollKey();
  // The key goes back without its shift state being passed along, yet the next PollKey must bring
  // back both.
  GiveBackKey(key);
  EXPECT_EQ(PollKey(), key);
  EXPECT_TRUE(ShiftHeld());
}

TEST_F(InputTest, TheHeadlessClipboardHoldsTheLastTextPutOnIt) {
  EXPECT_EQ(ClipboardText(), "");
  SetClipboardText("12.5");
  EXPECT_EQ(ClipboardText(), "12.5");
  // An empty text replaces the old one like any other; it is not ignored.
  SetClipboardText("");
  EXPECT_EQ(ClipboardText(), "");
}

TEST_F(InputTest, PauseZeroEndsOnTheNextTick) {
  // 1,000,000 ms is 1000 s after midnight, far enough from the end of the day that the time cannot
  // wrap between the two readings. A PC timer tick lasts about 0.055 s, hence the bound of 0.06
  // below.
  Headless().SetNow(int64_t{1000} * 1000);
  const double before = Headless().TimeOfDay();
  Pause(0);
  EXPECT_GT(Headless().TimeOfDay(), before);
  EXPECT_LT(Headless().TimeOfDay() - before, 0.06);
}

TEST_F(InputTest, PauseEndsAtMidnightAtTheLatest) {
  // One second before midnight. Five seconds would end at 86404 s, but the pause has to stop when
  // the day does. TimeOfDay starts again near 0, while Now counts on past 86,400,000 ms; the 100
  // ms leave room for the last tick.
  Headless().SetNow(86399 * 1000LL);
  Pause(5);
  EXPECT_LT(Headless().TimeOfDay(), 1.0);
  EXPECT_LE(Headless().Now(), 86400 * 1000LL + 100);
}

TEST_F(InputTest, PauseWaitsItsLength) {
  const int64_t start = Headless().Now();
  Pause(1.9f);
  // The pause may run over its length by a little, as it ends on a tick, but not end early: from
  // 1900 ms up to just below 2000.
  EXPECT_GE(Headless().Now() - start, 1900);
  EXPECT_LT(Headless().Now() - start, 2000);
}

TEST_F(InputTest, RunningOutOfScriptEndsWithThree) {
  Script("key a");
  // The loop has no exit of its own, so Run can return only because the script has run out after
  // its single key.
  EXPECT_EQ(Run([] {
              for (;;) PollKey();
            }),
            3);
}

}  // namespace
