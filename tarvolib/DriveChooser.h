// The drive chooser: the home folder and every mapped drive in a small list
// over a saved screen (restored when it closes). Arrows, Home, End, Page Up
// and Page Down move; Enter or "o" (or a second click on a row) chooses,
// Escape or "c" cancels.
#pragma once

#include <optional>
#include <string>

#include "Widgets.h"

// The host directory chosen, or nothing.
std::optional<std::string> ChooseDrive();

struct DriveChooserLayout {
  WindowRecord window;  // "Choose a drive"
  TextBoxRecord list;
  ButtonRecord ok, cancel;
};
DriveChooserLayout LayoutDriveChooser();
// Row 0..13 of the drive chooser's list.
RectRecord DriveRowRect(int row);
