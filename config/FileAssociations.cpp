// The file association editor: one file type at a time, looked up in and
// written to DATA\CONFIG\FILETYPE.CFG, and the switch for the whole feature.
#include <optional>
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
constexpr int Up = 80;

struct Line {
  int x, y;
  const char* text;
};

// The first two lines start at x 148 to leave room for the icon at x 105; the rest go back to 105.
// Lines are 16 pixels apart, with 32 between the two paragraphs.
constexpr Line Explanation[] = {
    {148, 150 - Up, "Using this editor you can associate files with programs, meaning"},
    {148, 166 - Up, "that if you for example run README.TXT, and TXT is associated"},
    {105, 182 - Up, "with EDIT.COM, EDIT.COM will run and open README.TXT for you."},
    {105, 214 - Up, "To associate a filetype with a program, type the filetype below. If a"},
    {105, 230 - Up, "program is already assigned with this filetype, it will automatically"},
    {105, 246 - Up, "show up in the \"Open with\" field. To remove an association, leave the"},
    {105, 262 - Up, "\"Open with\" field blank."},
};

void DrawEditor(AssociationLayout& l, const ControlSet& controls) {
  DrawWindow(l.window);
  DrawImage(l.icon);
  controls.Draw();
  const int colour = ThemeColors.ClrWindowText;
  DrawText("Edit file associations", 148, 133 - Up, colour, Font::Heading);
  for (const Line& line : Explanation) DrawText(line.text, line.x, line.y, colour, Font::Normal);
}

// Whether the page may open: asks to switch the feature on when it is off.
bool AssociationsEnabled() {
  // Any value but "1" counts as off.
  if (ReadSetting(Setting::AssignFileTypes) == "1") return true;
  if (!MessageBox("File associations disabled",
                  "File associations are currently disabled.\rDo you want to enable this feature?",
                  MessageKind::Question)) {
    return false;
  }
  // Written before the page opens, so the feature stays on even when the page is closed without a
  // change.
  WriteSetting(Setting::AssignFileTypes, "1");
  return true;
}

// Meant for the steps that follow Save or Remove; the default case stands for Saved, so any other
// step would be reported as a save.
void SayWritten(AssociationStep step) {
  switch (step) {
    case AssociationStep::NoType:
      MessageBox("No filetype specified", "You must specify a filetype before pressing\rsave.",
                 MessageKind::Error);
      break;
    case AssociationStep::Removed:
      MessageBox("Association was removed",
                 "Your file association has been removed and\rwill take effect immediately.",
                 MessageKind::Information);
      break;
    default:
      MessageBox("Association was saved",
                 "Your file association has been saved and\rwill take effect immediately.",
                 MessageKind::Information);
      break;
  }
}

// Whether the user confirmed switching the feature off.
bool ConfirmDisable() {
  return MessageBox("Disable file associations",
                    "This will disable file associations in Tarvo\rand all of its acessories. Are "
                    "you sure?",
                    MessageKind::Question);
}

}  // namespace

// Controls of the single-association part carry - Up, while the Remove button, the list and its
// label have their final positions: Save ends at y 289, Remove starts at 295. The window runs from
// y 20 to 20 + 452 = 472, within the 480 lines of the screen.
AssociationLayout LayoutAssociations() {
  AssociationLayout l;
  SetRect(l.window, 92, 100 - Up, 455, 280 + Up + 92);
  l.window.caption.Set("File association editor");
  SetRect(l.icon, 105, 138 - Up, -1, -1);
  l.icon.name.Set("UNKNOWN");
  SetLabel(l.typeLabel, 105, 294 - Up, "&Filetype");
  SetRect(l.typeBox, 105, 310 - Up, 50, 19);
  l.typeBox.maxLength = 3;
  SetLabel(l.programLabel, 182, 294 - Up, "&Open with");
  SetRect(l.programBox, 182, 310 - Up, 287, 19);
  l.programBox.maxLength = 0;
  SetButton(l.browse, 473, 308 - Up, 62, 23, "&Browse");
  SetButton(l.disable, 105, 346 - Up, 84, 23, "&Disable");
  SetButton(l.save, 351, 346 - Up, 84, 23, "&Save");
  SetButton(l.close, 451, 346 - Up, 84, 23, "&Close");
  SetButton(l.remove, 451, 295, 84, 21, "&Remove");
  SetLabel(l.listLabel, 105, 300, "&Associations");
  l.listLabel.mark = LabelRecord::MarkLine{-1, 5, 11};
  SetRect(l.list, 105, 320, 430, AssociationRows * 15 + 5);
  return l;
}

// The 15-pixel step has to agree with the row height given to the ListBox and with the list's
// height in LayoutAssociations. Row 8 starts at 322 + 120 = 442 and ends at 456, inside the list's
// end at 460.
RectRecord AssociationRowRect(int row) {
  RectRecord r;
  SetRect(r, 107, 322 + 15 * row, 426, 14);
  return r;
}

void FileAssociationEditor() {
  if (!AssociationsEnabled()) return;
  AssociationLayout l = LayoutAssociations();
  AssociationModel model;
  // A reference to the model's own vector, so the list shows the new entries after the model reads
  // the file again.
  const std::vector<Association>& entries = model.Entries();
  ListBox list(model.Cursor(), l.list, AssociationRowRect(0), 15,
               [&](const RectRecord& r, size_t index, int ink) {
                 DrawText(entries[index].type, r.x + 2, r.y + 2, ink, Font::System);
                 // The program starts six characters of 7 pixels after the type; its 54 characters
                 // at most take 378 pixels and end at x 529, within the row's end at 533.
                 DrawText(CutRight(ShownName(entries[index].program), 54), r.x + 2 + 7 * 6, r.y + 2,
                          ink, Font::System);
               });
  using Action = AssociationAction;
  ControlList<Action> controls = {
      TextBoxControl(l.typeBox, model.Boxes().type, Action::EditType).Labelled(l.typeLabel),
      TextBoxControl(l.programBox, model.Boxes().program, Action::EditProgram)
          .Labelled(l.programLabel),
      ButtonControl(l.close, Action::Close).Cancel(),
      ButtonControl(l.save, Action::Save),
      ButtonControl(l.disable, Action::Disable),
      ButtonControl(l.browse, Action::Browse),
      ButtonControl(l.remove, Action::Remove).Key(Keys::Delete),
      ListBoxControl(list, Action::List).Labelled(l.listLabel)};
  DrawEditor(l, controls);
  const auto drawBoxes = [&] {
    DrawTextBox(l.typeBox, model.Boxes().type);
    DrawTextBox(l.programBox, model.Boxes().program);
  };
  RunModal(controls, [&](const ModalEvent<Action>& event) -> std::optional<int> {
    if (!event.action) return std::nullopt;
    // Pressed on the list means its hot key, which Act treats apart from a picked row; the other
    // actions ignore the flag.
    const AssociationStep step = model.Act(*event.action, event.trigger != Trigger::Pressed);
    switch (step) {
      case AssociationStep::Boxes:
        // The hot key may have made Act select the first row itself, so the list is brought up to
        // date along with the boxes.
        list.Refresh();
        drawBoxes();
        break;
      case AssociationStep::EditType: {
        // Copied first, as the edit changes the model's string in place and TypeEdited needs the
        // old type to compare.
        const std::string before = model.Boxes().type;
        EditTextBox(l.typeBox, model.TypeToEdit(), controls.HotKeys());
        const bool programChanged = model.TypeEdited(before);
        // Drawn even when the type stayed the same: TypeEdited may have dropped a dot or put the
        // letters in capitals.
        DrawTextBox(l.typeBox, model.Boxes().type);
        if (programChanged) DrawTextBox(l.programBox, model.Boxes().program);
        break;
      }
      case AssociationStep::EditProgram:
        EditTextBox(l.programBox, model.ProgramToEdit(), controls.HotKeys());
        DrawTextBox(l.programBox, model.Boxes().program);
        break;
      case AssociationStep::Browse:
        // A chosen program keeps its letter case: a host program's path
        // names it only so.
        if (const std::optional<std::string> chosen =
                PickForBox(FileWindowMode::PickFile, model.Boxes().program, ProgramTextOf, 256)) {
          model.ProgramToEdit() = *chosen;
          DrawTextBox(l.programBox, model.Boxes().program);
        }
        break;
      case AssociationStep::NoType:
        // Save stopped before writing, so neither the list nor the boxes need drawing.
        SayWritten(step);
        break;
      case AssociationStep::Saved:
      case AssociationStep::Removed:
        SayWritten(step);
        list.DrawRows();
        // Remove empties the boxes, whereas after Save they still hold what was written.
        if (*event.action == Action::Remove) drawBoxes();
        break;
      case AssociationStep::AskDisable:
        // Declining keeps the page open; confirming closes it, as the page opens only with the
        // feature on.
        if (!ConfirmDisable()) break;
        model.Disable();
        return 0;
      case AssociationStep::Close:
        return 0;
      case AssociationStep::None:
        break;
    }
    return std::nullopt;
  });
}
