/*
 * Keeps a screen's controls in one list, draws them, tracks the focus and works out which keys
 * count as hot keys. AddBase gives the focus to the first control in the focus order; SetFocus and
 * StepFocus move it from there. Rule turns that focus and the screen's list box into a HotKeyRule,
 * which HotKeyLetterOf applies to a key. Records, lists, fields and texts are held by pointer, so
 * they must outlive the set.
 */
#include "Control.h"

#include <algorithm>

#include "Canvas.h"
#include "HiddenPointer.h"
#include "SettingsTable.h"
#include "Theme.h"

char ControlBase::HotKey() const {
  if (kind == ControlKind::Button) {
    const ButtonRecord& button = *static_cast<const ButtonRecord*>(record);
    // A button whose caption gives no letter falls through to its label, if it has one.
    if (const char letter = HotKeyLetter(button.caption.Trimmed(), button.hotKey)) return letter;
  }
  return label ? HotKeyLetter(label->text, label->hotKey) : '\0';
}

bool ControlBase::IsDefault() const {
  return role == ControlRole::Default || role == ControlRole::DefaultAndCancel;
}

bool ControlBase::IsCancel() const {
  return role == ControlRole::Cancel || role == ControlRole::DefaultAndCancel;
}

void DrawOutOfUse(const ControlBase& control) {
  if (control.kind == ControlKind::CheckBox) {
    CheckBoxRecord& box = *static_cast<CheckBoxRecord*>(control.record);
    DrawCheckBox(box);
    HiddenPointer hidden;
    FillBox(box.x + 2, box.y + 2, box.x + 12, box.y + 12, ThemeColors.ClrWindow);
  }
  if (control.label) DrawLabelText(*control.label, ThemeColors.Clr3DShadow);
}

namespace {

// The letter of Alt with a letter, as the BIOS gives it: character 0 and the
// letter key's scan code.
char AltLetter(const std::string& key) {
  if (key.size() != 2 || key[0] != 0) return 0;
  return AltLetterOf(static_cast<unsigned char>(key[1]));
}

}  // namespace

char HotKeyLetterOf(const std::string& key, const HotKeyRule& rule) {
  if (rule.alt) {
    if (const char letter = AltLetter(key)) return letter;
  }
  // An Alt key that gave no letter has two characters and ends here with 0.
  if (key.size() != 1) return 0;
  const unsigned char c = static_cast<unsigned char>(key[0]);
  // Backspace, Tab and Enter arrive as Ctrl+H, Ctrl+I and Ctrl+M do, and are
  // those keys.
  const bool ownKey = c == 8 || c == 9 || c == 13;
  // Ctrl+C arrives as character 3, and 'a' + 3 - 1 gives 'c'.
  if (rule.ctrl && c >= 1 && c <= 26 && !ownKey) return static_cast<char>('a' + c - 1);
  // Space (32) is left out, while digits and punctuation pass as they are.
  if (rule.plain && c > 32 && c != 127) return LowerChar(static_cast<char>(c));
  return 0;
}

ListBox* ControlSet::List() const {
  for (const ControlBase& control : items_) {
    if (control.list) return control.list;
  }
  return nullptr;
}

HotKeyRule ControlSet::Rule() const {
  HotKeyRule rule;
  rule.alt = SettingOn(Setting::TodaysHabits);
  if (focus_ && items_[*focus_].kind == ControlKind::Field) rule.plain = false;
  const ListBox* list = List();
  // Without a list that types ahead, Ctrl stays off and plain keeps the value set above.
  if (!list || !list->Cursor().rules.typeAhead) return rule;
  rule.ctrl = true;
  // A list that types ahead takes the letters while it is in focus, or always
  // on a screen without a focus order.
  rule.plain = rule.plain && focus_ && items_[*focus_].list != list;
  return rule;
}

EditEnds ControlSet::HotKeys() const {
  if (!SettingOn(Setting::TodaysHabits)) return {};
  // The function returned holds this set's address, so the set must outlive it and not move. Only
  // Alt counts, since plain letters belong to the text being edited.
  return [this](const std::string& key) {
    const char letter = HotKeyLetterOf(key, HotKeyRule{false, false, true});
    return letter != 0 && std::any_of(items_.begin(), items_.end(), [&](const ControlBase& c) {
             return c.enabled && c.HotKey() == letter;
           });
  };
}

void ControlSet::AddBase(ControlBase control) {
  // The size before the push is the index this control is about to get. A list compares it with
  // focus_ to learn whether it starts in focus.
  if (control.inFocusOrder && !focus_) focus_ = items_.size();
  if (control.list && control.inFocusOrder) control.list->SetFocused(focus_ == items_.size());
  items_.push_back(control);
}

void ControlSet::Draw() const {
  for (const ControlBase& control : items_) {
    if (!control.enabled) {
      DrawOutOfUse(control);
      // Skips the normal label, which would cover the shadow-coloured one.
      continue;
    }
    switch (control.kind) {
      case ControlKind::Button:
        DrawButton(*static_cast<ButtonRecord*>(control.record));
        break;
      case ControlKind::CheckBox:
        DrawCheckBox(*static_cast<CheckBoxRecord*>(control.record));
        break;
      case ControlKind::TextBox:
        DrawTextBox(*static_cast<TextBoxRecord*>(control.record),
                    control.text ? *control.text : std::string());
        break;
      case ControlKind::ListBox:
        control.list->Draw();
        break;
      case ControlKind::Field:
        DrawTextField(*static_cast<TextBoxRecord*>(control.record), *control.field, false);
        break;
      case ControlKind::Label:
      case ControlKind::Area:
        break;
    }
    if (control.label) DrawLabel(*control.label);
  }
  DrawFocusMark(true);
}

// Takes a mark away by redrawing what lies under it, so each branch draws the control first and
// adds the mark only when on is true.
void ControlSet::DrawFocusMark(bool on) const {
  if (!focus_) return;
  const ControlBase& control = items_[*focus_];
  const int ink = ThemeColors.ClrWindowText;
  if (control.kind == ControlKind::Button) {
    ButtonRecord& b = *static_cast<ButtonRecord*>(control.record);
    DrawButton(b);
    if (on) DrawDottedBox(b.x + 4, b.y + 4, b.x + b.width - 4, b.y + b.height - 4, ink);
  } else if (control.list) {
    control.list->SetFocused(on);
    control.list->DrawRows();
  } else if (control.field) {
    DrawTextField(*static_cast<TextBoxRecord*>(control.record), *control.field, on);
  } else if (const LabelRecord* label = control.label) {
    const int x1 = label->x - 2, y1 = label->y - 2;
    const int x2 = label->x + label->width + 2, y2 = label->y + label->height + 2;
    {
      HiddenPointer hidden;
      // Clears the label with a margin of 2, erasing an earlier dotted box; the label has to be
      // drawn again afterwards.
      FillBox(x1, y1, x2, y2, ThemeColors.ClrWindow);
    }
    DrawLabel(*label);
    if (on) DrawDottedBox(x1, y1, x2, y2, ink);
  }
}

void ControlSet::SetFocus(size_t index) {
  if (!focus_ || *focus_ == index || !items_[index].inFocusOrder) return;
  // The old mark must go while focus_ still names the old control.
  DrawFocusMark(false);
  focus_ = index;
  DrawFocusMark(true);
}

void ControlSet::StepFocus(bool backwards) {
  if (!focus_) return;
  const size_t n = items_.size();
  size_t next = *focus_;
  // Ends because the control in focus is itself in the focus order; when it is the only one,
  // SetFocus then does nothing. Adding n before taking 1 keeps the unsigned index from wrapping: 0
  // of 4 steps back to 3.
  do {
    next = backwards ? (next + n - 1) % n : (next + 1) % n;
  } while (!items_[next].inFocusOrder);
  SetFocus(next);
}
