// The link editor dialog.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Images.h"
#include "LinkEditorModel.h"
#include "LinkPage.h"
#include "Widgets.h"

struct LinkEditorLayout {
  WindowRecord window;  // "Add desktop link" or "Customize desktop link"
  TextBoxRecord captionBox, programBox, parametersBox, pathBox;
  LabelRecord captionLabel, programLabel, parametersLabel, pathLabel;  // above their boxes
  ButtonRecord previous, next;             // "<" and ">" beside the icon well
  ButtonRecord browseProgram, browsePath;  // "Browse" beside the program and path boxes
  ButtonRecord ok, cancel;                 // "Add link" or "Save", and "Cancel"
  ButtonRecord menu;                       // "Menu": installed applications (add mode only)
  ButtonRecord group;                      // "Group": a new group (add mode, today's habits)
  ButtonRecord dos;                        // "DOS...": shown for a DOS program only
  RectRecord well;                         // the etched frame around the icon
  CheckBoxRecord pause;
  LabelRecord pauseLabel;  // "Pause after execution"
  // With today's habits, below the pause box (the window one row taller, its
  // buttons one row lower): "Runs in its own window".
  bool hasOwnWindow = false;
  CheckBoxRecord ownWindow;
  LabelRecord ownWindowLabel;
  ImageRecord icon;
};
// The editor's records; the dialog stands at a fixed place on the screen.
// With today's habits (read here) it holds the "Runs in its own window" box.
LinkEditorLayout LayoutLinkEditor(LinkEditorMode mode);

// Edits link index of page. In add mode "Menu" (key "m") offers the installed
// applications instead (see AppImport.h): the links made of them are saved
// and the editor closes as confirmed. With today's habits, "Group" (key "g")
// makes the record a new group's link instead, named by the caption ("New
// group" while it is the default one), with the icon stepped to or FOLDER.
// While the program is a DOS program, "DOS..." (key "o") opens its "DOS
// settings" page (LinkDosSettings.h), whose settings are written to its
// profile when the link is saved. Returns true when the record was written
// and the page saved, false when cancelled.
bool EditLink(LinkPage& page, size_t index, LinkEditorMode mode);
