// 32x32 icons with transparency, from DATA\IMAGES\<name>.BIF as it is at each
// draw.
#pragma once

#include <memory>

#include "FrontToBack.h"
#include "ScopedCache.h"
#include "Widgets.h"

struct ImageRecord : RectRecord {
  FixedText<8> name;
};
// Draws the icon at (x, y) and sets width and height to 31; a missing, empty or
// short file gives the red "IMG"/"ERR" placeholder.
void DrawImage(ImageRecord& image);

// An icon looked up once to be painted many times: its pixels, or null for
// the placeholder that stands in for an icon that cannot be read.
struct DecodedIcon;
using LoadedIcon = std::shared_ptr<const DecodedIcon>;
LoadedIcon LoadIconOf(const ImageRecord& image);
// Paints the icon from the front (FrontToBack.h) at (x, y) as DrawImage draws
// it there; only while TextPaintable(), for the placeholder's texts. The pen
// stays where it is.
void PaintIcon(FrontToBack& painter, int x, int y, const LoadedIcon& icon);

// While an IconBatch lives, each icon file is looked at once, at its first draw,
// and its picture reused for the later draws: for drawing many icons at once,
// as the desktop does. Batches may nest; the outermost one's end forgets.
struct IconCacheKind;
using IconBatch = CacheBatch<IconCacheKind>;
template <>
IconBatch::CacheBatch();
template <>
IconBatch::~CacheBatch();
