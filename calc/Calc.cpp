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

void DrawCalculator(CalcLayout& l, const std::vector<KeyedControl>& controls) {
  DrawWindow(l.window);
  DrawTextBox(l.display, "");
  DrawControls(controls);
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
  // The controls in the order each pass asks them.
  std::vector<KeyedControl> controls = {OnButton(l.close)};
  for (int d = 0; d <= 9; ++d) controls.push_back(OnButton(l.digits[d], std::to_string(d)));
  for (auto [button, key] : {std::pair{&l.clear, "c"},
                             {&l.clearEntry, "e"},
                             {&l.point, "."},
                             {&l.equals, "="},
                             {&l.multiply, "*"},
                             {&l.divide, "/"},
                             {&l.plus, "+"},
                             {&l.minus, "-"}}) {
    controls.push_back(OnButton(*button, key));
  }
  DrawCalculator(l, controls);
  CalcState state;
  RunModal(controls, [&](const std::string& key) -> std::optional<int> {
    if (key == "l" || key == Keys::Escape) return 0;
    bool changed = false;
    if (key == Keys::CtrlC) {
      const std::string number = DisplayedNumber(state);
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
