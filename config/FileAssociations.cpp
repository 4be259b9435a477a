// The file association editor: one file type at a time, looked up in and
// written to DATA\CONFIG\FILETYPE.CFG, and the switch for the whole feature.
#include <optional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "ConfigPages.h"
#include "Dialogs.h"
#include "Dos.h"
#include "FileWindow.h"
#include "HiddenPointer.h"
#include "Modal.h"
#include "Paths.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "Text.h"
#include "Theme.h"

namespace {

struct Line {
  int16_t x, y;
  const char* text;
};

constexpr Line Explanation[] = {
    {148, 150, "Using this editor you can associate files with programs, meaning"},
    {148, 166, "that if you for example run README.TXT, and TXT is associated"},
    {105, 182, "with EDIT.COM, EDIT.COM will run and open README.TXT for you."},
    {105, 214, "To associate a filetype with a program, type the filetype below. If a"},
    {105, 230, "program is already assigned with this filetype, it will automatically"},
    {105, 246, "show up in the \"Open with\" field. To remove an association, leave the"},
    {105, 262, "\"Open with\" field blank."},
};

struct Label {
  int16_t x, y;
  const char* text;
  int16_t markX1, markX2;  // the hot-key line on row 305
};

constexpr Label Labels[] = {{105, 294, "Filetype", 104, 110}, {182, 294, "Open with", 181, 188}};

void DrawEditor(AssociationLayout& l, const std::vector<Control>& controls) {
  DrawWindow(l.window);
  DrawImage(l.icon);
  DrawTextBox(l.typeBox, "", 0);
  DrawTextBox(l.programBox, "", 0);
  DrawControls(controls);
  const int colour = ThemeColors.ClrWindowText;
  DrawText("Edit file associations", 148, 133, colour, 1);
  for (const Line& line : Explanation) DrawText(line.text, line.x, line.y, colour, 2);
  for (const Label& label : Labels) DrawText(label.text, label.x, label.y, colour, 1);
  HiddenPointer hidden;
  for (const Label& label : Labels) DrawLine(label.markX1, 305, label.markX2, 305, colour);
}

// Whether the page may open: asks to switch the feature on when it is off.
bool AssociationsEnabled() {
  if (ReadSetting(Setting::AssignFileTypes) == "1") return true;
  if (MessageBox("File associations disabled",
                 "File associations are currently disabled.\rDo you want to enable this feature?",
                 3) != -1) {
    return false;
  }
  WriteSetting(Setting::AssignFileTypes, "1");
  return true;
}

// The page's two texts: the file type (upper case, no leading dot; its key is
// looked up without regard to case) and the program that opens it, as typed:
// a Linux program's name has its own letter case.
struct Association {
  std::string type;
  std::string program;
};

void EditType(AssociationLayout& l, Association& a) {
  const std::string old = a.type;
  EditTextBox(l.typeBox, a.type);
  if (!a.type.empty() && a.type[0] == '.') a.type.erase(0, 1);
  a.type = ToUpper(a.type);
  DrawTextBox(l.typeBox, a.type, 0);
  if (a.type.empty()) {
    a.program.clear();
  } else if (a.type != old) {
    a.program = ReadSetting(Paths::FileTypeCfg, a.type, "");
  } else {
    return;
  }
  DrawTextBox(l.programBox, a.program, 0);
}

void SaveAssociation(const Association& a) {
  if (a.type.empty()) {
    MessageBox("No filetype specified", "You must specify a filetype before pressing\rsave.", 4);
    return;
  }
  WriteSetting(Paths::FileTypeCfg, a.type, a.program);
  if (a.program.empty()) {
    MessageBox("Association was removed",
               "Your file association has been removed and\rwill take effect immediately.", 1);
  } else {
    MessageBox("Association was saved",
               "Your file association has been saved and\rwill take effect immediately.", 1);
  }
}

// True when the user confirmed switching the feature off (which is then done).
bool DisableAssociations() {
  if (MessageBox("Disable file associations",
                 "This will disable file associations in Tarvo\rand all of its acessories. Are "
                 "you sure?",
                 3) != -1) {
    return false;
  }
  WriteSetting(Setting::AssignFileTypes, "0");
  return true;
}

}  // namespace

AssociationLayout LayoutAssociations() {
  AssociationLayout l;
  SetRect(l.window, 92, 100, 455, 280);
  l.window.caption.Set("File association editor");
  SetRect(l.icon, 105, 138, -1, -1);
  l.icon.name.Set("UNKNOWN");
  SetRect(l.typeBox, 105, 310, 50, 19);
  l.typeBox.maxLength = 3;
  SetRect(l.programBox, 182, 310, 287, 19);
  l.programBox.maxLength = 0;
  SetButton(l.browse, 473, 308, 62, 23, "Browse", 1);
  SetButton(l.disable, 105, 346, 84, 23, "Disable", 1);
  SetButton(l.save, 351, 346, 84, 23, "Save", 1);
  SetButton(l.close, 451, 346, 84, 23, "Close", 1);
  return l;
}

void FileAssociationEditor() {
  if (!AssociationsEnabled()) return;
  AssociationLayout l = LayoutAssociations();
  const std::vector<Control> controls = {OnArea(l.typeBox, "f"), OnArea(l.programBox, "o"),
                                         OnButton(l.close),      OnButton(l.save),
                                         OnButton(l.disable),    OnButton(l.browse)};
  DrawEditor(l, controls);
  Association a;
  RunModal(controls, [&](const std::string& key) -> std::optional<int> {
    if (key == "f") {
      EditType(l, a);
    } else if (key == "o") {
      EditTextBox(l.programBox, a.program);
      DrawTextBox(l.programBox, a.program, 0);
    } else if (key == "b") {
      // A chosen program keeps its letter case: a host program's
      // path names it only so.
      if (const std::optional<std::string> chosen =
              PickForBox(FileWindowMode::PickFile, a.program, ProgramTextOf, 256)) {
        a.program = *chosen;
        DrawTextBox(l.programBox, a.program, 0);
      }
    } else if (key == "c" || key == Keys::Escape) {
      return 0;
    } else if (key == "s") {
      SaveAssociation(a);
    } else if (key == "d" && DisableAssociations()) {
      return 0;
    }
    return std::nullopt;
  });
}
