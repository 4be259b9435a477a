// Modal screens: the shape every dialog and accessory loop shares.
//
// A modal screen is three pieces:
//   - its layout, a function that builds the screen's widget records from the
//     window's corner (tests call it to find where a control is);
//   - its controls (Control.h), one list naming each control once with its
//     action, and where it has one, a model that does the actions and answers
//     what the screen shows, apart from drawing;
//   - its drawing, which paints the records and the model's state.
// RunModal runs the loop: each pass reads at most one key without waiting and
// one mouse reading, asks the controls in order whether the press was theirs
// (a click is tracked until the button is released), routes the key (Tab,
// hot keys, Enter, Escape, the list's keys) and gives the step what came: an
// action of a control, or a key no control took.
//
// A whole screen, for example a box with a "Close" button and a name to edit:
//
//   struct NoteLayout {
//     WindowRecord window;
//     LabelRecord nameLabel;
//     TextBoxRecord nameBox;
//     ButtonRecord close;
//   };
//   NoteLayout LayoutNote(int x, int y) {
//     NoteLayout l;
//     SetRect(l.window, x, y, 200, 100);
//     l.window.caption.Set("Note");
//     SetLabel(l.nameLabel, x + 12, y + 30, "&Name:");
//     SetRect(l.nameBox, x + 12, y + 44, 176, 0);
//     SetButton(l.close, x + 54, y + 70, 92, 22, "&Close");
//     return l;
//   }
//   enum class NoteAction { Close, Name };
//   void ShowNote(std::string& name) {
//     NoteLayout l = LayoutNote(220, 190);
//     ControlList<NoteAction> controls = {
//         ButtonControl(l.close, NoteAction::Close).Default().Cancel(),
//         TextBoxControl(l.nameBox, name, NoteAction::Name).Labelled(l.nameLabel)};
//     DrawWindow(l.window);
//     controls.Draw();
//     RunModal(controls, [&](const ModalEvent<NoteAction>& e) -> std::optional<int> {
//       if (e.action == NoteAction::Close) return 0;  // "c", Enter, Escape, a click
//       if (e.action == NoteAction::Name) EditTextBox(l.nameBox, name);  // "n", a click
//       return std::nullopt;
//     });
//   }
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "Control.h"
#include "Input.h"
#include "Widgets.h"

// What one pass of a modal loop found: the control used and how, or the key
// no control took ("" when nothing came).
struct ModalPass {
  std::optional<size_t> control;
  Trigger trigger = Trigger::Pressed;
  std::string key;        // lower-cased; "" after a click
  bool consumed = false;  // the loop used the key itself (Tab moved the focus)
};
// One pass over set: the key and the mouse read once, routed as Control.h
// says. A pass without a key or a click scrolls a list that takes the wheel.
ModalPass PollControlSet(ControlSet& set);
// Before the first pass: wheel steps turned before the screen opened are not
// its own.
void StartControlSet(const ControlSet& set);
// After a pass that used a control or a key: a step may have drawn over the
// focus mark of a button or check box (a click draws the button raised).
void RestoreFocusMark(const ControlSet& set);

// What the step of a screen is given each pass.
template <typename Action>
struct ModalEvent {
  std::optional<Action> action;        // the control used, if one was
  Trigger trigger = Trigger::Pressed;  // how it was used
  std::string key;                     // the key no control took, lower-cased; "" none
  bool Idle() const { return !action && key.empty(); }
};

// Runs a modal loop over controls: every pass gives step what came (possibly
// nothing); the loop ends with the first value step returns. step may change
// the records the controls point at (a screen that moves a button keeps it in
// the same record).
//
// With idle, a pass in which nothing came calls idle() after step: the place
// for what a screen watches besides keys and clicks (buttons whose state
// changes, work done in the background). idle returns nothing, or a value of
// step's kind that ends the loop as step's would.
template <typename Action, typename Step, typename Idle>
auto RunModal(ControlList<Action>& controls, Step step, Idle idle) ->
    typename decltype(step(ModalEvent<Action>()))::value_type {
  StartControlSet(controls);
  for (;;) {
    const ModalPass pass = PollControlSet(controls);
    if (pass.consumed) continue;
    ModalEvent<Action> event;
    if (pass.control) event.action = controls.ActionAt(*pass.control);
    event.trigger = pass.trigger;
    event.key = pass.key;
    if (auto result = step(event)) return *result;
    if (!event.Idle()) {
      RestoreFocusMark(controls);
      continue;
    }
    if constexpr (std::is_void_v<decltype(idle())>) {
      idle();
    } else if (auto result = idle()) {
      return *result;
    }
  }
}
template <typename Action, typename Step>
auto RunModal(ControlList<Action>& controls, Step step) ->
    typename decltype(step(ModalEvent<Action>()))::value_type {
  return RunModal(controls, step, [] {});
}
