// Importing installed applications as desktop links: the "Add installed
// applications" screen lists the applications the Linux desktop offers (name
// and icon), the user picks one or several, and each becomes a link whose
// caption is the application's name (cut to the field at a word where it can
// be), whose program is its desktop-file id (started as the desktop starts it,
// see OuterLoop.h) and whose icon is the application's icon from the icon
// theme, converted to the shell's 32x32 16 colours and stored in DATA\IMAGES.
// The links go to the free places of the link area, never onto another link,
// and those that do not fit into groups (ImportRoom.h).
//
// Keys: Up and Down move the cursor, Page Up/Down, Home and End jump, Space
// picks or drops the cursor's application (a click on a row does both), the
// wheel and the arrow buttons scroll; Enter or "a" adds the picked
// applications (the cursor's one when none is picked); Escape or "c" cancels.
// With today's habits letters typed while the list has the focus jump to the
// first name starting with them (the hot keys are then Ctrl or Alt with the
// letter), and a search field ("Search:", Tab or Alt+S) shows only the names
// that hold what is typed into it; Escape there empties it first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Applications.h"
#include "LinkPage.h"
#include "Widgets.h"

// The rows the list shows at once.
constexpr int ImportRows = 8;

struct ImportLayout {
  WindowRecord window;  // "Add installed applications"
  TextBoxRecord list;   // the sunken area of the rows
  ButtonRecord scrollUp, scrollDown;
  ButtonRecord add, cancel;  // "Add links" and "Cancel"
  LabelRecord searchLabel;   // "Search:", with today's habits
  TextBoxRecord search;
};
// The screen, with the search field of today's habits or without.
ImportLayout LayoutImport(bool withSearch = false);
// Row 0..ImportRows-1 of the list: the rectangle it fills.
RectRecord ImportRowRect(int row);

// Text of the host (UTF-8) in the shell's code page; a character the code
// page lacks, or a byte that is not UTF-8, becomes "?".
std::string ShellText(const std::string& utf8);

// A link caption of at most width characters from a name in the shell's code
// page: the name itself when it fits; else cut after the last whole word that
// fits, when that keeps at least half of the field, else cut at the field;
// blanks and the signs " -:,;(/" left at the cut end are dropped.
std::string LinkCaption(const std::string& name, size_t width = 25);

// The DATA\IMAGES name (at most 8 characters) of an application icon: up to
// four letters or digits of the last part of the icon's name between dots
// that has three letters (or of its file name), in capitals, then the four
// hex digits of tag.
std::string ImportedIconName(const std::string& iconName, uint16_t tag);

// Converts the icon an entry names (found in the icon theme near 32 pixels)
// and stores it in DATA\IMAGES, unless an icon of the same pixels is stored
// there already under its name: the image name, or "" when the icon cannot be
// found or read.
std::string StoreApplicationIcon(const std::string& iconName);

// Runs the screen over what is drawn (saved and restored around it) on the
// given applications; the ones the user picked, in list order (empty when
// cancelled).
std::vector<Application> PickApplications(const std::vector<Application>& apps);

// Makes links of apps on page in place of link index (the record being
// added), placed as ImportRoom.h tells, and saves the page: how many found no
// room and were not added.
size_t AddApplicationLinks(LinkPage& page, size_t index, const std::vector<Application>& apps);

// The whole import from the link editor's link index of page: the screen on
// the installed applications (or a message when there are none), then the
// links. True when links were added.
bool ImportApplications(LinkPage& page, size_t index);
