// The widget toolkit: windows, frames, push buttons, check boxes, text boxes.
// Plain records drawn on demand; a dialog's loop asks each of them, once per
// pass, whether it was clicked.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "Input.h"
#include "Rect.h"
#include "Strings.h"
#include "Text.h"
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

// A caption as the source writes it, with "&" before its hot-key letter
// ("&Open", "Make &link"; "&&" is an "&" of the text), parted into the text
// shown and the 1-based position of the letter under which the mark is drawn
// (0 for none).
struct MarkedText {
  std::string text;
  int hotKey = 0;
};
MarkedText ParseMarked(const std::string& marked);
// The lower-case letter at the hot-key position of text; 0 when there is none.
char HotKeyLetter(const std::string& text, int hotKey);

struct ButtonRecord : RectRecord {
  FixedText<25> caption;
  int hotKey = 0;       // 1-based position of the underlined character; 0 none
  bool noFace = false;  // the face is left as it is (an image is drawn into it)
};
// Fills the head of a button record (as SetRect does) and its caption, whose
// "&" marks the hot-key letter.
void SetButton(ButtonRecord& button, int x, int y, int width, int height,
               const std::string& markedCaption);
// Sets the caption alone, "&" marking the hot-key letter.
void SetCaption(ButtonRecord& button, const std::string& markedCaption);
// Draws the button raised or pressed (its caption one pixel down and right); a
// width or height of 0 becomes 92 or 22 in the record.
void DrawButton(ButtonRecord& button, bool pressed = false,
                const ThemeColorSet& theme = ThemeColors);
// Whether the left button was pressed over the button and released over it;
// tracks the press, drawing the button pressed while the pointer is over it.
bool ButtonClicked(ButtonRecord& button);

struct CheckBoxRecord : RectRecord {
  bool checked = false;
};
// Draws the 16x16 box and, when checked, the mark; a width or height of 0
// becomes 14 in the record.
void DrawCheckBox(CheckBoxRecord& box, const ThemeColorSet& theme = ThemeColors);
// On a click inside the box, turns checked over and redraws the box; whether
// it was clicked.
bool CheckBoxClicked(CheckBoxRecord& box);
// Whether the rectangle was clicked (pressed and released inside); draws
// nothing.
bool RectClicked(const RectRecord& rect);

// A line of text in a window with its hot-key letter marked: the text of a
// check box, or the name of the text box below it. x and y are the text's top
// left; width and height are set to the area of the text (the place of its
// focus mark).
struct LabelRecord : RectRecord {
  std::string text;
  int hotKey = 0;
  Font font = Font::Heading;
  // Where the mark runs, from the text's top left: columns x1..x2 of row dy.
  struct MarkLine {
    int x1 = 0, x2 = 0, dy = 11;
  };
  // Measured from the glyphs unless the look fixes the line elsewhere.
  std::optional<MarkLine> mark;
};
// Fills a label from a caption whose "&" marks its hot-key letter.
void SetLabel(LabelRecord& label, int x, int y, const std::string& markedCaption,
              Font font = Font::Heading);
// The line under the hot-key letter: the label's own, else from one pixel left
// of the letter to its right edge on row 11; nothing without a hot key.
std::optional<LabelRecord::MarkLine> LabelMark(const LabelRecord& label);
// Draws the text in colour.
void DrawLabelText(const LabelRecord& label, int colour);
// Draws the hot-key line in colour, with the pointer hidden.
void DrawLabelMark(const LabelRecord& label, int colour);
// Both, in the window's text colour.
void DrawLabel(const LabelRecord& label, const ThemeColorSet& theme = ThemeColors);

// Paints one row of a list box: the selection colour under the selected row,
// the text box's face under the others. Returns the colour of the row's text.
int DrawListRow(const RectRecord& row, bool selected, const ThemeColorSet& theme = ThemeColors);

struct TextBoxRecord : RectRecord {
  int maxLength = 0;  // 0 means 256
};
// Paints the box and the rightmost part of text that fits, with the cursor
// after it when asked. A height of 0 becomes 19 in the record.
void DrawTextBox(TextBoxRecord& box, const std::string& text, bool cursor = false,
                 const ThemeColorSet& theme = ThemeColors);
// Keys that end editing besides Enter, Escape and Tab (with today's habits:
// Alt with a hot-key letter of the screen's controls).
using EditEnds = std::function<bool(const std::string& key)>;
// Modal editing of text. Classic: at the end of the text; Enter (or a press
// outside the box) keeps the edit, Escape restores the text of entry, and the
// key that ended editing is used up. With today's habits: at a caret
// (TextField.h), the text selected on entry unless a press in the box placed
// the caret; Enter, Tab and Shift+Tab keep the edit, Escape restores the
// text of entry, and each of them, or a key of ends, ends editing and is
// given back to the screen, so that Enter confirms and Escape cancels a
// dialog in one press. A press outside the box keeps the edit and is left
// for the screen.
void EditTextBox(TextBoxRecord& box, std::string& text, const EditEnds& ends = {});

class TextField;
// Paints the box with the part of the field's text it shows, the selection
// in the theme's selection colours, and the cursor line at the caret when
// asked.
void DrawTextField(TextBoxRecord& box, const TextField& field, bool caret,
                   const ThemeColorSet& theme = ThemeColors);
// A left press at mouse in the field's box: the caret goes to the pointer
// and, while the button is held, the selection follows the pointer.
void FollowPress(TextBoxRecord& box, TextField& field, MouseState mouse);

// The dotted outline a control in focus wears, every second pixel of the
// rectangle's edges from its corner.
void DrawDottedBox(int x1, int y1, int x2, int y2, int colour);
