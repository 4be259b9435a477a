/*
 * Turns the key press and the pointer state of a pass into one key string, so that step code
 * handles both alike. Controls point at the caller's records, which must outlive the list and may
 * change between passes.
 */
#include "Modal.h"

#include <utility>

std::string HotKeyOf(const ButtonRecord& button) {
  const std::string caption = button.caption.Trimmed();
  const int k = button.hotKey;
  // The mark counts from 1 in the trimmed caption: 1 in "Close" gives "c", while 0 or 6 gives "".
  if (k <= 0 || static_cast<size_t>(k) > caption.size()) return "";
  return std::string(1, LowerChar(caption[static_cast<size_t>(k) - 1]));
}

Control OnButton(ButtonRecord& button, std::string key) {
  if (key.empty()) key = HotKeyOf(button);
  return Control{Control::Kind::Button, &button, std::move(key)};
}

Control OnCheckBox(CheckBoxRecord& box, std::string key) {
  return Control{Control::Kind::CheckBox, &box, std::move(key)};
}

Control OnArea(RectRecord& rect, std::string key) {
  return Control{Control::Kind::Area, &rect, std::move(key)};
}

std::string ClickedControl(const std::vector<Control>& controls) {
  std::string key;
  for (const Control& control : controls) {
    // The cast holds because OnButton pairs the Button kind with a ButtonRecord.
    const bool clicked = control.kind == Control::Kind::Button
                             ? ButtonClicked(*static_cast<ButtonRecord*>(control.rect))
                             : RectClicked(*control.rect);
    if (clicked) key = control.key;
  }
  return key;
}

void DrawControls(const std::vector<Control>& controls) {
  for (const Control& control : controls) {
    if (control.kind == Control::Kind::Button) {
      DrawButton(*static_cast<ButtonRecord*>(control.rect), 0);
    } else if (control.kind == Control::Kind::CheckBox) {
      DrawCheckBox(*static_cast<CheckBoxRecord*>(control.rect));
    }
  }
}

std::string PollControls(const std::vector<Control>& controls) {
  std::string key = LowerKey(PollKey());
  std::string clicked = ClickedControl(controls);
  // A click discards a key typed in the same pass.
  return clicked.empty() ? key : clicked;
}
