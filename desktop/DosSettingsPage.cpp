/*
 * Runs the settings page of one DOS program as a modal window. RunDosSettings builds a DosPage
 * from the layout and the given settings, draws it, and passes each action that RunModal reports
 * to Act. Act changes the DosSettingsModel first and then redraws just the records concerned, so
 * the model holds the truth and the layout records only mirror it. The texts of the boxes go into
 * the model as they are and are judged by its Result when OK is chosen. The page ends only when
 * Act returns a value, confirmed or cancelled; until then it stays open.
 */
#include "DosSettingsPage.h"

#include <filesystem>
#include <vector>

#include "CodePage.h"
#include "Control.h"
#include "Dialogs.h"
#include "Dos.h"
#include "DosPrograms.h"
#include "DosSettingsModel.h"
#include "FileWindow.h"
#include "Modal.h"
#include "Screens.h"
#include "Text.h"
#include "Theme.h"

namespace {

// The window's corner.
constexpr int X = 90, Y = 40;

enum class DosAction {
  Speed,
  MachineBack,
  MachineOn,
  Memory,
  SoundBack,
  SoundOn,
  FullScreen,
  OwnFolder,
  Letter0,
  Browse0,
  Remove0,
  Letter1,
  Browse1,
  Remove1,
  Commands,
  Add,
  Change,
  Remove,
  Ok,
  Cancel,
};

// The actions of image slot 0 and 1, in that order.
constexpr DosAction LetterActions[] = {DosAction::Letter0, DosAction::Letter1};
// Indexed by slot in DosPage's constructor, which runs up to MaxDiskImages, so each of these
// arrays needs an entry for every slot. Act turns the action back into the slot, so a further slot
// needs its own cases there too.
constexpr DosAction BrowseActions[] = {DosAction::Browse0, DosAction::Browse1};
constexpr DosAction RemoveActions[] = {DosAction::Remove0, DosAction::Remove1};

// Takes x and y from the window's corner and adds X and Y itself, unlike SetLabel and SetButton,
// whose callers add them. The speed box at (110, 52) thus stands at (200, 92) on the screen.
void Box(TextBoxRecord& box, int x, int y, int width, int maxLength = 0) {
  SetRect(box, X + x, Y + y, width, 19);
  box.maxLength = maxLength;
}

// The text as much of its start as fits width pixels, "..." after a cut.
std::string CutFromRight(const std::string& text, int width, Font font) {
  if (TextWidth(text, font) <= width) return text;
  // The dots are measured along with the text on every round, so the cut text fits with them. If
  // not even one character fits, the result is "..." alone, however narrow the width.
  std::string cut = text;
  while (!cut.empty() && TextWidth(cut + "...", font) > width) cut.pop_back();
  return cut + "...";
}

// A host path as the shell names it: through a drive where one holds it.
std::string Shown(const std::string& host) {
  // A path that no drive holds is shown converted to code page 437, and one that cannot be
  // converted is shown as it stands, so there is always some text to draw.
  return DosPathOf(host).value_or(Cp437FromUtf8(host).value_or(host));
}

// The page's state and its controls. The order of the members matters: they are initialised as
// declared, and list is built from cursor and from records in l, so both must come before it. The
// list keeps addresses inside l and a lambda holding this, so a page must not be copied or moved
// once built.
struct DosPage {
  DosSettingsLayout l = LayoutDosSettings();
  DosSettingsModel model;
  std::string programDos;
  ListCursor cursor;
  ListBox list;
  ControlList<DosAction> controls;

  DosPage(const std::string& program, const DosSettings& settings)
      : model(settings),
        programDos(program),
        list(
            cursor, l.commandsWell, l.firstCommand, CommandRowStep,
            [this](const RectRecord& row, size_t index, int ink) {
              DrawText(CutFromRight(model.Commands()[index], row.width - 4, Font::Normal),
                       row.x + 3, row.y + 1, ink, Font::Normal);
            },
            ScrollBarRecords{&l.commandsUp, &l.commandsDown, &l.commandsTrack}) {
    cursor.scroll.rows = CommandRows;
    // A page is one row less than the list shows, 3 of 4, so that one row of the old view stays in
    // sight.
    cursor.rules.page = CommandRows - 1;
    cursor.rules.doubleClick = true;
    cursor.Reset(static_cast<int64_t>(model.Commands().size()), 0);
    // The check boxes draw their own checked flag, not the model's, so it is set here and again
    // after each toggle in Act.
    l.fullScreen.checked = settings.fullScreen;
    l.ownFolder.checked = settings.drives == DosDrives::OwnFolder;
    using A = DosAction;
    controls = {TextBoxControl(l.speedBox, model.speed, A::Speed).Labelled(l.speedLabel),
                LabelControl(l.machineLabel, A::MachineOn),
                ButtonControl(l.machineBack, A::MachineBack),
                ButtonControl(l.machineOn, A::MachineOn),
                TextBoxControl(l.memoryBox, model.memory, A::Memory).Labelled(l.memoryLabel),
                LabelControl(l.soundLabel, A::SoundOn),
                ButtonControl(l.soundBack, A::SoundBack),
                ButtonControl(l.soundOn, A::SoundOn),
                CheckBoxControl(l.fullScreen, A::FullScreen).Labelled(l.fullScreenLabel),
                CheckBoxControl(l.ownFolder, A::OwnFolder).Labelled(l.ownFolderLabel)};
    for (size_t slot = 0; slot < MaxDiskImages; ++slot) {
      // A reference, so that the controls are built on the records in l that DrawImageName and Act
      // use, not on a copy that ends with the loop.
      DosSettingsLayout::ImageRow& row = l.images[slot];
      controls.Add(TextBoxControl(row.letterBox, model.letters[slot], LetterActions[slot]));
      controls.Add(AreaControl(row.nameWell, BrowseActions[slot]));
      controls.Add(ButtonControl(row.browse, BrowseActions[slot]));
      controls.Add(ButtonControl(row.remove, RemoveActions[slot]));
    }
    controls.Add(ListBoxControl(list, A::Commands));
    controls.Add(ButtonControl(l.add, A::Add));
    controls.Add(ButtonControl(l.change, A::Change));
    controls.Add(ButtonControl(l.remove, A::Remove));
    controls.Add(ButtonControl(l.ok, A::Ok).Default());
    controls.Add(ButtonControl(l.cancel, A::Cancel).Cancel());
  }

  void Draw() {
    DrawWindow(l.window);
    DrawText(CutFromLeft("Program: " + programDos, l.programWidth, Font::Normal), l.programX,
             l.programY, ThemeColors.ClrWindowText, Font::Normal);
    // These labels are given to no control, so drawing the controls does not cover them.
    for (LabelRecord* label : {&l.speedHint, &l.memoryHint, &l.imagesLabel, &l.commandsLabel,
                               &l.images[0].colon, &l.images[1].colon}) {
      DrawLabel(*label);
    }
    controls.Draw();
    // The machine and sound wells are not controls either: their text changes only through the
    // step buttons, after which Act draws them again.
    DrawTextBox(l.machineWell, model.MachineName());
    DrawTextBox(l.soundWell, model.SoundName());
    for (size_t slot = 0; slot < MaxDiskImages; ++slot) DrawImageName(slot);
  }

  void DrawImageName(size_t slot) {
    TextBoxRecord& well = l.images[slot].nameWell;
    const std::optional<DiskImage>& image = model.Image(slot);
    DrawTextBox(well, image ? CutFromLeft(Shown(image->host), well.width - 8, Font::Heading) : "");
    // The letter is drawn with the name because setting or removing an image can change both.
    DrawTextBox(l.images[slot].letterBox, model.letters[slot]);
  }

  void Browse(size_t slot) {
    const std::optional<DiskImage>& image = model.Image(slot);
    // An image is looked for where it is, or beside the program.
    const std::optional<std::string> chosen =
        PickPath(FileWindowMode::PickFile, image ? image->host : ProgramFolder(programDos));
    // Nothing chosen leaves the slot as it was.
    if (!chosen) return;
    std::string error;
    if (model.SetImage(slot, *chosen, error)) {
      DrawImageName(slot);
    } else {
      MessageBox("No disk image", error, MessageKind::Error);
    }
  }

  // Asks for command index (one past the last adds one).
  void EditCommand(size_t index) {
    const std::vector<std::string>& commands = model.Commands();
    // Settled once, before the loop: index equals the number of commands when one is added. With
    // two commands, index 2 adds a third and index 1 changes the second.
    const bool adding = index >= commands.size();
    std::string text = adding ? "" : commands[index];
    for (;;) {
      const std::optional<std::string> typed =
          InputBox(adding ? "Add a command" : "Change the command",
                   "A DOS command to run before the program:", "", text);
      if (!typed) return;
      std::string error;
      if (model.SetCommand(index, *typed, error)) break;
      MessageBox("Not a command", error, MessageKind::Error);
      // The refused line is offered again, so the user can correct it instead of typing it anew.
      // Only a line the model takes, or a cancelled box, ends the loop.
      text = *typed;
    }
    // The count is read after the change, so an added command is already included and its row can
    // be selected: after a third is added, the count is 3 and the selected row 2.
    cursor.Reset(static_cast<int64_t>(model.Commands().size()), static_cast<int64_t>(index));
    list.DrawRows();
  }

  // With no row selected this gives the number of commands, an index one past the last. Change and
  // Remove therefore test it against the size before using it, while EditCommand takes it as a
  // request to add.
  size_t SelectedCommand() const {
    return cursor.scroll.selected < 0 ? model.Commands().size()
                                      : static_cast<size_t>(cursor.scroll.selected);
  }

  // What an action does; the settings when the page closes confirmed, false
  // as the result when it closes cancelled.
  std::optional<std::optional<DosSettings>> Act(DosAction action, Trigger trigger) {
    using A = DosAction;
    // The result has two layers. An empty outer optional keeps the page open; an outer one holding
    // an empty inner one closes it as cancelled; both filled closes it with the settings.
    switch (action) {
      case A::Speed:
        EditTextBox(l.speedBox, model.speed, controls.HotKeys());
        break;
      case A::Memory:
        EditTextBox(l.memoryBox, model.memory, controls.HotKeys());
        break;
      case A::MachineBack:
      case A::MachineOn:
        model.StepMachine(action == A::MachineBack ? -1 : 1);
        DrawTextBox(l.machineWell, model.MachineName());
        break;
      case A::SoundBack:
      case A::SoundOn:
        model.StepSound(action == A::SoundBack ? -1 : 1);
        DrawTextBox(l.soundWell, model.SoundName());
        break;
      case A::FullScreen:
        model.ToggleFullScreen();
        l.fullScreen.checked = model.Settings().fullScreen;
        DrawCheckBox(l.fullScreen);
        break;
      case A::OwnFolder:
        model.ToggleOwnFolder();
        l.ownFolder.checked = model.Settings().drives == DosDrives::OwnFolder;
        DrawCheckBox(l.ownFolder);
        break;
      case A::Letter0:
      case A::Letter1: {
        const size_t slot = action == A::Letter0 ? 0 : 1;
        // A letter belongs to an image, so the box of an empty slot cannot be edited.
        if (model.Image(slot))
          EditTextBox(l.images[slot].letterBox, model.letters[slot], controls.HotKeys());
        break;
      }
      case A::Browse0:
      case A::Browse1:
        Browse(action == A::Browse0 ? 0 : 1);
        break;
      case A::Remove0:
      case A::Remove1: {
        const size_t slot = action == A::Remove0 ? 0 : 1;
        model.RemoveImage(slot);
        DrawImageName(slot);
        break;
      }
      case A::Commands:
        if (trigger == Trigger::RowOpened) EditCommand(SelectedCommand());
        break;
      case A::Add:
        EditCommand(model.Commands().size());
        break;
      case A::Change:
        if (SelectedCommand() < model.Commands().size()) EditCommand(SelectedCommand());
        break;
      case A::Remove:
        if (SelectedCommand() < model.Commands().size()) {
          model.DeleteCommand(SelectedCommand());
          // The selection stays on the same row, or moves up when the last one went. Deleting row
          // 2 of three leaves a count of 2 and selects min(2, 1) = 1; deleting the only row gives
          // min(0, -1) = -1, no selection.
          cursor.Reset(static_cast<int64_t>(model.Commands().size()),
                       std::min<int64_t>(cursor.scroll.selected,
                                         static_cast<int64_t>(model.Commands().size()) - 1));
          list.DrawRows();
        }
        break;
      case A::Ok: {
        std::string error;
        // When a box is wrong, the message is shown and the page stays open with the typed texts
        // kept in the model.
        if (std::optional<DosSettings> result = model.Result(error)) return result;
        MessageBox("DOS settings", error, MessageKind::Error);
        break;
      }
      case A::Cancel:
        // Must be an empty DosSettings optional, not std::nullopt, which would leave the page
        // open.
        return std::optional<DosSettings>();
    }
    return std::nullopt;
  }
};

}  // namespace

DosSettingsLayout LayoutDosSettings() {
  DosSettingsLayout l;
  SetRect(l.window, X, Y, 460, 396);
  l.window.caption.Set("DOS settings");
  l.programX = X + 12;
  l.programY = Y + 30;
  l.programWidth = 436;
  SetLabel(l.speedLabel, X + 12, Y + 55, "&Speed:");
  Box(l.speedBox, 110, 52, 80, 12);
  SetLabel(l.speedHint, X + 198, Y + 55, "auto, max or a number of cycles", Font::Normal);
  SetLabel(l.machineLabel, X + 12, Y + 83, "&Machine:");
  SetButton(l.machineBack, X + 110, Y + 80, 22, 21, "<");
  Box(l.machineWell, 136, 81, 150);
  SetButton(l.machineOn, X + 290, Y + 80, 22, 21, ">");
  SetLabel(l.memoryLabel, X + 12, Y + 111, "M&emory:");
  Box(l.memoryBox, 110, 108, 40, 2);
  SetLabel(l.memoryHint, X + 158, Y + 111, "MB, from 1 to 63", Font::Normal);
  SetLabel(l.soundLabel, X + 12, Y + 139, "So&und:");
  SetButton(l.soundBack, X + 110, Y + 136, 22, 21, "<");
  Box(l.soundWell, 136, 137, 150);
  SetButton(l.soundOn, X + 290, Y + 136, 22, 21, ">");
  SetRect(l.fullScreen, X + 12, Y + 166, 14, 14);
  SetLabel(l.fullScreenLabel, X + 32, Y + 168, "&Full screen", Font::Normal);
  SetRect(l.ownFolder, X + 140, Y + 166, 14, 14);
  SetLabel(l.ownFolderLabel, X + 160, Y + 168, "Only its own fo&lder as drive C:", Font::Normal);
  SetLabel(l.imagesLabel, X + 12, Y + 192, "Disk images: a CD (.ISO, .CUE), a floppy (.IMG)");
  // The second row marks other letters than the first, since both rows share the page's hot keys.
  // No other caption here uses B, W, R or V.
  const char* browse[] = {"&Browse", "Bro&wse"};
  const char* remove[] = {"&Remove", "Remo&ve"};
  for (size_t slot = 0; slot < MaxDiskImages; ++slot) {
    DosSettingsLayout::ImageRow& row = l.images[slot];
    // Counted from the window's top: 208 for slot 0 and 236 for slot 1. Box adds Y itself; the
    // other calls add it here. The buttons are 21 high against the boxes' 19 and start a pixel
    // higher, which centres them on the row.
    const int y = 208 + 28 * static_cast<int>(slot);
    Box(row.letterBox, 12, y, 22, 2);
    SetLabel(row.colon, X + 37, Y + y + 3, ":");
    Box(row.nameWell, 44, y, 252);
    SetButton(row.browse, X + 304, Y + y - 1, 68, 21, browse[slot]);
    SetButton(row.remove, X + 380, Y + y - 1, 68, 21, remove[slot]);
  }
  SetLabel(l.commandsLabel, X + 12, Y + 266, "Commands before the program:");
  Box(l.commandsWell, 12, 282, 338);
  // Replaces the height of 19 that Box gave. Four rows 15 apart take 60 pixels, and the first
  // starts 2 below the top edge, so 64 leaves 2 below them as well. The scroll buttons and track
  // span the same 64, so a change to CommandRows or CommandRowStep has to be carried through here.
  l.commandsWell.height = 64;
  SetRect(l.firstCommand, X + 14, Y + 284, 334, 14);
  SetButton(l.commandsUp, X + 352, Y + 282, 16, 16, "");
  SetRect(l.commandsTrack, X + 352, Y + 299, 16, 30);
  SetButton(l.commandsDown, X + 352, Y + 330, 16, 16, "");
  SetButton(l.add, X + 380, Y + 282, 68, 21, "&Add...");
  SetButton(l.change, X + 380, Y + 306, 68, 21, "C&hange...");
  SetButton(l.remove, X + 380, Y + 330, 68, 21, "&Delete");
  SetButton(l.ok, X + 128, Y + 364, 90, 22, "&OK");
  SetButton(l.cancel, X + 242, Y + 364, 90, 22, "&Cancel");
  return l;
}

std::optional<DosSettings> RunDosSettings(const std::string& programDos,
                                          const DosSettings& settings) {
  WaitNoButton();
  // Must come before the page is drawn, as this is the picture put back under the same name at the
  // end.
  SaveScreen("DOSPAGE");
  DosPage page(programDos, settings);
  page.Draw();
  std::optional<DosSettings> result =
      RunModal(page.controls,
               [&](const ModalEvent<DosAction>& e) -> std::optional<std::optional<DosSettings>> {
                 // An event without an action is nothing for Act, and the empty result keeps the
                 // page open.
                 if (!e.action) return std::nullopt;
                 return page.Act(*e.action, e.trigger);
               });
  RestoreScreen("DOSPAGE");
  return result;
}
