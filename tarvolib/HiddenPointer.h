// Hides the mouse pointer for the lifetime of a drawing step.
#pragma once

#include "Input.h"

// MouseHide on construction, MouseShow on destruction; the driver's visibility
// counter makes nested guards safe.
class HiddenPointer {
 public:
  HiddenPointer() { MouseHide(); }
  ~HiddenPointer() { MouseShow(); }
  HiddenPointer(const HiddenPointer&) = delete;
  HiddenPointer& operator=(const HiddenPointer&) = delete;
};
