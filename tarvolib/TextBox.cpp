// The one-line text box: drawing, and editing at the end of the text.
//
// While the edited text fits, typing and Backspace touch only the cursor line,
// the last character's cell and the text strokes; once it is wider than the
// box, every keystroke redraws the whole box, which shows the tail of the text.
#include <cstddef>

#include "Canvas.h"
#include "HiddenPointer.h"
#include "Input.h"
#include "Text.h"
#include "TextBoxText.h"
#include "Theme.h"
#include "Widgets.h"

namespace {

constexpr size_t DefaultMaxLength = 256;

// The cursor line after a text of width textWidth, in colour.
void DrawCursor(const TextBoxRecord& box, int textWidth, int colour) {
  HiddenPointer hidden;
  const int cx = box.x + 7 + textWidth;
  DrawLine(cx, box.y + 4, cx, box.y + 15, colour);
}

}  // namespace

void DrawTextBox(TextBoxRecord& box, const std::string& text, bool cursor, const ThemeColorSet& c) {
  if (box.height == 0) box.height = 19;
  const int x = box.x, y = box.y;
  const int x2 = x + box.width, y2 = y + box.height;
  {
    HiddenPointer hidden;
    // Well
    FillBox(x + 2, y + 2, x2 - 2, y2 - 2, c.ClrTextbox);
    DrawBevel(x, y, x2, y2, Bevel::Sunken, c);
  }
  const std::string shown = ShownText(text, box.width);
  if (!shown.empty()) {
    HiddenPointer hidden;
    DrawText(shown, x + 5, y + 5, c.ClrTextboxText, Font::Heading);
  }
  if (cursor) DrawCursor(box, TextWidth(shown, Font::Heading), c.ClrTextboxText);
}

void EditTextBox(TextBoxRecord& box, std::string& text) {
  const ThemeColorSet& c = ThemeColors;
  const int textX = box.x + 5, textY = box.y + 5;
  const size_t maxLength =
      box.maxLength == 0 ? DefaultMaxLength : static_cast<size_t>(box.maxLength);
  const std::string entryText = text;
  std::string edit = text;

  DiscardKeys();
  if (TextFits(edit, box.width)) {
    DrawCursor(box, TextWidth(edit, Font::Heading), c.ClrTextboxText);
  } else {
    DrawTextBox(box, edit, true);
  }

  for (;;) {
    std::string key = PollKey();
    // A press elsewhere ends editing as Enter; the press is left for the caller.
    if (const MouseState mouse = ReadMouse(); mouse.AnyButton() && !mouse.Inside(box)) {
      key = Keys::Enter;
    }
    if (key.size() != 1) continue;
    const unsigned char code = static_cast<unsigned char>(key[0]);

    if (code == 8) {
      if (edit.empty()) continue;
      if (TextFits(edit, box.width)) {
        const int w = TextWidth(edit, Font::Heading);
        const int lastWidth = TextWidth(edit.substr(edit.size() - 1), Font::Heading);
        {
          HiddenPointer hidden;
          FillBox(textX + w + 2, textY - 2, textX + w - lastWidth, textY + 12, c.ClrTextbox);
        }
        edit.pop_back();
        DrawCursor(box, TextWidth(edit, Font::Heading), c.ClrTextboxText);
      } else {
        edit.pop_back();
        DrawTextBox(box, edit, true);
      }
    } else if (code == 13) {
      text = edit;
      DrawCursor(box, TextWidth(ShownText(edit, box.width), Font::Heading), c.ClrTextbox);
      return;
    } else if (code == 27) {
      text = entryText;
      DrawTextBox(box, entryText);
      return;
    } else if ((code >= 32 && code <= 126) || code >= 128) {
      // A text that already holds maxLength characters (or more, when it was
      // given that long) takes no more.
      if (edit.size() >= maxLength) continue;
      if (TextFits(edit + key, box.width)) {
        DrawCursor(box, TextWidth(edit, Font::Heading), c.ClrTextbox);
        edit += key;
        {
          HiddenPointer hidden;
          DrawText(edit, textX, textY, c.ClrTextboxText, Font::Heading);
        }
        DrawCursor(box, TextWidth(edit, Font::Heading), c.ClrTextboxText);
      } else {
        edit += key;
        DrawTextBox(box, edit, true);
      }
    }
  }
}
