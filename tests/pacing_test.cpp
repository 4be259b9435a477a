// How the window backend paces the polling loops: when a query may sleep
// until the next host event, and how the pointer's moves and button changes
// wait until the loops have had time to see them.
#include <gtest/gtest.h>

#include <string>

#include "Devices.h"
#include "IdleWait.h"
#include "PointerQueue.h"

namespace {

// Runs a script of queries and what happens between them, and gives what
// each query decides: '.' goes on polling, 'E' sleeps until an event, 'R'
// until the next refresh.
//   K  a keyboard poll          M  a mouse query that took nothing
//   e  a mouse query that took events
//   d  the loop draws           a  the loop asks to stay awake
//   k  keys wait in the buffer (until x)   b  a mouse change is busy (until x)
//   0..9  that many dropped files wait
std::string Decisions(const std::string& script) {
  IdleWait wait;
  IdleWait::Host host;
  std::string out;
  auto sign = [](IdleSleep s) {
    return s == IdleSleep::NotNow ? '.' : s == IdleSleep::UntilEvent ? 'E' : 'R';
  };
  for (char c : script) {
    switch (c) {
      case 'K':
        out += sign(wait.Decide(QueryKind::Keyboard, host));
        break;
      case 'M':
        out += sign(wait.Decide(QueryKind::Mouse, host));
        break;
      case 'e':
        wait.TookEvents(QueryKind::Mouse);
        out += '.';
        break;
      case 'd':
        ++host.generation;
        break;
      case 'a':
        wait.StayAwake();
        break;
      case 'k':
        host.keysWaiting = true;
        break;
      case 'b':
        host.mouseBusy = true;
        break;
      case 'x':
        host.keysWaiting = host.mouseBusy = false;
        break;
      default:
        if (c >= '0' && c <= '9') host.dropsWaiting = static_cast<size_t>(c - '0');
        break;
    }
  }
  return out;
}

TEST(IdleWaitTest, ALoopSleepsOnlyAfterTwoQuietPassesAlike) {
  struct Case {
    const char* what;
    const char* script;
    const char* decisions;
  };
  const Case cases[] = {
      {"an idle loop", "KMMKMMKMMK", "......E..E"},
      {"the first polls never sleep", "KKK", "..E"},
      {"events after the keyboard poll", "KMMKMeKMMKMMK", "............E"},
      {"passes of other lengths", "KMKMMKMMK", "........E"},
      {"a pass that drew", "KMMKMMKMdMK", "......E..R"},
      {"keys left in the buffer", "KMKMkKMKxMKMK", "..........E"},
      {"a mouse change that waits", "KMKMbKMKMKxMKMK", "............E"},
      {"a loop that works between polls", "KMaKMaKMaKMKMK", "..........E"},
      {"dropped files taken one a pass", "3KM2KM1KM1KM1K", "........E"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decisions(c.script), c.decisions) << c.what;
}

TEST(IdleWaitTest, ALoopThatAsksOnlyTheMouseSleepsAfterAStreak) {
  const std::string streak(IdleWait::MouseStreak, 'M');
  const std::string polling(IdleWait::MouseStreak, '.');
  EXPECT_EQ(Decisions(streak + "M"), polling + "E");
  EXPECT_EQ(Decisions(streak + "dM"), polling + "R");
  // An event or a wish to stay awake begins the streak again.
  EXPECT_EQ(Decisions(streak.substr(1) + "eM"), polling + ".");
  EXPECT_EQ(Decisions("a" + streak + "M"), polling + ".");
}

class PointerQueueTest : public testing::Test {
 protected:
  void SetUp() override { ResetMouseDriver(); }
  // Polls at the given time, counting the query first as the backend does.
  bool Poll(uint32_t ms) {
    queue.Queried();
    return queue.Apply(ms, true);
  }
  PointerQueue queue;
};

TEST_F(PointerQueueTest, AQuickTapIsHeldLongEnoughToBeSeen) {
  // A move, a press and a release that come at once.
  queue.Push({PointerEvent::Kind::Move, 0, 100, 50});
  queue.Push({PointerEvent::Kind::Press, 1, 100, 50});
  queue.Push({PointerEvent::Kind::Release, 1, 100, 50});
  const uint32_t start = 1000;
  EXPECT_TRUE(Poll(start));
  EXPECT_EQ(TheMouseDriver().x, 100);
  EXPECT_EQ(TheMouseDriver().buttons, 0) << "the press comes only once the move has settled";
  uint32_t now = start;
  int queries = 0;
  while (TheMouseDriver().buttons == 0) {
    ASSERT_LT(++queries, 1000);
    now = start + static_cast<uint32_t>(queries);
    Poll(now);
  }
  EXPECT_GE(now - start, PointerQueue::MinSettleMs);
  EXPECT_GE(queries, PointerQueue::MinSettleQueries);
  EXPECT_TRUE(queue.Busy(now));
  const uint32_t pressed = now;
  queries = 0;
  while (TheMouseDriver().buttons != 0) {
    ASSERT_LT(++queries, 1000);
    now = pressed + static_cast<uint32_t>(queries);
    Poll(now);
  }
  EXPECT_GE(now - pressed, PointerQueue::MinPressMs);
  EXPECT_GE(queries, PointerQueue::MinPressQueries);
  EXPECT_FALSE(queue.Busy(now));
}

TEST_F(PointerQueueTest, ButtonChangesWaitForAPollAndComeOneAtATime) {
  queue.Push({PointerEvent::Kind::Press, 1, 10, 10});
  queue.Push({PointerEvent::Kind::Press, 2, 10, 10});
  // Outside a poll (a pause waiting on the clock) nothing changes.
  EXPECT_FALSE(queue.Apply(5000, false));
  EXPECT_EQ(TheMouseDriver().buttons, 0);
  EXPECT_TRUE(Poll(5000));
  EXPECT_EQ(TheMouseDriver().buttons, 1);
  // However late the next poll, the second change waits its queries.
  EXPECT_FALSE(Poll(9000));
  for (int i = 1; i < PointerQueue::MinPressQueries; ++i) Poll(9000);
  EXPECT_EQ(TheMouseDriver().buttons, 3);
  EXPECT_TRUE(queue.Empty());
}

}  // namespace
