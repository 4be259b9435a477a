// 32x32 icons with transparency, read from DATA\IMAGES\<name>.BIF at every draw.
#pragma once

#include "Widgets.h"

struct ImageRecord : RectRecord {
  FixedText<8> name;
};
// Draws the icon at (x, y) and sets width and height to 31; a missing, empty or
// short file gives the red "IMG"/"ERR" placeholder.
void DrawImage(ImageRecord& image);
