/*
 * Puts a pocket calculator on the screen and feeds it keys. Apart from Close, a button's action is
 * the very character the engine takes, so a click and a key press end in the same CalcKey call;
 * copying, pasting and closing are handled here. The layout and the CalcState are locals of
 * RunCalculator, so no entry or pending operation outlives a run.
 */
#include "Calc.h"

#include <optional>
#include <string>
#include <vector>

#include "CalcEngine.h"
#include "Clipboard.h"
#include "Input.h"
#include "Modal.h"
#include "Screens.h"

namespace {

// A button stands for the key the engine takes (its character), or closes.
enum class CalcButton : char { Close = 0 };
// The character becomes the enum's value unchanged, so no key but the zero character can be
// mistaken for Close.
CalcButton ButtonFor(char key) {
  return static_cast<CalcButton>(key);
}

void DrawCalculator(CalcLayout& l, const ControlSet& controls) {
  DrawWindow(l.window);
  DrawTextBox(l.display, "");
  controls.Draw();
  MouseShow();
}

}  // namespace

CalcLayout LayoutCalculator() {
  CalcLayout l;
  SetRect(l.window, 213, 125, 214, 233);
  l.window.caption.Set("Calculator");
  SetRect(l.display, 225, 160, 190, 19);
  // Digits 1 to 9 in three rows from 7 8 9 at the top; 0 below 1.
  for (int d = 1; d <= 9; ++d) {
    // Rows count upwards from 1 2 3: 5 is in column 1, row 1, at x 276, y 259; 7 in column 0, row
    // 2, at x 226, y 226.
    SetButton(l.digits[d], 226 + (d - 1) % 3 * 50, 292 - (d - 1) / 3 * 33, 40, 22,
              std::to_string(d));
  }
  SetButton(l.digits[0], 226, 325, 40, 22, "0");
  SetButton(l.clear, 226, 193, 40, 22, "&C");
  SetButton(l.clearEntry, 276, 193, 40, 22, "C&E");
  SetButton(l.divide, 326, 193, 40, 22, "/");
  SetButton(l.multiply, 376, 193, 40, 22, "*");
  SetButton(l.minus, 376, 226, 40, 22, "-");
  SetButton(l.plus, 376, 259, 40, 22, "+");
  SetButton(l.equals, 376, 292, 40, 22, "=");
  SetButton(l.point, 276, 325, 40, 22, ".");
  SetButton(l.close, 326, 325, 90, 22, "C&lose");
  return l;
}

void RunCalculator() {
  CalcLayout l = LayoutCalculator();
  // The controls in the order each pass asks them; "C" and "CE" answer their
  // hot keys, the others their characters.
  ControlList<CalcButton> controls = {ButtonControl(l.close, CalcButton::Close).Cancel()};
  for (int d = 0; d <= 9; ++d) {
    const char digit = static_cast<char>('0' + d);
    controls.Add(ButtonControl(l.digits[d], ButtonFor(digit)).Key(std::string(1, digit)));
  }
  controls.Add(ButtonControl(l.clear, ButtonFor('c')));
  controls.Add(ButtonControl(l.clearEntry, ButtonFor('e')));
  for (auto [button, key] : {std::pair{&l.point, '.'},
                             {&l.equals, '='},
                             {&l.multiply, '*'},
                             {&l.divide, '/'},
                             {&l.plus, '+'},
                             {&l.minus, '-'}}) {
    controls.Add(ButtonControl(*button, ButtonFor(key)).Key(std::string(1, key)));
  }
  DrawCalculator(l, controls);
  CalcState state;
  RunModal(controls, [&](const ModalEvent<CalcButton>& event) -> std::optional<int> {
    if (event.action == CalcButton::Close) return 0;
    const std::string key =
        event.action ? std::string(1, static_cast<char>(*event.action)) : event.key;
    bool changed = false;
    if (key == Keys::CtrlC) {
      const std::string number = DisplayedNumber(state);
      // A message on the display gives an empty string, and the clipboard then keeps what it had.
      if (!number.empty()) SetClipboardText(number);
    } else if (key == Keys::CtrlV) {
      changed = CalcType(state, ClipboardText());
    } else {
      changed = CalcKey(state, key);
    }
    if (changed) DrawTextBox(l.display, state.Display);
    return std::nullopt;
  });
}
