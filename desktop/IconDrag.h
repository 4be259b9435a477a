// A link's icon carried over the screen, as Move and a drag carry it: the
// picture of its 32x32 place goes where it is carried and the screen under it
// comes back when it moves on. The icon also stays at its old place until the
// page is drawn again.
#pragma once

#include "Canvas.h"

class IconDrag {
 public:
  // Takes the picture of the icon whose top-left corner is at (x, y).
  IconDrag(int x, int y);
  // Carries the picture to the top-left corner (x, y).
  void MoveTo(int x, int y);
  int X() const { return x_; }
  int Y() const { return y_; }

 private:
  int x_, y_;
  ImageBuffer icon_;
  ImageBuffer under_;  // the screen where the picture is now
};
