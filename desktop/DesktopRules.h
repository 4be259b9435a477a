// The desktop's decisions that need no screen: which link a click hits, where
// Tab moves the selection, where a centred caption starts, where a new link
// goes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Links.h"

// The link whose 32x32 icon holds the point (X <= mx <= X + 31 and
// Y <= my <= Y + 31), scanning from the highest index down so that the icon
// drawn last wins where icons overlap; -1 when none does or when record 0 has
// an empty description (no links).
int HitLink(const LinkTable& links, int mx, int my);

// The selection after Tab (backwards false) or Shift+Tab from selected (-1 for
// none) among count links: Tab past the last index wraps to 0, Shift+Tab below
// 0 wraps to the last index.
int StepSelection(int selected, int count, bool backwards);

// The four ways an arrow key moves the selection.
enum class ArrowWay { Up, Down, Left, Right };
// The link an arrow key selects from selected (-1 for none), with today's
// habits: of the live links whose icon centre lies that way from the selected
// one's, the nearest, counting a step across the way twice as far as one
// along it (on a tie, the one less aside); those within 45 degrees of the way
// come first. Without a selection, the live link nearest the screen's
// top-left corner. selected when no link lies that way; -1 when there are no
// live links.
int ArrowTarget(const LinkTable& links, int selected, ArrowWay way);

// A press that moves the pointer more than this many pixels across or down
// before its release drags the link under it (today's habits); less is a
// click.
inline constexpr int DragThreshold = 3;
bool IsDrag(int dx, int dy);

// The left edge of a caption width pixels wide centred under the 32-pixel icon
// at x: x + 16 - width / 2, to the nearest integer with halves to even.
int CentredCaptionX(int x, int width);

// The top-left corner of a link's icon.
struct LinkPlace {
  int x = 0;
  int y = 0;
  bool operator==(const LinkPlace&) const = default;
};
// Puts link's icon at place (the record keeps its 16-bit corner).
inline void PutLinkAt(LinkRecord& link, LinkPlace place) {
  link.X = static_cast<int16_t>(place.x);
  link.Y = static_cast<int16_t>(place.y);
}
// The link area that shipped and placed links fill: columns LinkColumnStep
// pixels apart from x = 20, each with the places y = 104, 168, ... 424 (64
// apart, room for a caption under or beside each icon); the last column's
// icon ends within the screen. The place where "Add link" puts a new link
// (NewLinkPlace) is above it, so a new link never lands on a placed one.
inline constexpr int LinkColumnStep = 128;
inline constexpr LinkPlace NewLinkPlace{25, 53};
inline constexpr LinkPlace FirstLinkPlace{20, 104};
inline constexpr LinkPlace LastLinkPlace{532, 424};
inline constexpr int LinkRowStep = 64;
// Whether a 32x32 icon at place overlaps no live link's icon.
bool PlaceIsFree(const LinkTable& links, LinkPlace place);
// Where a link dragged with the pointer lands: its icon's corner grabbed at
// offset (ox, oy) from it and released with the pointer at (mx, my), kept on
// the screen and below the menu bar as Move keeps it (0 <= X <= 608,
// 30 <= Y <= 448).
LinkPlace DroppedPlace(int mx, int my, int ox, int oy);

// The first place of the link area, column by column and top down in each,
// where a 32x32 icon overlaps no live link's icon; none when every place is
// taken.
std::optional<LinkPlace> FreeLinkPlace(const LinkTable& links);
// Every such free place, in that order.
std::vector<LinkPlace> FreeLinkPlaces(const LinkTable& links);
