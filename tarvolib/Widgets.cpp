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
  // Dividing by 2.0 keeps the half for the rounding: between 10 and 110, size 25 gives 47.5 and
  // size 23 gives 48.5, and both start at 48. A size larger than the extent starts before low.
  return static_cast<int>(RoundHalfEven((high - low - size) / 2.0 + low));
}

// Whether the left button alone went down inside rect and, once no button is
// held, the pointer is still inside.
bool ClickedInside(const RectRecord& rect) {
  if (const MouseState mouse = ReadMouse(); !mouse.LeftAlone() || !mouse.Inside(rect)) {
    return false;
  }
  // Waiting for the release here keeps one held press from counting again at the caller's next
  // call.
  return WaitNoButton().Inside(rect);
}

}  // namespace

void SetRect(RectRecord& rect, int x, int y, int width, int height) {
  // -1 means "leave as it is", so a caller can change y alone; it also means that -1 itself cannot
  // be set as a value.
  if (x != -1) rect.x = x;
  if (y != -1) rect.y = y;
  if (width != -1) rect.width = width;
  if (height != -1) rect.height = height;
}

MarkedText ParseMarked(const std::string& marked) {
  MarkedText parsed;
  for (size_t i = 0; i < marked.size(); ++i) {
    // An '&' at the very end has nothing to mark and stays in the text. "&&" gives one plain '&',
    // and after the first hot key later marks are dropped without effect.
    if (marked[i] == '&' && i + 1 < marked.size()) {
      ++i;
      if (marked[i] != '&' && parsed.hotKey == 0) {
        // Taken before the character is added, hence the + 1: positions count from 1 and 0 means
        // no hot key. "Save && E&xit" becomes "Save & Exit" with hotKey 9.
        parsed.hotKey = static_cast<int>(parsed.text.size()) + 1;
      }
    }
    parsed.text += marked[i];
  }
  return parsed;
}

char HotKeyLetter(const std::string& text, int hotKey) {
  // A position outside the text gives the character 0, so callers must take 0 as "no hot key".
  if (hotKey <= 0 || static_cast<size_t>(hotKey) > text.size()) return 0;
  return LowerChar(text[static_cast<size_t>(hotKey) - 1]);
}

void SetButton(ButtonRecord& button, int x, int y, int width, int height,
               const std::string& markedCaption) {
  SetRect(button, x, y, width, height);
  SetCaption(button, markedCaption);
}

void SetCaption(ButtonRecord& button, const std::string& markedCaption) {
  const MarkedText caption = ParseMarked(markedCaption);
  button.caption.Set(caption.text);
  button.hotKey = caption.hotKey;
}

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
  // The shadow lies outside the record's rectangle: a window at x 10 with width 100 has its edge
  // in column 110 and its shadow in column 111. Code that restores what was under a window must
  // include that column and row.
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
  // These light lines run just outside the dark outline, below and to the right, which makes the
  // bar look sunken.
  DrawLine(x + 4, y + 23, x2 - 4, y + 23, FixedColors::EdgeLight);
  DrawLine(x2 - 3, y + 4, x2 - 3, y + 22, FixedColors::EdgeLight);
  // Caption
  const std::string caption = window.caption.Trimmed();
  if (!caption.empty()) {
    DrawText(caption, Centred(x, x2, TextWidth(caption, Font::Heading)), y + 9, c.ClrTitlebarText,
             Font::Heading);
  }
}

void DrawBevel(int x1, int y1, int x2, int y2, Bevel style, const ThemeColorSet& c) {
  const bool raised = style == Bevel::Raised;
  // The four colours of a sunken bevel are those of a raised one in reverse order, so switching
  // the style turns the light round without moving a line.
  const int outerTopLeft = raised ? FixedColors::EdgeLight : FixedColors::EdgeDark;
  const int innerTopLeft = raised ? c.Clr3DLight : c.Clr3DShadow;
  const int innerBottomRight = raised ? c.Clr3DShadow : c.Clr3DLight;
  const int outerBottomRight = raised ? FixedColors::EdgeDark : FixedColors::EdgeLight;
  HiddenPointer hidden;
  // Outside in on the top and left, inside out on the bottom and right
  DrawLine(x1, y1, x1, y2, outerTopLeft);
  // Each line starts or stops short of those that meet it, so no pixel is set twice and the top
  // right and bottom left corners take the top-left colour. The bevel is two pixels deep, which is
  // why callers fill from x + 2 to x2 - 2.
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
  // Drawn second, so colour2 wins where the two outlines cross. At x 10 with width 20, colour2
  // spans columns 10 to 29 and colour1 columns 11 to 30.
  DrawBox(rect.x, rect.y, rect.x + rect.width - 1, rect.y + rect.height - 1, colour2);
}

void DrawButton(ButtonRecord& button, bool pressed, const ThemeColorSet& c) {
  // The default size is written into the record, so that later tests of the pointer against the
  // button use the size that was drawn. A button left at size 0 must therefore be drawn before
  // ButtonClicked is asked.
  if (button.width == 0) button.width = 92;
  if (button.height == 0) button.height = 22;
  const int x = button.x, y = button.y;
  const int x2 = x + button.width, y2 = y + button.height;
  // DrawBevel makes a HiddenPointer of its own while this one still lives, so the two have to
  // nest.
  HiddenPointer hidden;
  if (!button.noFace) FillBox(x + 2, y + 2, x2 - 2, y2 - 2, c.ClrButton);
  DrawBevel(x, y, x2, y2, pressed ? Bevel::Sunken : Bevel::Raised, c);
  // Caption, one pixel down and right while held down
  const std::string caption = button.caption.Trimmed();
  if (caption.empty()) return;
  int tx = Centred(x, x2, TextWidth(caption, Font::Heading));
  // With height 22 the exact row is y + 6.5, so rounding to even makes it depend on y: 16 for y
  // 10, but 18 for y 11.
  int ty = Centred(y, y2, 9);
  if (pressed) {
    ++tx;
    ++ty;
  }
  DrawText(caption, tx, ty, c.ClrWindowText, Font::Heading);
  // Hot-key mark under the character at position hotKey
  const int k = button.hotKey;
  if (k > 0 && static_cast<size_t>(k) <= caption.size()) {
    // Measured from the moved tx, so the mark follows the caption when pressed. With glyphs 8
    // wide, k = 2 gives tx + 5 to tx + 14, as TextWidth takes 2 off each sum.
    const int from = tx + TextWidth(caption.substr(0, k - 1), Font::Heading) - 1;
    const int to = tx + TextWidth(caption.substr(0, k), Font::Heading);
    DrawLine(from, ty + 11, to, ty + 11, c.ClrWindowText);
  }
}

bool ButtonClicked(ButtonRecord& button) {
  MouseState mouse = ReadMouse();
  if (!mouse.LeftAlone() || !mouse.Inside(button)) return false;
  DrawButton(button, true);
  bool drawnPressed = true;
  for (mouse = ReadMouse(); mouse.AnyButton(); mouse = ReadMouse()) {
    const bool inside = mouse.Inside(button);
    // Redraws only when the pointer crosses the edge, not at every reading of the mouse.
    if (inside != drawnPressed) {
      DrawButton(button, inside);
      drawnPressed = inside;
    }
  }
  if (drawnPressed) DrawButton(button);
  // The reading that ended the loop was not compared with drawnPressed, so the pointer's place is
  // read afresh to decide whether this was a click.
  return ReadMouse().Inside(button);
}

int DrawListRow(const RectRecord& row, bool selected, const ThemeColorSet& c) {
  HiddenPointer hidden;
  FillBox(row.x, row.y, row.x + row.width, row.y + row.height,
          selected ? c.ClrSelect : c.ClrTextbox);
  // The caller draws the row's text itself and needs the colour that goes with the fill.
  return selected ? c.ClrSelectText : c.ClrTextboxText;
}

void DrawCheckBox(CheckBoxRecord& box, const ThemeColorSet& c) {
  // The drawing below uses fixed offsets, so another width or height does not change the picture.
  if (box.width == 0) box.width = 14;
  if (box.height == 0) box.height = 14;
  const int x = box.x, y = box.y;
  HiddenPointer hidden;
  // Well
  FillBox(x + 2, y + 2, x + 13, y + 13, c.ClrTextbox);
  DrawBevel(x, y, x + 15, y + 15, Bevel::Sunken, c);
  // Check mark: a short stroke down to the right, a longer one up to the right
  if (box.checked) {
    // Each stroke is a row of upright lines three pixels tall: columns x + 4 to x + 6 step down,
    // then x + 7 to x + 10 step up.
    for (int i = 0; i < 3; ++i) {
      DrawLine(x + 4 + i, y + 7 + i, x + 4 + i, y + 9 + i, c.ClrTextboxText);
    }
    for (int i = 0; i < 4; ++i) {
      DrawLine(x + 7 + i, y + 8 - i, x + 7 + i, y + 10 - i, c.ClrTextboxText);
    }
  }
}

bool CheckBoxClicked(CheckBoxRecord& box) {
  if (!ClickedInside(box)) return false;
  box.checked = !box.checked;
  DrawCheckBox(box);
  return true;
}

bool RectClicked(const RectRecord& rect) {
  return ClickedInside(rect);
}

void SetLabel(LabelRecord& label, int x, int y, const std::string& markedCaption, Font font) {
  const MarkedText caption = ParseMarked(markedCaption);
  label.text = caption.text;
  label.hotKey = caption.hotKey;
  label.font = font;
  // A mark left from an earlier caption would otherwise win over the new hotKey in LabelMark.
  label.mark.reset();
  // x or y of -1 keeps the label where it is. In the System font TextWidth gives 0, so such a
  // label gets width 0.
  SetRect(label, x, y, TextWidth(label.text, font), 12);
}

std::optional<LabelRecord::MarkLine> LabelMark(const LabelRecord& label) {
  if (label.mark) return label.mark;
  const int k = label.hotKey;
  if (k <= 0 || static_cast<size_t>(k) > label.text.size()) return std::nullopt;
  const std::string letter = label.text.substr(static_cast<size_t>(k) - 1, 1);
  // Both widths lack the same 2 pixels, so the difference is the exact start of the letter: with
  // glyphs 8 wide and k = 2, 14 - 6 = 8, and the mark runs from 7 to 14. DrawButton works its mark
  // out differently and starts it at 5 for the same text.
  const int start = TextWidth(label.text.substr(0, static_cast<size_t>(k)), label.font) -
                    TextWidth(letter, label.font);
  return LabelRecord::MarkLine{start - 1, start + TextWidth(letter, label.font), 11};
}

void DrawLabelText(const LabelRecord& label, int colour) {
  DrawText(label.text, label.x, label.y, colour, label.font);
}

void DrawLabelMark(const LabelRecord& label, int colour) {
  const std::optional<LabelRecord::MarkLine> mark = LabelMark(label);
  if (!mark) return;
  HiddenPointer hidden;
  // The mark is held relative to the label, so it moves along when x or y changes.
  const int y = label.y + mark->dy;
  DrawLine(label.x + mark->x1, y, label.x + mark->x2, y, colour);
}

void DrawLabel(const LabelRecord& label, const ThemeColorSet& c) {
  DrawLabelText(label, c.ClrWindowText);
  DrawLabelMark(label, c.ClrWindowText);
}

void DrawDottedBox(int x1, int y1, int x2, int y2, int colour) {
  HiddenPointer hidden;
  // Opposite sides share their dots. From x1 10 to x2 15 this sets 10, 12 and 14; the corner at 15
  // comes from the loop over y.
  for (int x = x1; x <= x2; x += 2) {
    SetPixel(x, y1, colour);
    SetPixel(x, y2, colour);
  }
  for (int y = y1; y <= y2; y += 2) {
    SetPixel(x1, y, colour);
    SetPixel(x2, y, colour);
  }
}
