/*
 * Keeps top between 0 and MaxTop, and a selection made through Select inside the list.
 */
#include "ListScroll.h"

#include <algorithm>

void ListScroll::Select(int64_t index) {
  if (count <= 0) {
    selected = -1;
    top = 0;
    return;
  }
  selected = std::clamp<int64_t>(index, 0, count - 1);
  if (selected < top) top = selected;
  // With 10 rows and top 0, selecting row 12 makes top 3.
  if (selected >= top + rows) top = selected - rows + 1;
  top = std::clamp<int64_t>(top, 0, MaxTop());
}

void ListScroll::Scroll(int64_t delta) {
  top = std::clamp<int64_t>(top + delta, 0, MaxTop());
}

void ListScroll::Reset(int64_t newCount, int64_t index) {
  count = newCount;
  top = 0;
  Select(index);
}
