// The controls of a screen, each declared once.
//
// A control is a widget record of the screen's layout (which gives its place,
// its caption with the hot-key letter marked by "&", and its look) bound to
// what the screen does when it is used: a typed action, an enumerator of the
// screen's own action type. The screen's ControlList names its controls in
// one list, in the order Tab steps through the ones in the focus order and
// the order each pass asks them for a click. RunModal (Modal.h) draws nothing
// itself but the focus marks; it turns clicks, hot keys, Tab, Enter and
// Escape into actions for every screen alike.
//
//   enum class NoteAction { Close, Name };
//   ControlList<NoteAction> controls = {
//       ButtonControl(l.close, NoteAction::Close).Default().Cancel(),
//       TextBoxControl(l.nameBox, name, NoteAction::Name).Labelled(l.nameLabel)};
//
// Keys, in this order:
//   - Tab and Shift+Tab move the focus along the controls in the focus order
//     (a screen with none ignores them);
//   - a hot-key letter uses its control (see HotKeyRule);
//   - Enter and Space use the button or check box in focus; Enter opens the
//     row of a list in focus; else Enter uses the default control and Escape
//     the cancel control;
//   - a control's own key (Key) uses it;
//   - a text field in focus takes the keys that edit it (TextField.h), with
//     today's habits; Escape empties it when it holds a text;
//   - the screen's list box takes its navigation keys and, while it may,
//     the letters it types ahead with;
//   - any other key goes to the screen as it is.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Input.h"
#include "ListBox.h"
#include "TextField.h"
#include "Widgets.h"

enum class ControlKind {
  Button,    // a push button: pressed look while a press is held over it
  CheckBox,  // a check box; the screen turns it over (its action decides)
  Label,     // a text whose hot key uses the action; not clickable
  TextBox,   // a one-line text box, used by a click in it or its label's hot key
  ListBox,   // a list box: rows, scroll bar, type-ahead and double click
  Area,      // any other rectangle (a cell, a picture): clicked, not drawn
  Field,     // a text field edited in place while it has the focus (a search)
};

// What put a control's action in motion.
enum class Trigger {
  Pressed,     // a click on it, its hot key, its own key, Enter or Escape
  RowClicked,  // a click selected a row of the list
  RowMoved,    // a navigation key or the scroll bar moved the list's selection
  RowOpened,   // a double click on a row, or Enter while the list is in focus
  Edited,      // a key changed the text of a field in focus
};

// How a control answers Enter and Escape when nothing in focus takes them.
enum class ControlRole { Plain, Default, Cancel, DefaultAndCancel };

// A control apart from its action: what the engine of RunModal works on.
struct ControlBase {
  ControlKind kind = ControlKind::Area;
  RectRecord* record = nullptr;       // the widget record in the layout
  LabelRecord* label = nullptr;       // the text that names it, drawn with it
  ListBox* list = nullptr;            // the list box of a ListBox control
  TextField* field = nullptr;         // the text of a Field control
  const std::string* text = nullptr;  // the text a text box shows
  std::string key;                    // a key besides the hot key that uses it ("" none)
  ControlRole role = ControlRole::Plain;
  bool inFocusOrder = false;
  // A control out of use is inert (no click, key or hot key reaches it) and
  // drawn so: its label in the shadow colour without its mark, a check box's
  // face blanked.
  bool enabled = true;

  // The lower-case hot-key letter of its caption or its label; 0 for none.
  char HotKey() const;
  bool IsDefault() const;
  bool IsCancel() const;
};

template <typename Action>
struct Control : ControlBase {
  Action action{};

  // A key (as Keys names them, or a character) that uses the control too.
  Control& Key(const std::string& k) {
    key = LowerKey(k);
    return *this;
  }
  // Enter uses it when nothing in focus takes Enter.
  Control& Default() {
    role = role == ControlRole::Cancel ? ControlRole::DefaultAndCancel : ControlRole::Default;
    return *this;
  }
  // Escape uses it.
  Control& Cancel() {
    role = role == ControlRole::Default ? ControlRole::DefaultAndCancel : ControlRole::Cancel;
    return *this;
  }
  // Tab and Shift+Tab stop at it.
  Control& InFocusOrder() {
    inFocusOrder = true;
    return *this;
  }
  // label names it: drawn with it, its hot key is the control's, and the focus
  // mark of a check box goes round it.
  Control& Labelled(LabelRecord& named) {
    label = &named;
    return *this;
  }
};

template <typename Action>
Control<Action> MakeControl(ControlKind kind, RectRecord& record, Action action) {
  Control<Action> control;
  control.kind = kind;
  control.record = &record;
  control.action = action;
  return control;
}
template <typename Action>
Control<Action> ButtonControl(ButtonRecord& button, Action action) {
  return MakeControl(ControlKind::Button, button, action);
}
template <typename Action>
Control<Action> CheckBoxControl(CheckBoxRecord& box, Action action) {
  return MakeControl(ControlKind::CheckBox, box, action);
}
template <typename Action>
Control<Action> LabelControl(LabelRecord& label, Action action) {
  Control<Action> control = MakeControl(ControlKind::Label, label, action);
  control.label = &label;
  return control;
}
// A text box showing text (which the screen keeps and edits).
template <typename Action>
Control<Action> TextBoxControl(TextBoxRecord& box, const std::string& text, Action action) {
  Control<Action> control = MakeControl(ControlKind::TextBox, box, action);
  control.text = &text;
  return control;
}
template <typename Action>
Control<Action> ListBoxControl(ListBox& list, Action action) {
  Control<Action> control = MakeControl(ControlKind::ListBox, list.Well(), action);
  control.list = &list;
  return control;
}
// A text field in box that edits field in place while it has the focus: put
// it in the focus order.
template <typename Action>
Control<Action> FieldControl(TextBoxRecord& box, TextField& field, Action action) {
  Control<Action> control = MakeControl(ControlKind::Field, box, action);
  control.field = &field;
  return control;
}
template <typename Action>
Control<Action> AreaControl(RectRecord& rect, Action action) {
  return MakeControl(ControlKind::Area, rect, action);
}

// Which keys press hot keys. A classic screen takes the plain letter, unless
// the control in focus takes letters itself (a list that types ahead); a
// screen with such a control takes Ctrl with the letter too, from anywhere.
// With today's habits Alt with the letter (as the BIOS gives it: character 0
// and the letter key's scan code) presses hot keys too, and while a text field
// has the focus it is the only way, for the field takes the letters.
struct HotKeyRule {
  bool plain = true;
  bool ctrl = false;
  bool alt = false;
};
// The letter a key presses under rule: "a".."z" and the other characters
// as typed for plain; the control character for Ctrl; 0 for none.
char HotKeyLetterOf(const std::string& key, const HotKeyRule& rule);

// Draws a control out of use: its label in the shadow colour without its
// mark; a check box with its face blanked.
void DrawOutOfUse(const ControlBase& control);

// The screen's controls with their place in focus, apart from their actions.
class ControlSet {
 public:
  std::vector<ControlBase>& Items() { return items_; }
  const std::vector<ControlBase>& Items() const { return items_; }
  // The index of the control in focus; nothing on a screen without a focus
  // order.
  std::optional<size_t> Focus() const { return focus_; }
  // The first list box (the one that takes the navigation keys); nothing when
  // there is none.
  ListBox* List() const;
  // The hot-key rule in force for the focus as it stands.
  HotKeyRule Rule() const;
  // The keys that end editing one of the screen's text boxes to press a
  // control (EditTextBox): with today's habits, Alt with a hot-key letter of
  // a control in use.
  EditEnds HotKeys() const;

  // Draws every control that draws itself, in order, then the focus mark.
  void Draw() const;
  // Draws the mark of the control in focus, or takes it away.
  void DrawFocusMark(bool on) const;
  // Moves the focus to control index (in the focus order), moving the marks.
  void SetFocus(size_t index);
  // Moves the focus to the next (or previous) control in the focus order.
  void StepFocus(bool backwards);
  // Puts control index in use or out of use; draws nothing.
  void SetEnabled(size_t index, bool enabled) { items_[index].enabled = enabled; }

 protected:
  void AddBase(ControlBase control);

 private:
  std::vector<ControlBase> items_;
  std::optional<size_t> focus_;
};

// A screen's controls, each with its action.
template <typename Action>
class ControlList : public ControlSet {
 public:
  ControlList() = default;
  ControlList(std::initializer_list<Control<Action>> controls) {
    for (const Control<Action>& control : controls) Add(control);
  }
  void Add(const Control<Action>& control) {
    AddBase(control);
    actions_.push_back(control.action);
  }
  Action ActionAt(size_t index) const { return actions_[index]; }
  // The first control with action, or nothing (tests find controls so).
  const ControlBase* Find(Action action) const {
    for (size_t i = 0; i < actions_.size(); ++i) {
      if (actions_[i] == action) return &Items()[i];
    }
    return nullptr;
  }
  // Whether the control of action is the one in focus.
  bool Focused(Action action) const { return Focus() && actions_[*Focus()] == action; }
  // Puts the controls of action in use or out of use; draws nothing.
  void SetEnabled(Action action, bool enabled) {
    for (size_t i = 0; i < actions_.size(); ++i) {
      if (actions_[i] == action) ControlSet::SetEnabled(i, enabled);
    }
  }

 private:
  std::vector<Action> actions_;
};
