// The widget toolkit: windows, frames, push buttons, check boxes, text boxes.
// Plain records drawn on demand; a dialog's loop asks each of them, once per
// pass, whether it was clicked.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Rect.h"
#include "Strings.h"
#include "Theme.h"

// A fixed text field of N characters, blank-padded on the right.
template <size_t N>
struct FixedText {
  std::array<char, N> bytes;
  FixedText() { bytes.fill(' '); }
  FixedText(const std::string& text) { Set(text); }  // NOLINT: plain assignment from text
  FixedText(const char* text) { Set(text); }         // NOLINT: plain assignment from text
  void Set(const std::string& text) {
    bytes.fill(' ');
    for (size_t i = 0; i < N && i < text.size(); ++i) bytes[i] = text[i];
  }
  // The text without its trailing blanks.
  std::string Trimmed() const { return TrimRight(std::string(bytes.data(), N)); }
};

// Fills the head of a record; a value of -1 leaves that field unchanged.
void SetRect(RectRecord& rect, int x, int y, int width, int height);

struct WindowRecord : RectRecord {
  FixedText<40> caption;
};
// The drawing routines below take their colours from theme, the theme in force
// unless another is given (as the theme selector's preview does).

// A raised panel with a drop shadow and a sunken title bar with the centred
// caption.
void DrawWindow(WindowRecord& window, const ThemeColorSet& theme = ThemeColors);
// An etched double outline: (x+1, y+1)-(x+w, y+h) in colour1, then
// (x, y)-(x+w-1, y+h-1) in colour2.
void DrawFrame(const RectRecord& rect, int colour1, int colour2);

// A bevelled edge two pixels deep around (x1, y1)-(x2, y2): raised is lit from
// the top left (white, then the theme's light colour), sunken from the bottom
// right (black, then the theme's shadow colour outside; reversed inside).
enum class Bevel { Raised, Sunken };
void DrawBevel(int x1, int y1, int x2, int y2, Bevel style,
               const ThemeColorSet& theme = ThemeColors);

struct ButtonRecord : RectRecord {
  FixedText<25> caption;
  int16_t hotKey = 0;  // 1-based position of the underlined character; 0 none
  int16_t noFace = 0;  // non-zero: the face is left as it is
};
// Fills the head of a button record (as SetRect does), its caption and its hot
// key.
void SetButton(ButtonRecord& button, int x, int y, int width, int height,
               const std::string& caption, int hotKey = 0);
// Draws the button raised (down = 0) or pressed; a width or height of 0 becomes
// 92 or 22 in the record.
void DrawButton(ButtonRecord& button, int16_t down, const ThemeColorSet& theme = ThemeColors);
// Whether the left button was pressed over the button and released over it;
// tracks the press, drawing the button pressed while the pointer is over it.
bool ButtonClicked(ButtonRecord& button);

struct CheckBoxRecord : RectRecord {
  int16_t checked = 0;  // -1 checked
};
// Draws the 16x16 box and, when checked is exactly -1, the mark; a width or
// height of 0 becomes 14 in the record.
void DrawCheckBox(CheckBoxRecord& box, const ThemeColorSet& theme = ThemeColors);
// On a click inside the box, inverts checked bitwise and redraws it.
void CheckBoxClicked(CheckBoxRecord& box);
// Whether the rectangle was clicked (pressed and released inside); draws
// nothing.
bool RectClicked(const RectRecord& rect);

// Paints one row of a list box: the selection colour under the selected row,
// the text box's face under the others. Returns the colour of the row's text.
int DrawListRow(const RectRecord& row, bool selected, const ThemeColorSet& theme = ThemeColors);

struct TextBoxRecord : RectRecord {
  int16_t maxLength = 0;  // 0 means 256
};
// Paints the box and the rightmost part of text that fits; showCursor -1 draws
// the cursor after it. A height of 0 becomes 19 in the record.
void DrawTextBox(TextBoxRecord& box, std::string text, int16_t showCursor,
                 const ThemeColorSet& theme = ThemeColors);
// Modal editing at the end of text: Enter (or a press outside the box) keeps
// the edit, Escape restores the text of entry.
void EditTextBox(TextBoxRecord& box, std::string& text);
