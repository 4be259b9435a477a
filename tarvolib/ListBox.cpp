/*
 * Keeps a list's selection and scrolling in step with keys, clicks and the wheel, and paints the
 * result. ListCursor changes the state without drawing; ListBox turns a press into a cursor or
 * scroll call and then lets Refresh compare the state with what Remember stored at the last
 * painting. Code that changes the cursor directly must call Refresh or DrawRows afterwards, or the
 * screen keeps the old rows. Hit comes before Click, which does not test the button itself.
 */
#include "ListBox.h"

#include <algorithm>
#include <utility>

#include "Canvas.h"
#include "HiddenPointer.h"
#include "Strings.h"
#include "Theme.h"

void ListCursor::Reset(int64_t count, int64_t index) {
  scroll.Reset(count, index);
  typed_.clear();
}

bool ListCursor::TakesKey(const std::string& key) const {
  for (const std::string* moving :
       {&Keys::Up, &Keys::Down, &Keys::PageUp, &Keys::PageDown, &Keys::Home, &Keys::End}) {
    if (key == *moving) return true;
  }
  if (!rules.typeAhead || key.size() != 1) return false;
  const unsigned char c = static_cast<unsigned char>(key[0]);
  return c >= 32 && c <= 126;
}

void ListCursor::Key(const std::string& key, double now) {
  const int64_t last = scroll.count - 1;
  if (key == Keys::Up) return scroll.Move(-1);
  if (key == Keys::Down) return scroll.Move(1);
  // Select clamps, so the paging sums may run past either end.
  if (key == Keys::PageUp) return scroll.Select(rules.page > 0 ? scroll.selected - rules.page : 0);
  if (key == Keys::PageDown) {
    return scroll.Select(rules.page > 0 ? scroll.selected + rules.page : last);
  }
  if (key == Keys::Home) return scroll.Select(0);
  if (key == Keys::End) return scroll.Select(last);
  if (!TakesKey(key)) return;
  // The time of day falls back at midnight, so an earlier time than the last key's also starts a
  // new name.
  if (typed_.empty() || now - typedAt_ > TypeAheadPauseSeconds || now < typedAt_) typed_.clear();
  typed_ += key;
  typedAt_ = now;
  if (!find) return;
  // With nothing selected (-1) the search starts at row 0; a plain cast would give a huge index.
  const size_t from = scroll.selected < 0 ? 0 : static_cast<size_t>(scroll.selected);
  if (const std::optional<size_t> row = find(typed_, from)) {
    scroll.Select(static_cast<int64_t>(*row));
  }
}

ListMove ListCursor::ClickRow(int64_t index, double now) {
  // With a limit of 0.5 seconds, clicks on row 3 at 10.0 and 10.4 make a pair, at 10.0 and 10.6
  // they do not. A clock that went back never makes a pair.
  const bool again =
      index == lastClicked_ && now - clickedAt_ <= DoubleClickSeconds && now >= clickedAt_;
  scroll.Select(index);
  lastClicked_ = index;
  clickedAt_ = now;
  if (again && rules.doubleClick) {
    // Forgetting the row makes a quick third click count as a first one, not as another opening.
    lastClicked_ = -1;
    return ListMove::Opened;
  }
  return ListMove::Clicked;
}

void ListCursor::Wheel(int steps) {
  // Positive steps scroll up, towards a smaller top: 2 steps of 3 rows move top by -6.
  scroll.Scroll(-int64_t{steps} * rules.wheelRows);
  if (rules.wheelDragsSelection && scroll.selected >= 0) {
    // A list shorter than its view ends at count - 1. With top 10 and 5 rows, rows 10 to 14 show,
    // and a selection of 8 becomes 10.
    const int64_t lastShown = std::min(scroll.count - 1, scroll.top + scroll.rows - 1);
    scroll.selected = std::clamp(scroll.selected, scroll.top, lastShown);
  }
}

RectRecord ThumbOf(const RectRecord& track, const ListScroll& scroll) {
  int thumbTop = track.y, thumbHeight = track.height;
  // More rows than fit also means that MaxTop is above 0, so the division below is defined.
  if (scroll.count > scroll.rows) {
    // A track 100 high with 10 of 200 rows shown would give 5, raised to 10. The thumb then has 90
    // pixels to travel, and top 95 of at most 190 puts it 45 down.
    thumbHeight =
        std::max<int>(10, static_cast<int>(int64_t{track.height} * scroll.rows / scroll.count));
    const int64_t range = track.height - thumbHeight;
    thumbTop = track.y + static_cast<int>(range * scroll.top / scroll.MaxTop());
  }
  RectRecord thumb;
  SetRect(thumb, track.x, thumbTop, track.width, thumbHeight);
  return thumb;
}

namespace {

// A scroll arrow: a button whose face (drawn here, as its record keeps the
// face when pressed) holds a small triangle pointing up or down.
void DrawArrow(ButtonRecord& b, bool up) {
  HiddenPointer hidden;
  FillBox(b.x + 2, b.y + 2, b.x + b.width - 2, b.y + b.height - 2, ThemeColors.ClrButton);
  DrawButton(b);
  const int cx = b.x + b.width / 2, cy = b.y + b.height / 2;
  for (int i = 0; i < 4; ++i) {
    // Each line is two pixels wider than the one before; the up arrow grows downwards from its
    // tip, the down arrow upwards.
    const int y = up ? cy - 2 + i : cy + 1 - i;
    DrawLine(cx - i, y, cx + i, y, ThemeColors.ClrWindowText);
  }
}

// The track, dotted in the light edge colour over the theme's light colour,
// and the thumb as a raised button.
void DrawTrack(const RectRecord& t, const ListScroll& scroll) {
  HiddenPointer hidden;
  FillBox(t.x, t.y, t.x + t.width, t.y + t.height, ThemeColors.Clr3DLight);
  for (int y = t.y; y <= t.y + t.height; ++y) {
    // Odd pixel rows start one pixel further right, which staggers the dots.
    for (int x = t.x + (y & 1); x <= t.x + t.width; x += 2) SetPixel(x, y, FixedColors::EdgeLight);
  }
  const RectRecord place = ThumbOf(t, scroll);
  ButtonRecord thumb;
  SetButton(thumb, place.x, place.y, place.width, place.height, "");
  DrawButton(thumb);
}

}  // namespace

// The cursor, the well and the records bar points to are held by reference or pointer, so they
// must outlive the list box.
ListBox::ListBox(ListCursor& cursor, TextBoxRecord& well, const RectRecord& firstRow, int rowStep,
                 PaintRow paint, ScrollBarRecords bar)
    : cursor_(cursor),
      well_(well),
      firstRow_(firstRow),
      rowStep_(rowStep),
      paint_(std::move(paint)),
      bar_(bar) {}

RectRecord ListBox::RowRect(int row) const {
  RectRecord r = firstRow_;
  r.y = firstRow_.y + rowStep_ * row;
  return r;
}

void ListBox::Draw() {
  DrawTextBox(well_, "");
  if (bar_.up) DrawArrow(*bar_.up, true);
  if (bar_.down) DrawArrow(*bar_.down, false);
  DrawRows();
}

void ListBox::DrawRows() {
  for (int row = 0; row < cursor_.scroll.rows; ++row) DrawRow(row);
  if (bar_.track) DrawTrack(*bar_.track, cursor_.scroll);
  Remember();
}

void ListBox::DrawRow(int row) {
  const ListScroll& scroll = cursor_.scroll;
  const RectRecord r = RowRect(row);
  const int64_t index = scroll.top + row;
  const bool selected = index == scroll.selected;
  const bool filled = selected && focused_;
  HiddenPointer hidden;
  const int ink = DrawListRow(r, filled);
  // A row past the end still gets its empty face, which wipes the text of a longer list shown
  // before.
  if (index >= scroll.count) return;
  if (selected && !filled) DrawBox(r.x, r.y, r.x + r.width, r.y + r.height, ThemeColors.ClrSelect);
  if (paint_) paint_(r, static_cast<size_t>(index), ink);
}

// Focus is not among the values compared, so after SetFocused the rows need Draw, DrawRows or
// DrawRow to show the change.
void ListBox::Refresh() {
  const ListScroll& scroll = cursor_.scroll;
  if (scroll.top != drawnTop_ || scroll.count != drawnCount_) return DrawRows();
  if (scroll.selected == drawnSelected_) return;
  for (const int64_t index : {drawnSelected_, scroll.selected}) {
    // The old and the new row are both redrawn, but only if in view; this also skips a selection
    // of -1.
    if (index >= scroll.top && index < scroll.top + scroll.rows) {
      DrawRow(static_cast<int>(index - scroll.top));
    }
  }
  Remember();
}

void ListBox::Remember() {
  drawnTop_ = cursor_.scroll.top;
  drawnSelected_ = cursor_.scroll.selected;
  drawnCount_ = cursor_.scroll.count;
}

bool ListBox::Hit(const MouseState& mouse) const {
  if (!mouse.LeftAlone()) return false;
  if (mouse.Inside(well_)) return true;
  for (const RectRecord* part :
       {static_cast<const RectRecord*>(bar_.up), static_cast<const RectRecord*>(bar_.down),
        static_cast<const RectRecord*>(bar_.track)}) {
    if (part && mouse.Inside(*part)) return true;
  }
  return false;
}

ListMove ListBox::Click(const MouseState& mouse) {
  ListScroll& scroll = cursor_.scroll;
  ListMove move = ListMove::None;
  if (mouse.Inside(well_)) {
    // With the first row at y 50 and a step of 16, a press at y 83 gives 33 / 16 = row 2. The row
    // is fixed before the wait, so moving the mouse before the release does not change it.
    const int row = (mouse.y - firstRow_.y) / rowStep_;
    int64_t index = scroll.top + row;
    WaitNoButton();
    if (row < 0 || row >= scroll.rows || scroll.count == 0) return ListMove::None;
    if (index >= scroll.count && !cursor_.rules.pastEndPicksLast) return ListMove::None;
    // An index past the end gets here only with pastEndPicksLast, and Select clamps it to the last
    // row.
    move = cursor_.ClickRow(index, TimeOfDay());
  } else if (bar_.up && mouse.Inside(*bar_.up)) {
    if (!ButtonClicked(*bar_.up)) return ListMove::None;
    // Going through Key makes the arrow buttons move the selection as the arrow keys do, not just
    // the view.
    cursor_.Key(Keys::Up, TimeOfDay());
    move = ListMove::Moved;
  } else if (bar_.down && mouse.Inside(*bar_.down)) {
    if (!ButtonClicked(*bar_.down)) return ListMove::None;
    cursor_.Key(Keys::Down, TimeOfDay());
    move = ListMove::Moved;
  } else if (bar_.track && mouse.Inside(*bar_.track)) {
    const RectRecord thumb = ThumbOf(*bar_.track, scroll);
    const bool above = mouse.y<thumb.y, below = mouse.y> thumb.y + thumb.height;
    WaitNoButton();
    if (above) scroll.Select(scroll.selected - cursor_.rules.page);
    if (below) scroll.Select(scroll.selected + cursor_.rules.page);
    // A press on the thumb itself moves nothing but still reports Moved.
    move = ListMove::Moved;
  }
  Refresh();
  return move;
}

void LayoutListWell(TextBoxRecord& well, const ScrollBarRecords& bar, int x, int y, int width,
                    int height) {
  // All three bar pointers are used unchecked, so each must be set. At height 100 the track covers
  // 68 pixels from y + 16, one pixel clear of either arrow.
  SetRect(well, x, y, width, height);
  SetButton(*bar.up, x + width + 2, y, 15, 15, "");
  SetButton(*bar.down, x + width + 2, y + height - 15, 15, 15, "");
  // DrawArrow fills the face itself.
  bar.up->noFace = bar.down->noFace = true;
  SetRect(*bar.track, x + width + 2, y + 16, 15, height - 32);
}

std::optional<size_t> TypeAheadMatch(size_t count,
                                     const std::function<std::string_view(size_t)>& nameOf,
                                     const std::string& typed, size_t from) {
  if (typed.empty() || count == 0) return std::nullopt;
  std::string wanted = ToLower(typed);
  // The search starts at the current row, so a longer name being typed can stay on the row it has
  // already reached.
  size_t start = from % count;
  // "aa...": the same letter again steps on from the current row.
  if (wanted.size() > 1 &&
      std::all_of(wanted.begin(), wanted.end(), [&](char c) { return c == wanted[0]; })) {
    wanted.resize(1);
    start = (from + 1) % count;
  }
  // Every row is tried once, wrapping at the end: from row 4 of 5, "aa" looks at rows 0, 1, 2, 3
  // and then 4 again.
  for (size_t k = 0; k < count; ++k) {
    const size_t i = (start + k) % count;
    const std::string_view name = nameOf(i);
    // The length test keeps the comparison from reading past the end of a shorter name.
    if (name.size() >= wanted.size() &&
        std::equal(wanted.begin(), wanted.end(), name.begin(),
                   [](char w, char n) { return w == LowerChar(n); })) {
      return i;
    }
  }
  return std::nullopt;
}
