// The built-in calculator: a pocket calculator for the four operations in a
// fixed window over the desktop, with the mouse or the keyboard (the keypad
// included). Ctrl+C copies the number shown to the clipboard, Ctrl+V types
// the clipboard's digits and point.
#pragma once

#include <array>

#include "Widgets.h"

// The window, the display and the nineteen buttons.
struct CalcLayout {
  WindowRecord window;
  TextBoxRecord display;
  std::array<ButtonRecord, 10> digits;  // by digit value
  ButtonRecord clear, clearEntry, divide, multiply, minus, plus, equals, point, close;
};
// The records at their fixed places, with the heights they are drawn at.
CalcLayout LayoutCalculator();

// Runs the calculator until "Close", "l" or Escape, over the desktop; the
// caller gives the desktop back (RunAccessory).
void RunCalculator();
