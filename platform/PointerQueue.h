// The pointer's moves and button changes that came from the host, waiting to
// be seen by the polling loops. A quick hand or a touchpad tap gives a move,
// a press and a release at once; a loop polls the buttons now and then, so a
// change applied at once could come and go between two polls and the click
// would be lost. The queue applies moves at once and button changes one at a
// time, each only when the loops have had time to see what came before it.
#pragma once

#include <cstdint>
#include <deque>

struct PointerEvent {
  enum class Kind { Move, Press, Release };
  Kind kind = Kind::Move;
  int button = 0;  // for a press or release: 1 left, 2 right
  int x = 0;       // canvas position
  int y = 0;
};

class PointerQueue {
 public:
  // A state of the buttons lasts at least this long and this many queries (a
  // few passes of any loop, however slowly the machine runs them) before the
  // next change; a button change comes no sooner than this after the
  // pointer's last move.
  static constexpr uint32_t MinPressMs = 60;
  static constexpr int MinPressQueries = 24;
  static constexpr uint32_t MinSettleMs = 40;
  static constexpr int MinSettleQueries = 24;

  void Push(const PointerEvent& event) { waiting_.push_back(event); }
  bool Empty() const { return waiting_.empty(); }
  // A loop queried the mouse (or the keyboard): counts towards the queries a
  // state lasts.
  void Queried();
  // Applies to the mouse driver the waiting moves and, at a poll (poll true),
  // the next button change once it is due at nowMs: the previous change has
  // lasted MinPressMs and MinPressQueries, and the pointer has stood
  // MinSettleMs and MinSettleQueries where its last move put it. One button
  // change per call; true when anything was applied.
  bool Apply(uint32_t nowMs, bool poll);
  // True while a change waits, or the buttons' last change has not yet
  // lasted as long as a press is held: until then the loops keep polling
  // instead of sleeping, so that the change is due at its time and seen
  // before the next one.
  bool Busy(uint32_t nowMs) const;

 private:
  std::deque<PointerEvent> waiting_;  // oldest first
  uint32_t changedAt_ = 0;
  int queriesSinceChange_ = MinPressQueries;
  uint32_t movedAt_ = 0;
  int queriesSinceMove_ = MinSettleQueries;
};
