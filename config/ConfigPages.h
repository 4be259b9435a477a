// The configuration hub's pages and the layouts of all four screens (tests find
// the controls through these).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AssociationModel.h"
#include "Images.h"
#include "Widgets.h"

// The hub's pages: theme selector, file associations, other settings, and
// with today's habits the drives.
constexpr int HubPageCount = 4;
struct HubLayout {
  int pages = 3;  // the pages shown: 3, or 4 with today's habits
  WindowRecord window;
  ButtonRecord pictures[HubPageCount];  // one picture button a page
  ImageRecord icons[HubPageCount];
  LabelRecord titles[HubPageCount];  // right of the pictures, naming the pages
  ButtonRecord close;
};
// The hub window centred on the screen as the three classic pages have it; a
// fourth page makes it one row taller below, the others staying in place.
HubLayout LayoutHub();

// The drives page: the drive table's mappings in a list, and the buttons that
// add (through the folder picker), change and remove them.
constexpr int DriveTableRows = 9;
struct DrivesLayout {
  WindowRecord window;
  LabelRecord listLabel;  // "Drives:" above the list
  TextBoxRecord well;
  RectRecord firstRow;
  ButtonRecord up, down;
  RectRecord track;
  ButtonRecord add, change, remove, close;
};
DrivesLayout LayoutDrives();
// Row 0..DriveTableRows-1 of the list.
RectRecord DriveTableRowRect(int row);

// A row of the drives page: a drive letter and its folder, and where it comes
// from.
struct DriveRow {
  char letter = 0;
  std::string folder;
  bool inTable = false;       // the drive table has the letter
  bool fromVariable = false;  // TARVO_DRIVE_<L> gives its folder in this run
};
// Every drive there is (see MappedDrives), in letter order.
std::vector<DriveRow> DriveRowsNow();
// A row's text in the list: "D:  folder" (the folder cut at its start to fit
// the row), with " (TARVO_DRIVE_D)" when the variable gives it.
std::string DriveRowText(const DriveRow& row, size_t columns);
// The changes of the page, each saved at once; "" when done, else why not.
// AddDriveFor maps the first free letter from D: to folder (a folder may
// already have letters); ChangeDriveFolder gives a letter of the table another
// folder; RemoveDriveLetter takes a letter out of the table.
std::string AddDriveFor(const std::string& folder, char* added = nullptr);
std::string ChangeDriveFolder(char letter, const std::string& folder);
std::string RemoveDriveLetter(char letter);

struct ThemeSelectorLayout {
  WindowRecord window;
  RectRecord preview;  // the frame the miniature desktop is drawn in
  ButtonRecord previous, save, cancel, next;
};
ThemeSelectorLayout LayoutThemeSelector();

struct AssociationLayout {
  WindowRecord window;
  ImageRecord icon;
  LabelRecord typeLabel, programLabel;  // "Filetype" and "Open with" above their boxes
  TextBoxRecord typeBox, programBox;
  ButtonRecord browse;  // "Browse", beside the program box
  ButtonRecord disable, save, close;
  TextBoxRecord list;     // the associations there are, one a row
  ButtonRecord remove;    // "Remove", for the row picked in the list
  LabelRecord listLabel;  // "Associations" above the list
};
// Row 0..AssociationRows-1 of the page's list.
RectRecord AssociationRowRect(int row);
AssociationLayout LayoutAssociations();

// The options in their table order: descriptions, targets, link menu, link
// removal, animations, exit confirmation, grey-out, today's habits, and with
// today's habits the desktop's file manager.
constexpr int OptionCount = 9;
struct OtherSettingsLayout {
  int options = OptionCount - 1;  // the options shown: all but the last, or all with today's habits
  WindowRecord window;
  RectRecord desktopFrame, variousFrame;
  CheckBoxRecord boxes[OptionCount];
  LabelRecord labels[OptionCount];  // right of their boxes
  ButtonRecord save, cancel;
};
// The page as the classic options have it; the option of today's habits
// makes it one row taller below, the others staying in place.
OtherSettingsLayout LayoutOtherSettings();

// A page that can change how the desktop looks returns true when it did, so
// that the hub repaints the desktop when it closes instead of restoring it.
//
// Steps through the themes of DATA\THEMES with a live preview; Save records the
// chosen one as ThemeFile (a change of the look).
bool ThemeSelector();
// Edits one file association at a time in DATA\CONFIG\FILETYPE.CFG and
// switches AssignFileTypes.
void FileAssociationEditor();
// The behaviour settings as check boxes; Save writes those shown. A
// toggle of the captions or of the targets beside them counts as a change of
// the look, saved or not.
bool OtherSettings();
// Lists, adds, changes and removes the drives of the drive table.
void DrivesPage();
