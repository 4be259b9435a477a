// When a polling loop may sleep until the host has something for it.
//
// The shell's loops poll: each pass reads the keyboard once, then asks the
// mouse once or more for each of its controls, then acts. When a loop has
// made two passes in a row alike (as many mouse queries each) with nothing
// new after their keyboard polls, it has seen all there is, and the keyboard
// poll that begins the next pass sleeps until the next host event: the bare
// window program's cost, one wake for every event. A single quiet pass is
// not enough, as not every keyboard poll begins a pass (emptying the buffer
// polls until it is empty). A pass that took events after its keyboard poll,
// that left keys in the buffer or took a dropped file while more wait, is not
// quiet; after one that drew, the sleep ends at the next display refresh, so
// that a loop that keeps drawing (an animation) goes on. A loop that asks
// only the mouse (a button held, tracked until it is released) sleeps after
// a streak of queries without events.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Backend.h"

enum class IdleSleep { NotNow, UntilEvent, UntilRefresh };

class IdleWait {
 public:
  // Mouse queries in a row, without a keyboard poll or an event, after which
  // a loop that asks only the mouse sleeps.
  static constexpr int MouseStreak = 32;

  // What the host has at a query: whether the
  // keyboard buffer holds keys, how many dropped files wait, whether a mouse
  // change waits to be seen (PointerQueue::Busy), and the canvas's
  // generation.
  struct Host {
    bool keysWaiting = false;
    size_t dropsWaiting = 0;
    bool mouseBusy = false;
    uint64_t generation = 0;
  };

  // A query of this kind took host events (or applied a waiting mouse
  // change).
  void TookEvents(QueryKind kind);
  // The caller works between its polls: the queries up to its next keyboard
  // poll and that one do not sleep.
  void StayAwake();
  // Whether a query sleeps, and notes the query: a keyboard poll asks before
  // it looks for host events (its sleep ends at the first of them), a mouse
  // query after it found none.
  IdleSleep Decide(QueryKind kind, const Host& host);

 private:
  bool tookSincePoll_ = false;  // events came after the last keyboard poll
  bool awake_ = false;
  bool polled_ = false;            // the keyboard was polled before
  bool lastQuiet_ = false;         // the pass before this one was quiet
  int lastQueries_ = 0;            // and asked the mouse this often
  size_t drops_ = 0;               // the dropped files waiting at the last keyboard poll
  uint64_t generation_ = 0;        // the canvas at the last keyboard poll
  uint64_t streakGeneration_ = 0;  // the canvas when the mouse streak began
  int mouseQueries_ = 0;           // in a row, without a keyboard poll or an event
  int passQueries_ = 0;            // in this pass
};
