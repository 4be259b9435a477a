// Windows, frames, push buttons, check boxes and the click rules.
#include "Widgets.h"

#include "Canvas.h"
#include "HiddenPointer.h"
#include "Input.h"
#include "Settings.h"
#include "Text.h"
#include "Theme.h"

namespace {

// Start of an extent of the given size centred between low and high,
// rounded half to even as a whole.
int Centred(int low, int high, int size) {
  // Low 10, high 101 and size 40 give 35.5, so 36; the same extent one pixel further on gives
  // 36.5, also 36. A size larger than the extent starts before low.
  return static_cast<int>(RoundHalfEven((high - low - size) / 2.0 + low));
}

// Waits until no mouse button is held; then whether the pointer is inside rect.
bool ReleasedInside(const RectRecord& rect) {
  // The wait comes first, so the position tested is the one after the release.
  WaitNoButton();
  return MouseInRect(rect);
}

}  // namespace

// A value of -1 leaves that field as it is, so a caller can move a rectangle without resizing it;
// -1 itself can't be stored this way.
void SetRect(RectRecord& rect, int x, int y, int width, int height) {
  if (x != -1) rect.x = static_cast<int16_t>(x);
  if (y != -1) rect.y = static_cast<int16_t>(y);
  if (width != -1) rect.width = static_cast<int16_t>(width);
  if (height != -1) rect.height = static_cast<int16_t>(height);
}

// The -1 rule of SetRect holds for the position and size only; the caption and hot key are
// replaced on every call.
void SetButton(ButtonRecord& button, int x, int y, int width, int height,
               const std::string& caption, int hotKey) {
  SetRect(button, x, y, width, height);
  button.caption.Set(caption);
  button.hotKey = static_cast<int16_t>(hotKey);
}

// The right and bottom edges lie at x + width and y + height, and the shadow one pixel beyond: a
// window at x 10 with width 100 has its edge at 110 and its shadow at 111. Whoever restores the
// background must include the shadow.
void DrawWindow(WindowRecord& window, const ThemeColorSet& c) {
  const int x = window.x, y = window.y;
  const int x2 = x + window.width, y2 = y + window.height;
  HiddenPointer hidden;
  // Face
  FillBox(x + 2, y + 2, x2 - 1, y2 - 1, c.ClrWindow);
  // Inner light edge
  DrawLine(x + 1, y + 1, x + 1, y2 - 1, FixedColors::EdgeLight);
  DrawLine(x + 2, y + 1, x2 - 1, y + 1, FixedColors::EdgeLight);
  // Drop shadow, one pixel outside
  DrawLine(x2 + 1, y + 2, x2 + 1, y2 + 1, FixedColors::EdgeDark);
  DrawLine(x + 1, y2 + 1, x2, y2 + 1, FixedColors::EdgeDark);
  // Outer light edge
  DrawLine(x, y, x2, y, c.Clr3DLight);
  DrawLine(x, y, x, y2, c.Clr3DLight);
  // Outer shadow edge
  DrawLine(x + 1, y2, x2, y2, c.Clr3DShadow);
  DrawLine(x2, y + 1, x2, y2 - 1, c.Clr3DShadow);
  // Sunken title bar
  DrawBox(x + 4, y + 4, x2 - 4, y + 22, c.Clr3DShadow);
  FillBox(x + 5, y + 5, x2 - 5, y + 21, c.ClrTitlebar);
  DrawLine(x + 4, y + 23, x2 - 4, y + 23, FixedColors::EdgeLight);
  DrawLine(x2 - 3, y + 4, x2 - 3, y + 22, FixedColors::EdgeLight);
  // Caption
  const std::string caption = window.caption.Trimmed();
  if (!caption.empty()) {
    // The caption is centred but not shortened, so one wider than the window starts left of it.
    DrawText(caption, Centred(x, x2, TextWidth(caption, Font::Heading)), y + 9, c.ClrTitlebarText,
             Font::Heading);
  }
}

// Sunken uses the same eight lines as Raised with light and dark exchanged. The lines don't
// overlap, and the top-left colour takes the top-right and bottom-left corners. The area from two
// pixels inside the edges is left alone, so callers fill it themselves.
void DrawBevel(int x1, int y1, int x2, int y2, Bevel style, const ThemeColorSet& c) {
  const bool raised = style == Bevel::Raised;
  const int outerTopLeft = raised ? FixedColors::EdgeLight : FixedColors::EdgeDark;
  const int innerTopLeft = raised ? c.Clr3DLight : c.Clr3DShadow;
  const int innerBottomRight = raised ? c.Clr3DShadow : c.Clr3DLight;
  const int outerBottomRight = raised ? FixedColors::EdgeDark : FixedColors::EdgeLight;
  HiddenPointer hidden;
  // Outside in on the top and left, inside out on the bottom and right
  DrawLine(x1, y1, x1, y2, outerTopLeft);
  DrawLine(x1 + 1, y1, x2, y1, outerTopLeft);
  DrawLine(x1 + 1, y1 + 1, x1 + 1, y2 - 1, innerTopLeft);
  DrawLine(x1 + 2, y1 + 1, x2 - 1, y1 + 1, innerTopLeft);
  DrawLine(x1 + 2, y2 - 1, x2 - 1, y2 - 1, innerBottomRight);
  DrawLine(x2 - 1, y1 + 2, x2 - 1, y2 - 2, innerBottomRight);
  DrawLine(x1 + 1, y2, x2, y2, outerBottomRight);
  DrawLine(x2, y1 + 1, x2, y2 - 1, outerBottomRight);
}

void DrawFrame(const RectRecord& rect, int colour1, int colour2) {
  HiddenPointer hidden;
  DrawBox(rect.x + 1, rect.y + 1, rect.x + rect.width, rect.y + rect.height, colour1);
  // The second box is one pixel up and left of the first and is drawn last, so colour2 wins where
  // the two cross.
  DrawBox(rect.x, rect.y, rect.x + rect.width - 1, rect.y + rect.height - 1, colour2);
}

// Default sizes are stored in the record, not just used for drawing, so later hit tests see them.
// A button with zero sizes should therefore be drawn before it is tested for clicks.
void DrawButton(ButtonRecord& button, int16_t down, const ThemeColorSet& c) {
  if (button.width == 0) button.width = 92;
  if (button.height == 0) button.height = 22;
  const int x = button.x, y = button.y;
  const int x2 = x + button.width, y2 = y + button.height;
  HiddenPointer hidden;
  if (button.noFace == 0) FillBox(x + 2, y + 2, x2 - 2, y2 - 2, c.ClrButton);
  DrawBevel(x, y, x2, y2, down != 0 ? Bevel::Sunken : Bevel::Raised, c);
  // Caption, one pixel down and right while held down
  const std::string caption = button.caption.Trimmed();
  if (caption.empty()) return;
  int tx = Centred(x, x2, TextWidth(caption, Font::Heading));
  // The caption counts as 9 pixels high: with y 100 and height 22 the start is 106.5, rounded to
  // 106.
  int ty = Centred(y, y2, 9);
  // Only -1 shifts the caption; another nonzero value gives the sunken bevel with the caption in
  // place.
  if (down == -1) {
    ++tx;
    ++ty;
  }
  DrawText(caption, tx, ty, c.ClrWindowText, Font::Heading);
  // Hot-key mark under the character at position hotKey
  const int k = button.hotKey;
  // The position counts from 1 within the trimmed caption; 0, a negative value or one past the end
  // draws no mark. With glyphs 8 wide, position 2 is marked from tx + 5 to tx + 14, as TextWidth
  // takes 2 off each sum.
  if (k > 0 && static_cast<size_t>(k) <= caption.size()) {
    const int from = tx + TextWidth(caption.substr(0, k - 1), Font::Heading) - 1;
    const int to = tx + TextWidth(caption.substr(0, k), Font::Heading);
    DrawLine(from, ty + 11, to, ty + 11, c.ClrWindowText);
  }
}

// Blocks from the press until no button is held, following the pointer in and out, and leaves the
// button drawn raised whatever the result.
bool ButtonClicked(ButtonRecord& button) {
  if (MouseButtons() != -1 || !MouseInRect(button)) return false;
  DrawButton(button, -1);
  bool drawnPressed = true;
  while (MouseButtons() != 0) {
    const bool inside = MouseInRect(button);
    // Drawing only when the pointer crosses the edge keeps the button from being repainted on
    // every pass of the loop.
    if (inside && !drawnPressed) {
      DrawButton(button, -1);
      drawnPressed = true;
    } else if (!inside && drawnPressed) {
      DrawButton(button, 0);
      drawnPressed = false;
    }
  }
  if (drawnPressed) DrawButton(button, 0);
  // The position is read again after the release, so dragging off the button cancels the click.
  return MouseInRect(button);
}

// Paints only the row's background and returns the matching text colour, with which the caller
// then draws the text.
int DrawListRow(const RectRecord& row, bool selected, const ThemeColorSet& c) {
  HiddenPointer hidden;
  FillBox(row.x, row.y, row.x + row.width, row.y + row.height,
          selected ? c.ClrSelect : c.ClrTextbox);
  return selected ? c.ClrSelectText : c.ClrTextboxText;
}

// The drawing has a fixed size, reaching 15 pixels past x and y; the width and height in the
// record don't change it.
void DrawCheckBox(CheckBoxRecord& box, const ThemeColorSet& c) {
  if (box.width == 0) box.width = 14;
  if (box.height == 0) box.height = 14;
  const int x = box.x, y = box.y;
  HiddenPointer hidden;
  // Well
  FillBox(x + 2, y + 2, x + 13, y + 13, c.ClrTextbox);
  DrawBevel(x, y, x + 15, y + 15, Bevel::Sunken, c);
  // Check mark: a short stroke down to the right, a longer one up to the right
  if (box.checked == -1) {
    // Three columns step down from y + 7 to y + 9, then four step up from y + 8 to y + 5, each
    // column running two pixels further down.
    for (int i = 0; i < 3; ++i) {
      DrawLine(x + 4 + i, y + 7 + i, x + 4 + i, y + 9 + i, c.ClrTextboxText);
    }
    for (int i = 0; i < 4; ++i) {
      DrawLine(x + 7 + i, y + 8 - i, x + 7 + i, y + 10 - i, c.ClrTextboxText);
    }
  }
}

void CheckBoxClicked(CheckBoxRecord& box) {
  if (MouseButtons() != -1 || !MouseInRect(box)) return;
  if (!ReleasedInside(box)) return;
  // The complement swaps 0 and -1, the value DrawCheckBox shows as checked. A record set to 1
  // would become -2 and still show no mark.
  box.checked = static_cast<int16_t>(~box.checked);
  DrawCheckBox(box);
}

// A press outside returns at once, so a caller can try several rectangles in turn; one inside
// waits for the release, which must also be inside to count.
bool RectClicked(const RectRecord& rect) {
  if (MouseButtons() != -1 || !MouseInRect(rect)) return false;
  return ReleasedInside(rect);
}
