// The link editor: one record of the link table in a dialog, with the icon
// chosen by stepping through the images of DATA\IMAGES; its model
// (LinkEditorModel.h) holds the edit until it is confirmed.
#include "LinkEditor.h"

#include <filesystem>
#include <string>
#include <vector>

#include "AppImport.h"
#include "Canvas.h"
#include "Dos.h"
#include "FileLink.h"
#include "FileWindow.h"
#include "GroupPage.h"
#include "HostCommands.h"
#include "HostDirectory.h"
#include "ImageList.h"
#include "Images.h"
#include "Input.h"
#include "LinkDosSettings.h"
#include "LinkFields.h"
#include "LinkPage.h"
#include "Modal.h"
#include "Paths.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "Text.h"
#include "Theme.h"
#include "Widgets.h"
#include "WindowMarks.h"

namespace {

// The icon well and the icon inside it.
constexpr int WellX1 = 298, WellY1 = 152, WellX2 = 342, WellY2 = 196;
// Six pixels in from the well's left and top, which centres an icon 32 pixels wide: 304 + 32 =
// 336, six short of WellX2.
constexpr int IconX = 304, IconY = 158;

void MakeTextBox(TextBoxRecord& box, int y, int maxLength, int width = 196) {
  SetRect(box, 222, y, width, 19);
  box.maxLength = maxLength;
}

// A label whose hot-key line the dialog's look places at columns x1..x2 of
// its row 11.
void MarkAt(LabelRecord& label, int x1, int x2) {
  label.mark = LabelRecord::MarkLine{x1, x2, 11};
}

// The program and path boxes leave room for a "Browse" button at their right.
constexpr int BrowsedBoxWidth = 140;
// A browsed box starts at 222 and is 140 wide, so it ends at 362; the button follows four pixels
// on and ends at 366 + 52 = 418, where the full-width boxes end too (222 + 196).
constexpr int BrowseX = 366, BrowseWidth = 52;
// The height of the row that "Runs in its own window" adds.
constexpr int OwnWindowRow = 22;

}  // namespace

// Sets places and texts only; nothing is drawn here. Coordinates are those of the screen, not of
// the window, so moving the window means moving each record with it.
LinkEditorLayout LayoutLinkEditor(LinkEditorMode mode) {
  const bool adding = mode == LinkEditorMode::Add;
  LinkEditorLayout d;
  SetRect(d.window, 210, 65, 220, 350);
  d.window.caption.Set(adding ? "Add desktop link" : "Customize desktop link");
  SetLabel(d.captionLabel, 222, 97, "&Description (caption):");
  MakeTextBox(d.captionBox, 111, 25);
  SetButton(d.previous, 262, 163, 22, 22, "<");
  SetRect(d.well, 296, 150, 48, 48);
  SetButton(d.next, 356, 163, 22, 22, ">");
  SetLabel(d.programLabel, 222, 213, "&Program or DOS command:");
  MakeTextBox(d.programBox, 230, 50, BrowsedBoxWidth);
  SetButton(d.browseProgram, BrowseX, 229, BrowseWidth, 21, "&Browse");
  SetLabel(d.parametersLabel, 222, 262, "Pa&rameters:");
  MarkAt(d.parametersLabel, 14, 21);
  MakeTextBox(d.parametersBox, 276, 50);
  SetLabel(d.pathLabel, 222, 311, "Pa&th (including drive):");
  MarkAt(d.pathLabel, 15, 22);
  MakeTextBox(d.pathBox, 325, 50, BrowsedBoxWidth);
  SetButton(d.browsePath, BrowseX, 324, BrowseWidth, 21, "Bro&wse");
  SetRect(d.pause, 222, 357, 14, 14);
  SetLabel(d.pauseLabel, 242, 360, "Pause after e&xecution", Font::Normal);
  MarkAt(d.pauseLabel, 79, 85);
  // Read once into the layout, so that the box's place, its control and its mark on saving all
  // follow the same answer. The added row puts the box at 357 + 22 = 379 and the buttons at 384 +
  // 22 = 406.
  d.hasOwnWindow = SettingOn(Setting::TodaysHabits);
  const int extra = d.hasOwnWindow ? OwnWindowRow : 0;
  if (d.hasOwnWindow) {
    d.window.height += extra;
    SetRect(d.ownWindow, 222, 357 + extra, 14, 14);
    SetLabel(d.ownWindowLabel, 242, 360 + extra, "Runs &in its own window", Font::Normal);
  }
  SetButton(d.ok, 229, 384 + extra, 84, 22, adding ? "&Add link" : "&Save");
  SetButton(d.cancel, 326, 384 + extra, 84, 22, "&Cancel");
  SetRect(d.icon, IconX, IconY, -1, -1);
  // Both fit on the icon's row: "Group" ends at 258, four pixels before "<", and "Menu" starts at
  // 382, four after the end of ">". When customizing, the two records stay unset and
  // EditorControls adds no control for them.
  if (adding) SetButton(d.menu, 382, 163, 36, 22, "&Menu");
  if (adding) SetButton(d.group, 222, 163, 36, 22, "&Group");
  LayoutDosButton(d.dos);
  return d;
}

namespace {

// The fill wipes the icon shown before; without it, parts of that one could stay visible around or
// through the next.
void ShowImage(LinkEditorLayout& d, const std::string& name) {
  MouseHide();
  FillBox(WellX1, WellY1, WellX2, WellY2, ThemeColors.ClrDesktop);
  MouseShow();
  d.icon.name.Set(name);
  SetRect(d.icon, IconX, IconY, -1, -1);
  DrawImage(d.icon);
}

TextBoxRecord& BoxOf(LinkEditorLayout& d, LinkField field) {
  switch (field) {
    case LinkField::Program:
      return d.programBox;
    case LinkField::Parameters:
      return d.parametersBox;
    case LinkField::Path:
      return d.pathBox;
    default:
      return d.captionBox;
  }
}

ControlList<LinkAction> EditorControls(LinkEditorLayout& d, const LinkEditorModel& model) {
  auto box = [&](LinkField field, LinkAction action, LabelRecord& label) {
    return TextBoxControl(BoxOf(d, field), model.Text(field), action).Labelled(label);
  };
  ControlList<LinkAction> controls = {
      ButtonControl(d.ok, LinkAction::Confirm).Default(),
      ButtonControl(d.cancel, LinkAction::Cancel).Cancel(),
      ButtonControl(d.previous, LinkAction::PreviousImage).Key(Keys::Left),
      ButtonControl(d.next, LinkAction::NextImage).Key(Keys::Right),
      box(LinkField::Caption, LinkAction::EditCaption, d.captionLabel),
      box(LinkField::Program, LinkAction::EditProgram, d.programLabel),
      box(LinkField::Parameters, LinkAction::EditParameters, d.parametersLabel),
      box(LinkField::Path, LinkAction::EditPath, d.pathLabel),
      CheckBoxControl(d.pause, LinkAction::Pause).Labelled(d.pauseLabel),
      ButtonControl(d.browseProgram, LinkAction::BrowseProgram),
      ButtonControl(d.browsePath, LinkAction::BrowsePath)};
  if (d.hasOwnWindow) {
    controls.Add(CheckBoxControl(d.ownWindow, LinkAction::OwnWindow).Labelled(d.ownWindowLabel));
  }
  if (model.Mode() == LinkEditorMode::Add) controls.Add(ButtonControl(d.menu, LinkAction::Menu));
  if (model.Mode() == LinkEditorMode::Add && SettingOn(Setting::TodaysHabits)) {
    controls.Add(ButtonControl(d.group, LinkAction::Group));
  }
  // Last, as LinkDosSettings shows and hides it.
  controls.Add(ButtonControl(d.dos, LinkAction::DosSettings));
  return controls;
}

}  // namespace

// The model works on copies of the texts, so until Confirm the record keeps its old values and
// Cancel has nothing to undo. The screen under the dialog is not put back here: CustomizeLink, for
// one, repaints the page or restores the screen according to the result.
bool EditLink(LinkPage& page, size_t index, LinkEditorMode mode) {
  LinkRecord& link = page.links[index];
  LinkEditorModel model(mode, link, ImageNames());
  LinkEditorLayout d = LayoutLinkEditor(mode);
  d.pause.checked = model.Pause();
  // The mark is not part of the record, so the model's constructor cannot read it from link.
  model.SetOwnWindow(RunsInOwnWindow(link));
  d.ownWindow.checked = model.OwnWindow();
  ControlList<LinkAction> controls = EditorControls(d, model);
  // Holds on to the last control by reference, so the DOS button must be the last one added and
  // nothing may be added afterwards. It also turns that control into a bare area, which has to
  // happen before controls.Draw, or the button would appear for a program that is not a DOS one.
  LinkDosSettings dos(d.dos, controls.Items().back(), mode == LinkEditorMode::Add);

  DrawWindow(d.window);
  DrawFrame(d.well, FixedColors::EdgeLight, ThemeColors.Clr3DShadow);
  controls.Draw();
  MouseHide();
  FillBox(WellX1, WellY1, WellX2, WellY2, ThemeColors.ClrDesktop);
  MouseShow();
  d.icon.name.Set(model.Image());
  DrawImage(d.icon);
  const auto showDos = [&] {
    dos.Update(model.Text(LinkField::Program), model.Text(LinkField::Path));
  };
  showDos();

  return RunModal(controls, [&](const ModalEvent<LinkAction>& event) -> std::optional<bool> {
    if (!event.action) return std::nullopt;
    const LinkField field = LinkEditorModel::FieldOf(*event.action);
    switch (model.Act(*event.action)) {
      case LinkStep::Confirm:
        // The mark is taken off while link still holds its old fields and set anew once Store has
        // written the new ones, so the two calls must stay on their own sides of Store.
        if (d.hasOwnWindow) MarkOwnWindow(link, false);
        model.Store(link);
        if (d.hasOwnWindow) MarkOwnWindow(link, model.OwnWindow());
        page.Save();
        // Comes after the page is saved: if the profile cannot be written, a message tells of it,
        // but the link stays saved and the dialog closes as confirmed.
        dos.Save(model.Text(LinkField::Program), model.Text(LinkField::Path));
        return true;
      case LinkStep::Cancel:
        return false;
      case LinkStep::Import:
        // True closes the dialog without Store, so the texts typed so far are dropped; otherwise
        // the dialog stays open.
        if (ImportApplications(page, index)) return true;
        break;
      case LinkStep::MakeGroup:
        if (MakeGroupOf(page, index, model.Text(LinkField::Caption),
                        model.ImageStepped() ? model.Image() : std::string())) {
          return true;
        }
        break;
      case LinkStep::Image:
        ShowImage(d, model.Image());
        break;
      case LinkStep::PauseBox:
        d.pause.checked = model.Pause();
        DrawCheckBox(d.pause);
        break;
      case LinkStep::OwnWindowBox:
        d.ownWindow.checked = model.OwnWindow();
        DrawCheckBox(d.ownWindow);
        break;
      case LinkStep::Edit: {
        // The box changes the model's own string. Edited may then add a backslash (C:\GAMES
        // becomes C:\GAMES\), and the copy taken between the two shows whether the box must be
        // drawn again.
        EditTextBox(BoxOf(d, field), model.TextToEdit(field), controls.HotKeys());
        const std::string edited = model.Text(field);
        model.Edited(field);
        if (model.Text(field) != edited) DrawTextBox(BoxOf(d, field), model.Text(field));
        showDos();
        break;
      }
      case LinkStep::PickFile:
        if (const std::optional<std::string> chosen =
                PickPath(FileWindowMode::PickFile, model.PickerStart(false))) {
          if (const std::optional<FileLinkFields> fields = LinkFieldsOffering(*chosen)) {
            model.TakeFile(*fields);
            DrawTextBox(d.programBox, model.Text(LinkField::Program));
            DrawTextBox(d.pathBox, model.Text(LinkField::Path));
            showDos();
          }
        }
        break;
      case LinkStep::PickFolder:
        if (const std::optional<std::string> chosen =
                PickPath(FileWindowMode::PickFolder, model.PickerStart(true))) {
          // The folder as the path of a file in it.
          if (const std::optional<FileLinkFields> fields =
                  LinkFieldsOffering(JoinHostPath(*chosen, "x"))) {
            // The x only serves as a file name to build the fields from; TakeFolder ignores the
            // program field and takes the path, so only the path box is drawn again.
            model.TakeFolder(*fields);
            DrawTextBox(d.pathBox, model.Text(LinkField::Path));
            showDos();
          }
        }
        break;
      case LinkStep::DosPage:
        dos.Open();
        break;
      case LinkStep::None:
        break;
    }
    // No value keeps the dialog running: a step that breaks out of the switch ends here, and only
    // true or false closes it.
    return std::nullopt;
  });
}
