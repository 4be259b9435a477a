// The bars along the top of a page of links: the desktop's menu bar of four
// buttons, and a group page's bar with the group's name and "Back".
#pragma once

#include <string>
#include <vector>

#include "Widgets.h"

// The menu bar's buttons, left to right.
struct MenuBarLayout {
  ButtonRecord addLink, execute, about, exit;
};
MenuBarLayout LayoutMenuBar();
// A group page's bar: the desktop's "Add link", "Execute" and "About...",
// "Back" where the desktop has "Exit", and between them a title strip with
// the group's name.
struct GroupBarLayout {
  ButtonRecord addLink, execute, about, back;
  RectRecord title;
};
GroupBarLayout LayoutGroupBar();

// What a bar button does.
enum class BarCommand { AddLink, Execute, About, Exit, Back };

// A bar button and its command.
struct MenuCommand {
  ButtonRecord button;
  BarCommand command;
};

// The bar along the top of a page: its buttons in polling order, and for a
// group page the group's name in a title strip.
struct PageBar {
  std::vector<MenuCommand> commands;
  std::string title;
  RectRecord titleStrip{};
  bool Group() const { return !title.empty(); }
};
// The desktop's menu bar, and the bar of the group named name.
PageBar DesktopBar();
PageBar GroupBar(const std::string& name);

// Slides a bar in (rows 0-28, animated when the Animations setting is on) and
// draws its buttons and title.
void ShowBar(const PageBar& bar);
// The same for the desktop's menu bar.
void ShowMenuBar();
// Slides the bar away (to rows 0-2): the same for every page.
void HideMenuBar();
