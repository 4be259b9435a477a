// The built-in text viewer: a full-screen, read-only view of a text file in
// the system font, 27 lines at a time, moved by line, page, start and end with
// the keys, the buttons or the mouse wheel; another file opens through the
// input box. The loaded text lives in a module-level line store (TextStore.h)
// that is given back when the viewer closes. The first page shows as soon as
// its bytes are read; the rest of the file is indexed between polls, and a key
// that needs more of it waits with the loading plaque (Escape and C close at
// once even then).
#pragma once

#include <cstdint>
#include <string>

#include "Widgets.h"

// Shows a text file (fileName may be empty: the viewer asks for one) over the
// desktop, until closed; the caller gives the desktop back (RunAccessory).
// Returns at once after a message when the named file does not exist.
void RunTextViewer(const std::string& fileName);

// The rows of text a page shows.
constexpr int TextRows = 27;

// The viewer's screen, in absolute coordinates.
struct TextViewLayout {
  WindowRecord window;
  ButtonRecord open;
  ButtonRecord pageUp;
  ButtonRecord pageDown;
  ButtonRecord close;
  TextBoxRecord textArea;
  ButtonRecord plaque;  // "Loading file...", shown while a file is read
};
TextViewLayout LayoutTextViewer();
// Text row 0..26: the rectangle it fills (its outline is the row's last
// pixels) and the top-left corner of its text.
RectRecord TextRowRect(int row);
int TextRowX();
int TextRowY(int row);

// The line store: the display lines of the loaded file, then an empty line and
// "* end of file *", indexed from 1. TextLineCount is the highest index; 1
// when nothing is loaded; while the file is still being indexed, the number
// of lines known so far (the last two lines come once the end is reached).
// TextLine gives the line in glyph codes (32..126 and the placeholder NoGlyph
// of CharMap.h); "" outside 1..TextLineCount.
int64_t TextLineCount();
std::string TextLine(int64_t index);

// Loads a whole file into the line store, showing the loading plaque and its
// progress: true when it was loaded. A missing or empty file, a
// file too large for memory and a failure of reading are reported in a
// message box; the text loaded before stays in the store then. The file is
// not copied: it stays open and its lines are read from it when drawn.
bool LoadTextFile(const std::string& path);
// The same as far as the first page: the rest of the file is indexed by
// IndexTextFile, a piece at a time.
bool OpenTextFile(const std::string& path);
// Indexes more of the loaded file, as much as one pass between two polls
// does (a few milliseconds); false once all of it is indexed.
bool IndexTextFile();
// Draws rows 0 to 26 with the lines top to top + 26; rows without a line are
// left as they are.
void DrawTextPage(int64_t top);
// Moves the page shown from line top to line newTop. Less than a page away it
// copies the rows still shown (against the direction of the move, so that no
// row is overwritten before it is copied) and draws only the rows that come
// in, one line at a time; otherwise it draws the page afresh.
void ScrollTextPage(int64_t top, int64_t newTop);
// Empties the line store and gives its memory back.
void ReleaseTextLines();
