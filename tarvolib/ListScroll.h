// The scroll position and the selection of a list of rows.
#pragma once

#include <cstdint>

// The scroll position and the selection of a list of count rows of which
// `rows` show at once.
struct ListScroll {
  int64_t count = 0;
  int rows = 1;
  int64_t top = 0;       // the first row shown
  int64_t selected = 0;  // -1 when the list is empty or nothing is picked yet
  // Selects row index (clamped to the list) and scrolls as little as makes it
  // shown.
  void Select(int64_t index);
  // Moves the selection by delta rows.
  void Move(int64_t delta) { Select(selected + delta); }
  // Scrolls by delta rows without moving the selection, within the list.
  void Scroll(int64_t delta);
  // Starts over for a list of count rows with row index selected.
  void Reset(int64_t newCount, int64_t index);
  // The last valid top.
  int64_t MaxTop() const { return count > rows ? count - rows : 0; }
};
