// The geometry and the faces of the message box and the input box, apart from
// their modal loops, so that layouts can be checked and faces drawn on their
// own (the widget gallery does).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Control.h"
#include "Dialogs.h"
#include "Images.h"
#include "Widgets.h"

// The lines of a message: one carriage return at the very end is dropped, the
// rest cut at every carriage return. Always at least one (possibly empty) line.
std::vector<std::string> SplitMessageLines(const std::string& message);

// Where a line of text is drawn: its top-left corner.
struct TextPlace {
  int x = 0;
  int y = 0;
};

struct MessageBoxLayout {
  MessageKind kind = MessageKind::Information;
  std::vector<std::string> lines;
  WindowRecord window;  // captioned with the kind's title
  ImageRecord icon;     // the kind's icon
  ButtonRecord first;   // "OK", or "Yes" for a question
  ButtonRecord second;  // "No", used only by a question
  TextPlace heading;
  std::vector<TextPlace> linePlaces;
};
// The centred box for message (lines as SplitMessageLines) of a kind; a value
// outside the four is laid out as Information.
// Width: the widest font-2 line + 68, at least 194 for a question and 102
// otherwise; height 15 per line + 92.
MessageBoxLayout LayoutMessageBox(const std::string& message, MessageKind kind);
// Draws the window, the icon, the button(s) raised, the heading and the lines.
void DrawMessageBoxFace(MessageBoxLayout& layout, const std::string& heading);

struct InputBoxLayout {
  std::vector<std::string> lines;
  bool hasIcon = false;
  WindowRecord window;  // "Input required"
  ImageRecord icon;     // drawn only when hasIcon
  TextBoxRecord textBox;
  ButtonRecord ok;
  ButtonRecord cancel;
  bool hasBrowse = false;
  ButtonRecord browse;  // "Browse" at the left of the buttons' row, when hasBrowse
  TextPlace heading;
  std::vector<TextPlace> linePlaces;
  LabelRecord label;  // "Input:", naming the text box
};
// The centred box for message and icon ("" for none; at most 8 characters
// used). Width: the widest font-2 line + 76, at least 194 (284 with a
// "Browse" button, which then has room left of OK); height 15 per line + 134.
// With an icon the heading and the first two lines move right of it.
InputBoxLayout LayoutInputBox(const std::string& message, const std::string& icon,
                              bool withBrowse = false);
// Draws the window, OK and Cancel (and Browse) raised, the text box with text and no cursor,
// the icon, the heading, the lines, and the label with its hot-key mark.
void DrawInputBoxFace(InputBoxLayout& layout, const std::string& heading, const std::string& text);

// What the input box's controls do: OK (and Enter) confirms, Cancel (and
// Escape) cancels, a click in the text box or the label's "n" edits it, and
// Browse runs the screen's browser.
enum class InputBoxAction { Confirm, Cancel, Edit, Browse };
ControlList<InputBoxAction> InputBoxControls(InputBoxLayout& layout, const std::string& text);
