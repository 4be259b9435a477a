// The desktop's decisions that need no screen: which link a click hits, where
// Tab moves the selection, where a centred caption starts.
#pragma once

#include <cstdint>
#include <vector>

#include "Links.h"

// The link whose 32x32 icon holds the point (X <= mx <= X + 31 and
// Y <= my <= Y + 31), scanning from the highest index down so that the icon
// drawn last wins where icons overlap; -1 when none does or when record 0 has
// an empty description (no links).
int HitLink(const std::vector<LinkRecord>& links, int mx, int my);

// The selection after Tab (backwards false) or Shift+Tab from selected (-1 for
// none) among count links: Tab past the last index wraps to 0, Shift+Tab below
// 0 wraps to the last index.
int StepSelection(int selected, int count, bool backwards);

// The left edge of a caption width pixels wide centred under the 32-pixel icon
// at x: x + 16 - width / 2, to the nearest integer with halves to even.
int CentredCaptionX(int x, int width);
