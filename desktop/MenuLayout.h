// The decisions of the link menu and of moving a link, kept apart from the
// drawing so that they can be checked on their own.
#pragma once

#include <vector>

// The menu is the rectangle (left, top)-(left + 94, top + 69).
constexpr int MenuWidth = 94;
constexpr int MenuHeight = 69;

// The menu's size and how many of the items it has: the four of the classic
// menu, or with today's habits a fifth, "Move to group...", in a menu wide
// enough for it.
struct MenuShape {
  int width = MenuWidth;
  int height = MenuHeight;
  int items = 4;
};
inline constexpr MenuShape ClassicMenu{};
inline constexpr MenuShape GroupsMenu{108, 85, 5};

struct MenuPlace {
  int left = 0;
  int top = 0;
  bool opensLeft = false;  // the point is the menu's right edge
  bool opensUp = false;    // the point is the menu's bottom edge
  MenuShape shape;
};

// The items, top to bottom, with their hot keys and rows.
struct MenuItem {
  const char* text;
  char key;
  int textY;    // text row, from the menu's top
  int lineY;    // row of the hot-key line
  int bandTop;  // highlight band and hover rows
  int bandBottom;
  int lineX1 = 5, lineX2 = 12;  // columns of the hot-key line, from the menu's left
};

inline constexpr MenuItem MenuItems[5] = {{"Open/run", 'o', 6, 17, 3, 18},
                                          {"Customize..", 'c', 22, 33, 19, 34},
                                          {"Move", 'm', 38, 49, 35, 51},
                                          {"Remove", 'r', 54, 65, 52, 66},
                                          {"Move to group...", 'g', 70, 81, 67, 82, 57, 64}};

// Columns of every item's band and hover area, from the menu's left: from
// BandLeft to the menu's width less BandLeft (92 in the classic menu).
inline constexpr int BandLeft = 2;
inline int BandRightOf(const MenuShape& shape) {
  return shape.width - BandLeft;
}

// Where the menu of shape opened at (x, y) lies: to the right of and below
// the point while it fits on the 640x480 screen, else to the left of it or
// above it.
MenuPlace PlaceMenu(int x, int y, const MenuShape& shape = ClassicMenu);

// The item (1 "Open/run" to the menu's last) whose highlight band holds the
// point, or 0 for none.
int MenuItemAt(const MenuPlace& place, int mx, int my);

// The middle of item's (1..) highlight band, where a click chooses it.
struct MenuPoint {
  int x, y;
};
MenuPoint MenuItemPoint(const MenuPlace& place, int item);

struct OutlineBox {
  int x1, y1, x2, y2;
};
// The outlines of the opening animation in drawing order: a point at the
// corner nearest the opening point, every side that has not reached the
// menu's edge moving one pixel outwards per step. The full menu is never one
// of them (the panel is drawn over it straight after).
std::vector<OutlineBox> GrowingOutline(const MenuPlace& place);

// The limits of the icon centre while a link is moved, so that the 32x32 icon
// stays on the screen and below the menu bar (top-left 0..608 x 30..448).
constexpr int DragMinX = 16;
constexpr int DragMaxX = 624;
constexpr int DragMinY = 46;
constexpr int DragMaxY = 464;
// How far one arrow key moves the pointer.
constexpr int ArrowStep = 15;

int ClampDragX(int x);
int ClampDragY(int y);
