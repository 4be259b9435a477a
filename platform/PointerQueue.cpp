/*
 * Passes queued pointer events on to the mouse driver in their order. Queried counts polls, and
 * Apply weighs those counts and the clock before it lets a button change through.
 */
#include "PointerQueue.h"

#include "Devices.h"

void PointerQueue::Queried() {
  ++queriesSinceChange_;
  ++queriesSinceMove_;
}

bool PointerQueue::Apply(uint32_t nowMs, bool poll) {
  MouseDriver& mouse = TheMouseDriver();
  bool any = false;
  while (!waiting_.empty()) {
    const PointerEvent event = waiting_.front();
    if (event.kind == PointerEvent::Kind::Move) {
      waiting_.pop_front();
      if (event.x != mouse.x || event.y != mouse.y) {
        movedAt_ = nowMs;
        queriesSinceMove_ = 0;
      }
      DriverMotion(event.x, event.y);
      any = true;
      continue;
    }
    // The unsigned differences stay right when the clock wraps: from 0xFFFFFFF0 to 0x30 is 64 ms.
    const bool due = nowMs - changedAt_ >= MinPressMs && queriesSinceChange_ >= MinPressQueries &&
                     nowMs - movedAt_ >= MinSettleMs && queriesSinceMove_ >= MinSettleQueries;
    // A change that must wait also holds back the moves queued behind it, so a release keeps its
    // position.
    if (!poll || !due) break;
    waiting_.pop_front();
    const int bits = event.kind == PointerEvent::Kind::Press ? mouse.buttons | event.button
                                                             : mouse.buttons & ~event.button;
    DriverMotion(event.x, event.y);
    DriverButtons(bits);
    changedAt_ = nowMs;
    queriesSinceChange_ = 0;
    return true;
  }
  return any;
}

bool PointerQueue::Busy(uint32_t nowMs) const {
  return !waiting_.empty() ||
         (TheMouseDriver().buttons != 0 &&
          (nowMs - changedAt_ < MinPressMs || queriesSinceChange_ < MinPressQueries));
}
