// The configuration hub's pages and the layouts of all four screens (tests find
// the controls through these).
#pragma once

#include <cstdint>

#include "AssociationModel.h"
#include "Images.h"
#include "Widgets.h"

// The hub's pages: theme selector, file associations, other settings.
constexpr int HubPageCount = 3;
struct HubLayout {
  WindowRecord window;
  ButtonRecord pictures[HubPageCount];  // one picture button a page
  ImageRecord icons[HubPageCount];
  LabelRecord titles[HubPageCount];  // right of the pictures, naming the pages
  ButtonRecord close;
};
// The hub window centred on the screen.
HubLayout LayoutHub();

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

// The eight options in their table order: descriptions, targets, link menu,
// link removal, animations, exit confirmation, grey-out, today's habits.
constexpr int OptionCount = 8;
struct OtherSettingsLayout {
  WindowRecord window;
  RectRecord desktopFrame, variousFrame;
  CheckBoxRecord boxes[OptionCount];
  LabelRecord labels[OptionCount];  // right of their boxes
  ButtonRecord save, cancel;
};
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
// The eight behaviour settings as check boxes; Save writes all eight. A
// toggle of the captions or of the targets beside them counts as a change of
// the look, saved or not.
bool OtherSettings();
