// 32x32 icons with transparency, from DATA\IMAGES\<name>.BIF as it is at each
// draw.
#pragma once

#include <memory>
#include <string>

#include "FrontToBack.h"
#include "IconPicture.h"
#include "ScopedCache.h"
#include "Widgets.h"

struct ImageRecord : RectRecord {
  FixedText<8> name;
};
// Draws the icon at (x, y) and sets width and height to 31; a missing, empty or
// short file gives the red "IMG"/"ERR" placeholder.
void DrawImage(ImageRecord& image);

// The pixels of the icon DATA\IMAGES\<name>.BIF (0..15, -1 transparent);
// nothing when it is missing or short.
std::shared_ptr<const IconPixels> IconOfName(const std::string& name);

// An icon made ready to be painted many times from the front (FrontToBack.h):
// its opaque pixels as rows of bits and their colours, or the placeholder
// that stands in for an icon that cannot be read.
struct PaintableIcon {
  bool placeholder = true;
  Shape opaque;
  uint8_t colours[32][32]{};
};
PaintableIcon PaintableIconOf(const ImageRecord& image);
// Paints the icon at (x, y) from the front as DrawImage draws it there; only
// while TextPaintable(), for the placeholder's texts. The pen stays where it
// is.
void PaintIcon(FrontToBack& painter, int x, int y, const PaintableIcon& icon);

// While an IconBatch lives, each icon file is looked at once, at its first draw,
// and its picture reused for the later draws: for drawing many icons at once,
// as the desktop does. Batches may nest; the outermost one's end forgets.
struct IconCacheKind;
using IconBatch = CacheBatch<IconCacheKind>;
template <>
IconBatch::CacheBatch();
template <>
IconBatch::~CacheBatch();
