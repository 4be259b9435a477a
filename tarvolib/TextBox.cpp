// The one-line text box: drawing, and editing.
//
// Classic editing works at the end of the text: while the edited text fits,
// typing and Backspace touch only the cursor line, the last character's cell
// and the text strokes; once it is wider than the box, every keystroke
// redraws the whole box, which shows the tail of the text. With today's
// habits the box edits at a caret (TextField) and is redrawn whole at every
// change.
#include <algorithm>
#include <cstddef>

#include "Canvas.h"
#include "HiddenPointer.h"
#include "Input.h"
#include "SettingsTable.h"
#include "Text.h"
#include "TextBoxText.h"
#include "TextField.h"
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

// The empty sunken box; a height of 0 becomes 19 in the record.
void DrawWell(TextBoxRecord& box, const ThemeColorSet& c) {
  if (box.height == 0) box.height = 19;
  const int x = box.x, y = box.y;
  const int x2 = x + box.width, y2 = y + box.height;
  HiddenPointer hidden;
  FillBox(x + 2, y + 2, x2 - 2, y2 - 2, c.ClrTextbox);
  DrawBevel(x, y, x2, y2, Bevel::Sunken, c);
}

void EditAtCaret(TextBoxRecord& box, std::string& text, const EditEnds& ends);

}  // namespace

void DrawTextBox(TextBoxRecord& box, const std::string& text, bool cursor, const ThemeColorSet& c) {
  const int x = box.x, y = box.y;
  DrawWell(box, c);
  const std::string shown = ShownText(text, box.width);
  if (!shown.empty()) {
    HiddenPointer hidden;
    DrawText(shown, x + 5, y + 5, c.ClrTextboxText, Font::Heading);
  }
  if (cursor) DrawCursor(box, TextWidth(shown, Font::Heading), c.ClrTextboxText);
}

void EditTextBox(TextBoxRecord& box, std::string& text, const EditEnds& ends) {
  if (SettingOn(Setting::TodaysHabits)) return EditAtCaret(box, text, ends);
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

void DrawTextField(TextBoxRecord& box, const TextField& field, bool caret, const ThemeColorSet& c) {
  DrawWell(box, c);
  const std::string& text = field.Text();
  const size_t first = field.First(), end = field.ShownEnd();
  const size_t selStart = std::clamp(field.SelectionStart(), first, end);
  const size_t selEnd = std::clamp(field.SelectionEnd(), first, end);
  const int textX = box.x + 5, textY = box.y + 5;
  // Where the part of the shown text from position at starts: its glyphs
  // begin where a caret before them stands.
  const auto startOf = [&](size_t at) { return at == first ? textX : field.ColumnOf(at); };
  HiddenPointer hidden;
  if (selStart < selEnd) {
    FillBox(startOf(selStart) - 1, box.y + 4, startOf(selEnd) - 2, box.y + 15, c.ClrSelect);
  }
  const struct {
    size_t from, to;
    int colour;
  } parts[] = {{first, selStart, c.ClrTextboxText},
               {selStart, selEnd, c.ClrSelectText},
               {selEnd, end, c.ClrTextboxText}};
  for (const auto& part : parts) {
    if (part.from < part.to) {
      DrawText(text.substr(part.from, part.to - part.from), startOf(part.from), textY, part.colour,
               Font::Heading);
    }
  }
  if (caret) {
    const int cx = field.CaretColumn();
    DrawLine(cx, box.y + 4, cx, box.y + 15, c.ClrTextboxText);
  }
}

void FollowPress(TextBoxRecord& box, TextField& field, MouseState mouse) {
  field.PlaceCaret(field.PositionAt(mouse.x), false);
  DrawTextField(box, field, true);
  for (int lastX = mouse.x; mouse.left; mouse = ReadMouse()) {
    if (mouse.x == lastX) continue;
    lastX = mouse.x;
    field.PlaceCaret(field.PositionAt(mouse.x), true);
    DrawTextField(box, field, true);
  }
}

namespace {

// Editing with today's habits: the field opens with its text selected, or
// with the caret where a press in the box holds the button. Enter, Escape,
// Tab, Shift+Tab and the keys that ends accepts end editing and are given
// back to the screen (Escape restoring the text of entry); a press outside
// the box ends it and is left for the screen, as in classic editing.
void EditAtCaret(TextBoxRecord& box, std::string& text, const EditEnds& ends) {
  TextField field(box, text);
  if (const MouseState mouse = ReadMouse(); mouse.left && mouse.Inside(box)) {
    FollowPress(box, field, mouse);
  } else {
    field.SelectAll();
    DrawTextField(box, field, true);
  }
  for (;;) {
    const std::string key = PollKey();
    const bool shift = ShiftHeld();
    if (const MouseState mouse = ReadMouse(); mouse.AnyButton()) {
      if (!mouse.Inside(box)) {
        text = field.Text();
        DrawTextBox(box, text);
        GiveBackKey(key);
        return;
      }
      if (mouse.LeftAlone()) FollowPress(box, field, mouse);
    }
    if (key.empty()) continue;
    const bool leaves = key == Keys::Enter || key == Keys::Escape || key == Keys::Tab ||
                        key == Keys::ShiftTab || (ends && ends(key));
    if (leaves) {
      if (key != Keys::Escape) text = field.Text();
      DrawTextBox(box, text);
      GiveBackKey(key);
      return;
    }
    if (field.Key(key, shift) != TextField::Edit::None) DrawTextField(box, field, true);
  }
}

}  // namespace
