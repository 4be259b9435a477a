#include "Modal.h"

#include <utility>

Control OnButton(ButtonRecord& button, std::string key) {
  return Control{Control::Kind::Button, &button, std::move(key)};
}

Control OnArea(RectRecord& rect, std::string key) {
  return Control{Control::Kind::Area, &rect, std::move(key)};
}

std::string ClickedControl(const std::vector<Control>& controls) {
  std::string key;
  for (const Control& control : controls) {
    const bool clicked = control.kind == Control::Kind::Button
                             ? ButtonClicked(*static_cast<ButtonRecord*>(control.rect)) != 0
                             : RectClicked(*control.rect) != 0;
    if (clicked) key = control.key;
  }
  return key;
}

std::string PollControls(const std::vector<Control>& controls) {
  std::string key = LowerKey(PollKey());
  std::string clicked = ClickedControl(controls);
  return clicked.empty() ? key : clicked;
}
