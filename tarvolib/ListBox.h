// The list box: the rows of a list in a sunken well, one of them selected,
// with a scroll bar where the list has one.
//
// The list's state (ListCursor: scroll position, selection, the letters typed
// and the last click) belongs to the screen's model and is decided without
// drawing; the ListBox draws that state and turns the keys and clicks that
// reach it into moves. A screen declares its list once, as a list-box control
// (Control.h), and RunModal gives it the keys and clicks; the screen learns of
// them as the control's action.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Input.h"
#include "ListScroll.h"
#include "Widgets.h"

// How a list answers the keys and the mouse.
struct ListRules {
  int64_t page = 0;          // rows Page Up and Page Down move the selection; 0 jumps to the ends
  bool typeAhead = false;    // printable keys jump to the row whose name starts with them
  bool doubleClick = false;  // a second click on a row soon after the first opens it
  bool pastEndPicksLast = false;     // a click below the last row picks the last row
  int wheelRows = 0;                 // rows one wheel step scrolls; 0: the list ignores the wheel
  bool wheelDragsSelection = false;  // the selection stays among the rows shown as they scroll
};

// What a key or a click did to a list.
enum class ListMove {
  None,     // nothing (the key is not the list's, the click hit no row)
  Moved,    // a navigation key or the scroll bar moved (or tried to move) the selection
  Clicked,  // a click selected a row
  Opened,   // a double click opened a row
};

// Two clicks on one row within this many seconds open it.
constexpr double DoubleClickSeconds = 0.5;
// Letters typed further apart than this start a new name.
constexpr double TypeAheadPauseSeconds = 1.0;

// The row the letters typed so far lead to, searching from row from; nothing
// when no row matches.
using TypeAheadFind = std::function<std::optional<size_t>(const std::string& typed, size_t from)>;
// The usual find: the first of count rows from row from on (wrapping round)
// whose name (nameOf; an empty name never matches) starts with typed
// without regard to ASCII letter case; one letter typed again ("aa") steps to
// the next row starting with it. Nothing when no row matches.
std::optional<size_t> TypeAheadMatch(size_t count,
                                     const std::function<std::string_view(size_t)>& nameOf,
                                     const std::string& typed, size_t from);

// A list's state and its decisions, apart from drawing.
class ListCursor {
 public:
  ListScroll scroll;
  ListRules rules;
  TypeAheadFind find;  // used with rules.typeAhead

  // Starts over for count rows with row index selected; forgets the letters
  // typed (not the last click: a double click may open a row of the next list).
  void Reset(int64_t count, int64_t index);
  // Whether key is one the list answers: the arrows, Page Up and Down, Home,
  // End, and with type-ahead the printable characters.
  bool TakesKey(const std::string& key) const;
  // Applies a key TakesKey accepts at time of day now.
  void Key(const std::string& key, double now);
  // A click on row index at time of day now selects it: Clicked, or Opened
  // when it is the second click on that row within the double-click time.
  ListMove ClickRow(int64_t index, double now);
  // Scrolls by the wheel's steps (positive: up).
  void Wheel(int steps);
  // Forgets the letters typed (a hot key or Enter ends a name).
  void ForgetTyped() { typed_.clear(); }

 private:
  std::string typed_;
  double typedAt_ = 0;
  int64_t lastClicked_ = -1;
  double clickedAt_ = 0;
};

// The records a scroll bar is made of: two arrow buttons and the track
// between them, in which the thumb shows the part of the list in view.
struct ScrollBarRecords {
  ButtonRecord* up = nullptr;
  ButtonRecord* down = nullptr;
  RectRecord* track = nullptr;
};
// Lays out a list's well at (x, y), width x height, and its scroll bar just
// right of it: the arrow buttons (faceless, 15 x 15) at its ends and the track
// between them.
void LayoutListWell(TextBoxRecord& well, const ScrollBarRecords& bar, int x, int y, int width,
                    int height);
// The thumb of a track for a scroll position: the whole track while every row
// shows, else at least 10 pixels long and placed by the first row shown.
RectRecord ThumbOf(const RectRecord& track, const ListScroll& scroll);

class ListBox {
 public:
  // Paints the text of list row index into row, whose face is painted already;
  // ink is the colour of its text.
  using PaintRow = std::function<void(const RectRecord& row, size_t index, int ink)>;

  // well is the sunken area, drawn as an empty text box; row 0 is painted in
  // firstRow and row k rowStep pixels lower each.
  ListBox(ListCursor& cursor, TextBoxRecord& well, const RectRecord& firstRow, int rowStep,
          PaintRow paint, ScrollBarRecords bar = {});

  ListCursor& Cursor() { return cursor_; }
  const ListCursor& Cursor() const { return cursor_; }
  TextBoxRecord& Well() { return well_; }
  // The rectangle of row 0..rows-1 on the screen.
  RectRecord RowRect(int row) const;

  // The selection of a list in focus is filled, of one out of focus outlined.
  void SetFocused(bool focused) { focused_ = focused; }
  bool Focused() const { return focused_; }

  // The well, the rows and the scroll bar.
  void Draw();
  // The rows and the scroll bar.
  void DrawRows();
  // Row row (0..rows-1) as it stands.
  void DrawRow(int row);
  // Redraws what changed since the list was drawn: every row when it scrolled
  // or its length changed, else the rows whose selection changed.
  void Refresh();

  // Whether the left button went down on the list's well or scroll bar.
  bool Hit(const MouseState& mouse) const;
  // A press that Hit accepted: follows it to the release and applies it.
  ListMove Click(const MouseState& mouse);

 private:
  void Remember();
  ListCursor& cursor_;
  TextBoxRecord& well_;
  RectRecord firstRow_;
  int rowStep_;
  PaintRow paint_;
  ScrollBarRecords bar_;
  bool focused_ = true;
  int64_t drawnTop_ = -1, drawnSelected_ = -1, drawnCount_ = -1;
};
