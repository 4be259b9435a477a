#include "Modal.h"

#include <utility>

#include "ListBox.h"
#include "SettingsTable.h"
#include "TextField.h"

namespace {

// Whether the left-button press of mouse clicks control: a button is tracked
// with its pressed look, a check box, a text box or an area until the
// release; a list box applies the press to its rows or its scroll bar.
std::optional<Trigger> ClickOn(const ControlBase& control, const MouseState& mouse) {
  if (!control.enabled) return std::nullopt;
  switch (control.kind) {
    case ControlKind::Label:
      return std::nullopt;
    case ControlKind::ListBox: {
      if (!control.list->Hit(mouse)) return std::nullopt;
      switch (control.list->Click(mouse)) {
        case ListMove::Clicked:
          return Trigger::RowClicked;
        case ListMove::Opened:
          return Trigger::RowOpened;
        case ListMove::Moved:
          return Trigger::RowMoved;
        case ListMove::None:
          return std::nullopt;
      }
      return std::nullopt;
    }
    case ControlKind::Button:
      if (!mouse.Inside(*control.record)) return std::nullopt;
      if (!ButtonClicked(*static_cast<ButtonRecord*>(control.record))) return std::nullopt;
      return Trigger::Pressed;
    case ControlKind::Field:
      if (!mouse.Inside(*control.record)) return std::nullopt;
      FollowPress(*static_cast<TextBoxRecord*>(control.record), *control.field, mouse);
      return Trigger::Pressed;
    case ControlKind::TextBox:
      // With today's habits the press itself starts editing, which places
      // the caret where it is and follows a drag.
      if (!mouse.Inside(*control.record)) return std::nullopt;
      if (SettingOn(Setting::TodaysHabits)) return Trigger::Pressed;
      if (!RectClicked(*control.record)) return std::nullopt;
      return Trigger::Pressed;
    default:
      if (!mouse.Inside(*control.record) || !RectClicked(*control.record)) return std::nullopt;
      return Trigger::Pressed;
  }
}

// The control that key uses, and how.
std::optional<std::pair<size_t, Trigger>> ControlOfKey(ControlSet& set, const std::string& key) {
  const std::vector<ControlBase>& items = set.Items();
  if (const char letter = HotKeyLetterOf(key, set.Rule())) {
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].enabled && items[i].HotKey() == letter) {
        if (ListBox* list = set.List()) list->Cursor().ForgetTyped();
        return std::pair{i, Trigger::Pressed};
      }
    }
  }
  if (const std::optional<size_t> focus = set.Focus()) {
    const ControlBase& focused = items[*focus];
    const bool pressable =
        focused.kind == ControlKind::Button || focused.kind == ControlKind::CheckBox;
    if (pressable && (key == Keys::Enter || key == Keys::Space)) {
      return std::pair{*focus, Trigger::Pressed};
    }
    if (focused.list && key == Keys::Enter) {
      focused.list->Cursor().ForgetTyped();
      return std::pair{*focus, Trigger::RowOpened};
    }
  }
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i].enabled) continue;
    if ((key == Keys::Enter && items[i].IsDefault()) ||
        (key == Keys::Escape && items[i].IsCancel()) ||
        (!items[i].key.empty() && key == items[i].key)) {
      return std::pair{i, Trigger::Pressed};
    }
  }
  for (size_t i = 0; i < items.size(); ++i) {
    ListBox* list = items[i].list;
    if (!list || !items[i].enabled || !list->Cursor().TakesKey(key)) continue;
    // Letters type ahead only while the rule leaves them to the list.
    if (key.size() == 1 && set.Rule().plain) return std::nullopt;
    list->Cursor().Key(key, TimeOfDay());
    list->Refresh();
    return std::pair{i, Trigger::RowMoved};
  }
  return std::nullopt;
}

// What a key does to the text field in focus: Edited when it changed the
// text, Pressed when it moved the caret or the selection, nothing when the
// field does not take it. Escape empties a field that holds a text.
std::optional<Trigger> FieldKey(const ControlBase& control, const std::string& key) {
  TextField& field = *control.field;
  TextField::Edit edit = TextField::Edit::None;
  if (key == Keys::Escape) {
    if (field.Text().empty()) return std::nullopt;
    field.SetText("");
    edit = TextField::Edit::Changed;
  } else {
    edit = field.Key(key, ShiftHeld());
  }
  if (edit == TextField::Edit::None) return std::nullopt;
  DrawTextField(*static_cast<TextBoxRecord*>(control.record), field, true);
  return edit == TextField::Edit::Changed ? Trigger::Edited : Trigger::Pressed;
}

}  // namespace

void StartControlSet(const ControlSet& set) {
  if (const ListBox* list = set.List(); list && list->Cursor().rules.wheelRows > 0) MouseWheel();
}

ModalPass PollControlSet(ControlSet& set) {
  ModalPass pass;
  const std::string typed = PollKey();
  pass.key = LowerKey(typed);
  const MouseState mouse = ReadMouse();
  if (mouse.LeftAlone()) {
    const std::vector<ControlBase>& items = set.Items();
    for (size_t i = 0; i < items.size(); ++i) {
      const std::optional<Trigger> trigger = ClickOn(items[i], mouse);
      if (!trigger) continue;
      // A row picked with the mouse takes the focus to its list, a press in
      // a field to the field.
      if (*trigger == Trigger::RowClicked || *trigger == Trigger::RowOpened ||
          items[i].kind == ControlKind::Field) {
        set.SetFocus(i);
      }
      pass.control = i;
      pass.trigger = *trigger;
      pass.key.clear();
      return pass;
    }
  }
  if (pass.key.empty()) {
    ListBox* list = set.List();
    if (list && list->Cursor().rules.wheelRows > 0) {
      if (const int steps = MouseWheel()) {
        list->Cursor().Wheel(steps);
        list->Refresh();
      }
    }
    return pass;
  }
  if ((pass.key == Keys::Tab || pass.key == Keys::ShiftTab) && set.Focus()) {
    set.StepFocus(pass.key == Keys::ShiftTab);
    pass.consumed = true;
    return pass;
  }
  if (const std::optional<size_t> focus = set.Focus();
      focus && set.Items()[*focus].field && set.Items()[*focus].enabled) {
    if (const std::optional<Trigger> edit = FieldKey(set.Items()[*focus], typed)) {
      pass.consumed = *edit != Trigger::Edited;
      pass.control = focus;
      pass.trigger = *edit;
      pass.key.clear();
      return pass;
    }
  }
  if (const auto used = ControlOfKey(set, pass.key)) {
    pass.control = used->first;
    pass.trigger = used->second;
    // The hot key of a field takes the focus to it, to be typed into.
    if (set.Items()[used->first].field) set.SetFocus(used->first);
  }
  return pass;
}

void RestoreFocusMark(const ControlSet& set) {
  if (const std::optional<size_t> focus = set.Focus(); focus && !set.Items()[*focus].list) {
    set.DrawFocusMark(true);
  }
}
