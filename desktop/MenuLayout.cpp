#include "MenuLayout.h"

#include <algorithm>

#include "Canvas.h"

MenuPlace PlaceMenu(int16_t x, int16_t y, const MenuShape& shape) {
  MenuPlace place;
  place.shape = shape;
  place.opensLeft = x + shape.width > ScreenWidth - 1;
  place.opensUp = y + shape.height > ScreenHeight - 1;
  place.left = place.opensLeft ? static_cast<int16_t>(x - shape.width) : x;
  place.top = place.opensUp ? static_cast<int16_t>(y - shape.height) : y;
  return place;
}

int16_t MenuItemAt(const MenuPlace& place, int16_t mx, int16_t my) {
  if (mx < place.left + BandLeft || mx > place.left + BandRightOf(place.shape)) return 0;
  for (int16_t k = 0; k < place.shape.items; ++k) {
    if (my >= place.top + MenuItems[k].bandTop && my <= place.top + MenuItems[k].bandBottom)
      return static_cast<int16_t>(k + 1);
  }
  return 0;
}

MenuPoint MenuItemPoint(const MenuPlace& place, int16_t item) {
  const MenuItem& band = MenuItems[item - 1];
  return {static_cast<int16_t>(place.left + (BandLeft + BandRightOf(place.shape)) / 2),
          static_cast<int16_t>(place.top + (band.bandTop + band.bandBottom) / 2)};
}

std::vector<OutlineBox> GrowingOutline(const MenuPlace& place) {
  const int16_t left = place.left, top = place.top;
  const auto right = static_cast<int16_t>(left + place.shape.width),
             bottom = static_cast<int16_t>(top + place.shape.height);
  OutlineBox box;
  box.x1 = box.x2 = place.opensLeft ? right : left;
  box.y1 = box.y2 = place.opensUp ? bottom : top;
  std::vector<OutlineBox> boxes;
  while (box.x1 != left || box.y1 != top || box.x2 != right || box.y2 != bottom) {
    boxes.push_back(box);
    if (box.x1 > left) --box.x1;
    if (box.y1 > top) --box.y1;
    if (box.x2 < right) ++box.x2;
    if (box.y2 < bottom) ++box.y2;
  }
  return boxes;
}

int16_t ClampDragX(int x) {
  return static_cast<int16_t>(std::clamp<int>(x, DragMinX, DragMaxX));
}

int16_t ClampDragY(int y) {
  return static_cast<int16_t>(std::clamp<int>(y, DragMinY, DragMaxY));
}
