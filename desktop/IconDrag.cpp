#include "IconDrag.h"

#include "HiddenPointer.h"

IconDrag::IconDrag(int x, int y) : x_(x), y_(y) {
  HiddenPointer hidden;
  icon_ = CaptureRect(x, y, x + 31, y + 31);
  // Under the picture at first is the icon itself, which so stays in view.
  under_ = icon_;
}

void IconDrag::MoveTo(int x, int y) {
  HiddenPointer hidden;
  PasteRect(x_, y_, under_);
  x_ = x;
  y_ = y;
  under_ = CaptureRect(x, y, x + 31, y + 31);
  PasteRect(x, y, icon_);
}
