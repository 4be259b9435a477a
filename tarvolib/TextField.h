// A line of text edited at a caret, as today's habits edit a text box.
//
// The caret moves by character, to the ends and by word; Shift with a move
// selects from where the caret stood; typing, Backspace and Delete replace
// the selection (or work at the caret); Ctrl+A selects all; Ctrl+C, Ctrl+X,
// Ctrl+V and Shift+Insert copy, cut and paste through the clipboard. The text
// never grows past the box's maxLength. The field knows its box, so that it
// keeps the caret in view of a text wider than the box: it remembers the
// first character shown, and scrolls only as far as the caret needs.
//
// Positions count characters (code page 437 bytes) from 0; position i is the
// place before character i, and the text's length the place after the last.
#pragma once

#include <cstddef>
#include <string>

#include "Widgets.h"

class TextField {
 public:
  TextField() = default;
  // text in a box of this place, width and maxLength; the caret at its end.
  TextField(const TextBoxRecord& box, std::string text);

  const std::string& Text() const { return text_; }
  size_t Caret() const { return caret_; }
  // The selection, from its start up to (not including) its end; both are
  // the caret's place when nothing is selected.
  size_t SelectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  size_t SelectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
  bool HasSelection() const { return caret_ != anchor_; }
  // The characters the box shows: from First up to (not including) ShownEnd,
  // as many as are narrower than the box's text room.
  size_t First() const { return first_; }
  size_t ShownEnd() const;

  // Replaces the text, the caret at its end, nothing selected.
  void SetText(std::string text);
  void SelectAll();
  // Moves the caret to position at (clamped to the text); extend keeps the
  // other end of the selection where it is, else nothing stays selected.
  void PlaceCaret(size_t at, bool extend);
  // The position whose caret column lies nearest to screen column x, among
  // the positions shown.
  size_t PositionAt(int x) const;
  // The screen column where the glyph at position at (one that is shown)
  // begins: seven pixels right of the box's edge plus the width of the shown
  // text before it, where the classic cursor stands after a text.
  int ColumnOf(size_t at) const;
  // The column of the caret line: after the text where the classic cursor
  // stands, else in the gap before the glyph at the caret.
  int CaretColumn() const { return ColumnOf(caret_) - (caret_ < text_.size() ? 1 : 0); }

  // What a key did to the field.
  enum class Edit {
    None,     // not a key the field takes: Enter, Escape, Tab, hot keys, F-keys
    Moved,    // the caret or the selection moved (or a copy was made)
    Changed,  // the text changed
  };
  // Applies key as PollKey gives it (not lower-cased), with Shift held or not.
  Edit Key(const std::string& key, bool shift);

 private:
  Edit Move(size_t to, bool shift);
  // Puts typed in place of the selection, cut to the room maxLength leaves.
  Edit Insert(const std::string& typed);
  Edit Erase(size_t from, size_t to);
  // Scrolls so that the caret is in view, and back to fill the box where
  // the text allows.
  void Reveal();

  std::string text_;
  size_t caret_ = 0;
  size_t anchor_ = 0;  // the other end of the selection
  size_t first_ = 0;   // the first character shown
  int x_ = 0;
  int width_ = 0;
  size_t maxLength_ = 256;
};
