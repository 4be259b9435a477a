// Where the tests point and click: the middle of a control's record, taken
// from the layout functions, so that a layout change fails where it should.
#pragma once

#include <string>

#include "Rect.h"

struct ScreenPoint {
  int x, y;
};

inline ScreenPoint Middle(const RectRecord& rect) {
  return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}
// The middle of the 32x32 icon of a link at (x, y).
inline ScreenPoint LinkMiddle(int x, int y) {
  return {x + 16, y + 16};
}

// Script lines: "click X Y", "rclick X Y" and "move X Y" at a point.
inline std::string ClickLine(ScreenPoint p) {
  return "click " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}
inline std::string RightClickLine(ScreenPoint p) {
  return "rclick " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}
inline std::string MoveLine(ScreenPoint p) {
  return "move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}
inline std::string ClickLine(const RectRecord& rect) {
  return ClickLine(Middle(rect));
}
