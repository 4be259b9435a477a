/*
 * Counts the mouse queries between keyboard polls and compares each pass with the one before,
 * using state that TookEvents and StayAwake adjust between calls of Decide, which both records the
 * query and answers whether it sleeps.
 */
#include "IdleWait.h"

void IdleWait::TookEvents(QueryKind kind) {
  if (kind == QueryKind::Mouse) tookSincePoll_ = true;
  mouseQueries_ = 0;
}

void IdleWait::StayAwake() {
  awake_ = true;
  mouseQueries_ = 0;
}

IdleSleep IdleWait::Decide(QueryKind kind, const Host& host) {
  if (kind == QueryKind::Mouse) {
    ++passQueries_;
    if (mouseQueries_++ == 0) streakGeneration_ = host.generation;
    // The 33rd mouse query in a row is the first that can sleep; the count then starts again.
    if (mouseQueries_ <= MouseStreak || awake_ || host.mouseBusy) return IdleSleep::NotNow;
    mouseQueries_ = 0;
    return host.generation != streakGeneration_ ? IdleSleep::UntilRefresh : IdleSleep::UntilEvent;
  }
  // A keyboard poll: the pass since the last one is over.
  const bool quiet = !tookSincePoll_ && !awake_ && !host.keysWaiting && !host.mouseBusy &&
                     !(host.dropsWaiting > 0 && host.dropsWaiting < drops_);
  const bool drew = host.generation != generation_;
  // The third keyboard poll is the earliest that can sleep.
  const bool again = quiet && lastQuiet_ && lastQueries_ == passQueries_;
  // Before the first keyboard poll there was no pass.
  lastQuiet_ = quiet && polled_;
  polled_ = true;
  lastQueries_ = passQueries_;
  passQueries_ = 0;
  tookSincePoll_ = false;
  awake_ = false;
  drops_ = host.dropsWaiting;
  generation_ = host.generation;
  mouseQueries_ = 0;
  if (!again) return IdleSleep::NotNow;
  return drew ? IdleSleep::UntilRefresh : IdleSleep::UntilEvent;
}
