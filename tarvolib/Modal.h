// Modal screens: the shape every dialog and accessory loop shares.
//
// A modal screen is three pieces:
//   - its layout, a function that builds the screen's widget records from the
//     window's corner (tests call it to find where a control is);
//   - its draw step, which paints the records;
//   - its poll step, which acts on one key per pass and says when the screen
//     is done.
// The screen's control list names each control once: the list draws them
// (DrawControls), polls them and gives each its key (a button's hot-key letter
// unless the screen gives another).
// The loop itself, the pointer handling and the lower-casing of keys live here.
// Each pass reads at most one key without waiting, then asks the screen's
// controls, in the order the screen gives, whether they were clicked (a click
// is tracked until the button is released); a clicked control replaces the key
// by the key it stands for.
//
// A whole screen, for example a box with one "Close" button:
//
//   struct NoteLayout {
//     WindowRecord window;
//     ButtonRecord close;
//   };
//   NoteLayout LayoutNote(int x, int y) {
//     NoteLayout l;
//     SetRect(l.window, x, y, 200, 100);
//     l.window.caption.Set("Note");
//     SetButton(l.close, x + 54, y + 68, 92, 22, "Close", 1);
//     return l;
//   }
//   void ShowNote() {
//     NoteLayout l = LayoutNote(220, 190);
//     const std::vector<Control> controls = {OnButton(l.close)};  // "c", its hot key
//     DrawWindow(l.window);
//     DrawControls(controls);
//     RunModal(controls, [](const std::string& key) -> std::optional<int> {
//       if (key == "c" || key == Keys::Escape) return 0;
//       return std::nullopt;
//     });
//   }
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "Input.h"
#include "Widgets.h"

// A clickable part of a screen and the key a click on it stands for.
struct Control {
  enum class Kind {
    Button,    // a push button: drawn pressed while the press is held over it
    CheckBox,  // a check box: clicked as an area (it toggles in the poll step,
               // where the key and the click take one path)
    Area,      // any other rectangle (a text box, a cell): pressed and released
               // inside, nothing drawn
  };
  Kind kind = Kind::Area;
  RectRecord* rect = nullptr;
  std::string key;  // lower-cased, as the poll step compares keys
};

// A push button standing for key; without one, for the letter its hot-key mark
// is under, in lower case ("" when it has no mark).
Control OnButton(ButtonRecord& button, std::string key = "");
// A check box standing for key.
Control OnCheckBox(CheckBoxRecord& box, std::string key);
// A rectangle standing for key.
Control OnArea(RectRecord& rect, std::string key);
// The lower-case letter under a button's hot-key mark; "" when it has none.
std::string HotKeyOf(const ButtonRecord& button);

// Draws every control of the list that draws itself, in order: buttons
// raised, check boxes as they stand.
void DrawControls(const std::vector<Control>& controls);

// The key of a clicked control, or "" when none of them was clicked. Every
// control is asked, in order; a later click would win, though one press can
// only click one control.
std::string ClickedControl(const std::vector<Control>& controls);

// One pass of a modal loop: one key without waiting, lower-cased, replaced by
// the key of a clicked control. "" when nothing happened.
std::string PollControls(const std::vector<Control>& controls);

// Runs a modal loop: every pass polls the controls and gives the key (possibly
// "") to step; the loop ends with the first value step returns. step may
// change the records the controls point at (a screen that moves a button
// keeps it in the same record).
//
// With idle, a pass in which no key came and no control was clicked calls
// idle() after step(""): the place for what a screen watches besides keys and
// clicks (the wheel, buttons whose state changes, work done in the
// background). idle returns nothing, or a value of step's kind that ends the
// loop as step's would.
template <typename Step, typename Idle>
auto RunModal(const std::vector<Control>& controls, Step step, Idle idle) ->
    typename decltype(step(std::string()))::value_type {
  for (;;) {
    const std::string key = PollControls(controls);
    if (auto result = step(key)) return *result;
    if (!key.empty()) continue;
    if constexpr (std::is_void_v<decltype(idle())>) {
      idle();
    } else if (auto result = idle()) {
      return *result;
    }
  }
}
template <typename Step>
auto RunModal(const std::vector<Control>& controls, Step step) ->
    typename decltype(step(std::string()))::value_type {
  return RunModal(controls, step, [] {});
}
