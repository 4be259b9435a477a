/*
 * Works out where the link menu opens, which item a point hits and the frames of its opening; the
 * MenuPlace from PlaceMenu feeds the other menu functions.
 */
#include "MenuLayout.h"

#include <algorithm>

#include "Canvas.h"

MenuPlace PlaceMenu(int x, int y, const MenuShape& shape) {
  MenuPlace place;
  place.shape = shape;
  // The edge may touch the last column: a classic menu at x = 545 ends at 639, while 546 flips it
  // to left = 452.
  place.opensLeft = x + shape.width > ScreenWidth - 1;
  place.opensUp = y + shape.height > ScreenHeight - 1;
  place.left = place.opensLeft ? x - shape.width : x;
  place.top = place.opensUp ? y - shape.height : y;
  return place;
}

int MenuItemAt(const MenuPlace& place, int mx, int my) {
  if (mx < place.left + BandLeft || mx > place.left + BandRightOf(place.shape)) return 0;
  // Bounded by the shape's items because the fifth band starts at row 67, still inside the classic
  // menu.
  for (int k = 0; k < place.shape.items; ++k) {
    if (my >= place.top + MenuItems[k].bandTop && my <= place.top + MenuItems[k].bandBottom)
      return k + 1;
  }
  return 0;
}

MenuPoint MenuItemPoint(const MenuPlace& place, int item) {
  // item must be at least 1: MenuItemAt's 0 would index before the table.
  const MenuItem& band = MenuItems[item - 1];
  return {place.left + (BandLeft + BandRightOf(place.shape)) / 2,
          place.top + (band.bandTop + band.bandBottom) / 2};
}

std::vector<OutlineBox> GrowingOutline(const MenuPlace& place) {
  const int left = place.left, top = place.top;
  const int right = left + place.shape.width, bottom = top + place.shape.height;
  OutlineBox box;
  box.x1 = box.x2 = place.opensLeft ? right : left;
  box.y1 = box.y2 = place.opensUp ? bottom : top;
  std::vector<OutlineBox> boxes;
  // Each side stops on its own edge, so the classic menu gives 94 boxes, full height being reached
  // after 69 steps.
  while (box.x1 != left || box.y1 != top || box.x2 != right || box.y2 != bottom) {
    boxes.push_back(box);
    if (box.x1 > left) --box.x1;
    if (box.y1 > top) --box.y1;
    if (box.x2 < right) ++box.x2;
    if (box.y2 < bottom) ++box.y2;
  }
  return boxes;
}

int ClampDragX(int x) {
  return std::clamp(x, DragMinX, DragMaxX);
}

int ClampDragY(int y) {
  return std::clamp(y, DragMinY, DragMaxY);
}
