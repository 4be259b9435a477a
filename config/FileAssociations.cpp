// The file association editor: one file type at a time, looked up in and
// written to DATA\CONFIG\FILETYPE.CFG, and the switch for the whole feature.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Canvas.h"
#include "ConfigPages.h"
#include "Dialogs.h"
#include "Dos.h"
#include "FileListing.h"
#include "FileWindow.h"
#include "HiddenPointer.h"
#include "Modal.h"
#include "Paths.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "Text.h"
#include "Theme.h"

namespace {

// The page stands 80 pixels higher than the editor of one association alone
// did, so that the list of all of them fits below its controls.
constexpr int16_t Up = 80;

struct Line {
  int16_t x, y;
  const char* text;
};

constexpr Line Explanation[] = {
    {148, 150 - Up, "Using this editor you can associate files with programs, meaning"},
    {148, 166 - Up, "that if you for example run README.TXT, and TXT is associated"},
    {105, 182 - Up, "with EDIT.COM, EDIT.COM will run and open README.TXT for you."},
    {105, 214 - Up, "To associate a filetype with a program, type the filetype below. If a"},
    {105, 230 - Up, "program is already assigned with this filetype, it will automatically"},
    {105, 246 - Up, "show up in the \"Open with\" field. To remove an association, leave the"},
    {105, 262 - Up, "\"Open with\" field blank."},
};

struct Label {
  int16_t x, y;
  const char* text;
  int16_t markX1, markX2;  // the hot-key line 11 rows below the label's top
};

constexpr Label Labels[] = {{105, 294 - Up, "Filetype", 104, 110},
                            {182, 294 - Up, "Open with", 181, 188},
                            {105, 300, "Associations", 104, 110}};

void DrawEditor(AssociationLayout& l, const std::vector<KeyedControl>& controls) {
  DrawWindow(l.window);
  DrawImage(l.icon);
  DrawTextBox(l.typeBox, "");
  DrawTextBox(l.programBox, "");
  DrawControls(controls);
  const int colour = ThemeColors.ClrWindowText;
  DrawText("Edit file associations", 148, 133 - Up, colour, Font::Heading);
  for (const Line& line : Explanation) DrawText(line.text, line.x, line.y, colour, Font::Normal);
  for (const Label& label : Labels) DrawText(label.text, label.x, label.y, colour, Font::Heading);
  HiddenPointer hidden;
  for (const Label& label : Labels) {
    DrawLine(label.markX1, label.y + 11, label.markX2, label.y + 11, colour);
  }
}

// Whether the page may open: asks to switch the feature on when it is off.
bool AssociationsEnabled() {
  if (ReadSetting(Setting::AssignFileTypes) == "1") return true;
  if (!MessageBox("File associations disabled",
                  "File associations are currently disabled.\rDo you want to enable this feature?",
                  MessageKind::Question)) {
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
  DrawTextBox(l.typeBox, a.type);
  if (a.type.empty()) {
    a.program.clear();
  } else if (a.type != old) {
    a.program = ReadSetting(Paths::FileTypeCfg, a.type, "");
  } else {
    return;
  }
  DrawTextBox(l.programBox, a.program);
}

// The associations FILETYPE.CFG holds, by file type: each key with a value,
// upper case, as program launching reads it (the first entry of a key wins).
std::vector<Association> StoredAssociations() {
  std::vector<Association> stored;
  const std::optional<std::string> text = ReadFile(InstallPath() + Paths::FileTypeCfg);
  if (!text) return stored;
  std::set<std::string> seen;
  size_t pos = 0;
  for (std::string field; ReadField(*text, pos, field);) {
    if (field.size() < 2 || field[0] != '$') continue;
    const std::string type = ToUpper(field.substr(1));
    if (!seen.insert(type).second) continue;
    const std::string program = ReadSetting(Paths::FileTypeCfg, type, "");
    if (!program.empty()) stored.push_back({type, program});
  }
  std::sort(stored.begin(), stored.end(),
            [](const Association& x, const Association& y) { return x.type < y.type; });
  return stored;
}

// The list of the associations there are and the one picked in it.
struct AssociationList {
  std::vector<Association> entries;
  ListScroll scroll;

  // Reads them again, picking the row of type (none when it is not there).
  void Reload(const std::string& type) {
    entries = StoredAssociations();
    scroll.rows = AssociationRows;
    scroll.Reset(static_cast<int64_t>(entries.size()), 0);
    scroll.selected = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].type == type) scroll.Select(static_cast<int64_t>(i));
    }
  }

  void Draw() const {
    HiddenPointer hidden;
    for (int row = 0; row < AssociationRows; ++row) {
      const RectRecord r = AssociationRowRect(row);
      const int64_t index = scroll.top + row;
      const bool picked = index == scroll.selected;
      const int ink = DrawListRow(r, picked);
      if (index >= static_cast<int64_t>(entries.size())) continue;
      const Association& entry = entries[static_cast<size_t>(index)];
      DrawText(entry.type, r.x + 2, r.y + 2, ink, Font::System);
      DrawText(CutRight(ShownName(entry.program), 54), r.x + 2 + 7 * 6, r.y + 2, ink, Font::System);
    }
  }
};

// Makes the picked row the page's file type and program.
void ShowPicked(AssociationLayout& l, const AssociationList& list, Association& a) {
  if (list.scroll.selected < 0) return;
  a = list.entries[static_cast<size_t>(list.scroll.selected)];
  DrawTextBox(l.typeBox, a.type);
  DrawTextBox(l.programBox, a.program);
}

void SaveAssociation(const Association& a) {
  if (a.type.empty()) {
    MessageBox("No filetype specified", "You must specify a filetype before pressing\rsave.",
               MessageKind::Error);
    return;
  }
  WriteSetting(Paths::FileTypeCfg, a.type, a.program);
  if (a.program.empty()) {
    MessageBox("Association was removed",
               "Your file association has been removed and\rwill take effect immediately.",
               MessageKind::Information);
  } else {
    MessageBox("Association was saved",
               "Your file association has been saved and\rwill take effect immediately.",
               MessageKind::Information);
  }
}

// True when the user confirmed switching the feature off (which is then done).
bool DisableAssociations() {
  if (!MessageBox("Disable file associations",
                  "This will disable file associations in Tarvo\rand all of its acessories. Are "
                  "you sure?",
                  MessageKind::Question)) {
    return false;
  }
  WriteSetting(Setting::AssignFileTypes, "0");
  return true;
}

}  // namespace

AssociationLayout LayoutAssociations() {
  AssociationLayout l;
  SetRect(l.window, 92, 100 - Up, 455, 280 + Up + 92);
  l.window.caption.Set("File association editor");
  SetRect(l.icon, 105, 138 - Up, -1, -1);
  l.icon.name.Set("UNKNOWN");
  SetRect(l.typeBox, 105, 310 - Up, 50, 19);
  l.typeBox.maxLength = 3;
  SetRect(l.programBox, 182, 310 - Up, 287, 19);
  l.programBox.maxLength = 0;
  SetButton(l.browse, 473, 308 - Up, 62, 23, "&Browse");
  SetButton(l.disable, 105, 346 - Up, 84, 23, "&Disable");
  SetButton(l.save, 351, 346 - Up, 84, 23, "&Save");
  SetButton(l.close, 451, 346 - Up, 84, 23, "&Close");
  SetButton(l.remove, 451, 295, 84, 21, "&Remove");
  SetRect(l.list, 105, 320, 430, AssociationRows * 15 + 5);
  return l;
}

RectRecord AssociationRowRect(int row) {
  RectRecord r;
  SetRect(r, 107, 322 + 15 * row, 426, 14);
  return r;
}

void FileAssociationEditor() {
  if (!AssociationsEnabled()) return;
  AssociationLayout l = LayoutAssociations();
  // A click in the list: a key no keyboard gives.
  const std::string listClick = "list";
  const std::vector<KeyedControl> controls = {OnArea(l.typeBox, "f"), OnArea(l.programBox, "o"),
                                              OnButton(l.close),      OnButton(l.save),
                                              OnButton(l.disable),    OnButton(l.browse),
                                              OnButton(l.remove),     OnArea(l.list, listClick)};
  DrawEditor(l, controls);
  Association a;
  AssociationList list;
  list.Reload("");
  DrawTextBox(l.list, "");
  list.Draw();
  RunModal(controls, [&](const std::string& key) -> std::optional<int> {
    const int64_t page = AssociationRows - 1;
    const int64_t picked = list.scroll.selected;
    std::optional<int64_t> move;
    if (key == Keys::Up) move = picked - 1;
    if (key == Keys::Down) move = picked < 0 ? 0 : picked + 1;
    if (key == Keys::PageUp) move = picked - page;
    if (key == Keys::PageDown) move = picked + page;
    if (key == Keys::Home || (key == "a" && picked < 0)) move = 0;
    if (key == Keys::End) move = list.scroll.count - 1;
    if (key == listClick) {
      const int row = (ReadMouse().y - AssociationRowRect(0).y) / 15;
      if (row >= 0 && row < AssociationRows) move = list.scroll.top + row;
    }
    if (move && !list.entries.empty()) {
      list.scroll.Select(std::max<int64_t>(*move, 0));
      list.Draw();
      ShowPicked(l, list, a);
    } else if (key == "r" || key == Keys::Delete) {
      if (picked >= 0) {
        Association removed = list.entries[static_cast<size_t>(picked)];
        removed.program.clear();
        SaveAssociation(removed);
        list.Reload("");
        list.Draw();
        a = Association{};
        DrawTextBox(l.typeBox, a.type);
        DrawTextBox(l.programBox, a.program);
      }
    } else if (key == "f") {
      EditType(l, a);
    } else if (key == "o") {
      EditTextBox(l.programBox, a.program);
      DrawTextBox(l.programBox, a.program);
    } else if (key == "b") {
      // A chosen program keeps its letter case: a host program's
      // path names it only so.
      if (const std::optional<std::string> chosen =
              PickForBox(FileWindowMode::PickFile, a.program, ProgramTextOf, 256)) {
        a.program = *chosen;
        DrawTextBox(l.programBox, a.program);
      }
    } else if (key == "c" || key == Keys::Escape) {
      return 0;
    } else if (key == "s") {
      SaveAssociation(a);
      list.Reload(a.type);
      list.Draw();
    } else if (key == "d") {
      if (DisableAssociations()) return 0;
    }
    return std::nullopt;
  });
}
