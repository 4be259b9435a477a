/*
 * Runs the dialogs that change a group link on a page and words the messages about groups. Editing
 * works on copies of the name and icon and touches the link record only on Save. Making a group
 * creates its folder first and only then overwrites the record, so a failure leaves the link as it
 * was. Removing one moves its link to the page RemovedGroupsId. These three take an index into
 * page.links that must be in range, as none of them checks it.
 */
#include "GroupPage.h"

#include <string>
#include <vector>

#include "Canvas.h"
#include "Control.h"
#include "Dialogs.h"
#include "ImageList.h"
#include "Images.h"
#include "Input.h"
#include "LinkFields.h"
#include "Modal.h"
#include "Paths.h"
#include "Screens.h"
#include "Text.h"
#include "Theme.h"

namespace {

// The icon well, from the window's corner.
constexpr int WellX = 86, WellY = 72;

enum class GroupEditorAction { Save, Cancel, Previous, Next, Name };

std::string Quoted(const std::string& name) {
  return "\"" + name + "\"";
}

std::string LinkCount(size_t links) {
  if (links == 0) return "no links";
  return std::to_string(links) + (links == 1 ? " link" : " links");
}

void ShowIcon(GroupEditorLayout& d, const std::string& name) {
  MouseHide();
  // The box is inset by 2 from the well's edges so that the frame CustomizeGroup drew once stays,
  // as this runs again at each step of the icon.
  FillBox(d.well.x + 2, d.well.y + 2, d.well.x + d.well.width - 2, d.well.y + d.well.height - 2,
          ThemeColors.ClrDesktop);
  MouseShow();
  d.icon.name.Set(name);
  DrawImage(d.icon);
}

}  // namespace

GroupEditorLayout LayoutGroupEditor() {
  GroupEditorLayout d;
  const int x = 210, y = 140;
  SetRect(d.window, x, y, 220, 170);
  d.window.caption.Set("Customize group");
  SetLabel(d.nameLabel, x + 12, y + 32, "&Name:");
  SetRect(d.nameBox, x + 12, y + 46, 196, 19);
  d.nameBox.maxLength = sizeof(LinkRecord::Description);
  // Both buttons are centred on the well: 13 above, 22 high and 13 below make its 48. Each stands
  // 12 away from it, 74 to 86 on the left and 134 to 146 on the right.
  SetButton(d.previous, x + 52, y + WellY + 13, 22, 22, "<");
  SetRect(d.well, x + WellX, y + WellY, 48, 48);
  SetButton(d.next, x + 146, y + WellY + 13, 22, 22, ">");
  SetRect(d.icon, x + WellX + 8, y + WellY + 8, -1, -1);
  SetButton(d.save, x + 19, y + 134, 84, 22, "&Save");
  SetButton(d.cancel, x + 116, y + 134, 84, 22, "&Cancel");
  return d;
}

bool CustomizeGroup(LinkPage& page, size_t index) {
  WaitNoButton();
  SaveScreen("DESKTOP");
  LinkRecord& link = page.links[index];
  const std::vector<std::string> images = ImageNames();
  // ImageIndex gives 0 for a name that is not in the list, so current alone cannot tell whether
  // the link really shows images[0].
  int current = ImageIndex(images, FieldText(link.Image));
  bool imageChanged = false;
  std::string name = FieldText(link.Description);

  GroupEditorLayout d = LayoutGroupEditor();
  using Action = GroupEditorAction;
  ControlList<Action> controls = {
      ButtonControl(d.save, Action::Save).Default(),
      ButtonControl(d.cancel, Action::Cancel).Cancel(),
      ButtonControl(d.previous, Action::Previous).Key(Keys::Left),
      ButtonControl(d.next, Action::Next).Key(Keys::Right),
      TextBoxControl(d.nameBox, name, Action::Name).Labelled(d.nameLabel)};
  DrawWindow(d.window);
  DrawFrame(d.well, FixedColors::EdgeLight, ThemeColors.Clr3DShadow);
  controls.Draw();
  ShowIcon(d, FieldText(link.Image));

  const bool saved = RunModal(controls, [&](const ModalEvent<Action>& e) -> std::optional<bool> {
    if (!e.action) return std::nullopt;
    switch (*e.action) {
      case Action::Save:
        name = TrimRight(name);
        SetField(link.Description, name.empty() ? "Unnamed group" : name);
        // Written only after a step: otherwise a link whose icon is not listed would get images[0]
        // just because its name was edited.
        if (imageChanged) SetField(link.Image, images[static_cast<size_t>(current)]);
        page.Save();
        return true;
      case Action::Cancel:
        return false;
      case Action::Previous:
      case Action::Next:
        imageChanged = true;
        // With 5 names, Previous at 0 gives 4 and Next at 4 gives 0, so current stays a valid
        // index; ImageNames gives at least one name.
        current = StepImage(current, *e.action == Action::Previous ? -1 : 1,
                            static_cast<int>(images.size()));
        ShowIcon(d, images[static_cast<size_t>(current)]);
        break;
      case Action::Name:
        EditTextBox(d.nameBox, name, controls.HotKeys());
        break;
    }
    return std::nullopt;
  });
  if (saved) {
    page.Repaint(29);
  } else {
    RestoreScreen("DESKTOP");
  }
  return saved;
}

bool MakeGroupOf(LinkPage& page, size_t index, const std::string& caption,
                 const std::string& image) {
  const std::optional<std::string> id = MakeGroup();
  if (!id) {
    MessageBox("The group was not made",
               std::string("No folder for it could be made in ") + Paths::GroupsDir + ".",
               MessageKind::Error);
    return false;
  }
  std::string name = TrimRight(caption);
  if (name.empty() || name == "Unnamed link") name = "New group";
  LinkRecord& link = page.links[index];
  // The place is read from the old record before the assignment replaces it, so the group appears
  // where the link was; nothing else of the old record is kept.
  link = GroupLink(name, *id, {link.X, link.Y});
  if (!image.empty()) SetField(link.Image, image);
  page.Save();
  return true;
}

bool RemoveGroup(LinkPage& page, size_t index) {
  // Copied out now, because the move below is given page.links to change and the name is still
  // needed for the message if it fails.
  const std::string name = FieldText(page.links[index].Description);
  const std::string id = GroupIdOf(page.links[index]);
  // A group link without a valid id has no page to count, so the question says that it holds no
  // links.
  const size_t held = id.empty() ? 0 : LinksInGroup(id);
  const bool yes =
      MessageBox("Remove group",
                 "The group " + Quoted(name) + " holds " + LinkCount(held) +
                     ".\rRemoved, the group" + (held > 0 ? " and its links are" : " is") +
                     " kept in\r" + Paths::GroupsDir + RemovedGroupsId + ". Remove it?",
                 MessageKind::Question);
  if (!yes) return false;
  std::string why;
  const MoveResult result =
      MoveLinkToPage(PageIdOf(page), page.links, index, RemovedGroupsId, MovePlace::Kept, &why);
  if (result != MoveResult::Moved) {
    MessageBox("The group was not removed",
               "The group " + Quoted(name) + " could not be kept in\r" + Paths::GroupsDir +
                   RemovedGroupsId + ", so it stays where it is" +
                   (why.empty() ? "." : ":\r" + why + "."),
               MessageKind::Error);
    return false;
  }
  // No link stays selected, since an index taken before the move may not fit the links that are
  // left.
  page.selected = -1;
  page.Repaint(2);
  WaitNoButton();
  return true;
}

void ShowGroupTrouble(const std::string& name, PageState state) {
  if (state == PageState::Unreadable) {
    MessageBox("The group cannot be read",
               "The links of the group " + Quoted(name) +
                   " cannot be read.\rThe group is shown empty; its file is left\ras it is.",
               MessageKind::Error);
  } else {
    MessageBox(
        "The group is missing",
        "The links of the group " + Quoted(name) + " are missing.\rThe group is shown empty.",
        MessageKind::Information);
  }
}

void ShowMoveTrouble(MoveResult result, const std::string& target, const std::string& why) {
  std::string reason;
  switch (result) {
    case MoveResult::NoRoom:
      reason = Quoted(target) + " has no free place.";
      break;
    case MoveResult::TargetUnreadable:
      reason = "the links of " + Quoted(target) + "\rcannot be read.";
      break;
    default:
      // Takes Failed and any result without a case of its own. The text in why must come without a
      // full stop, which is added here.
      reason = why.empty() ? "a file could not be written." : why + ".";
      break;
  }
  MessageBox("The link was not moved", "The link stays where it is:\r" + reason,
             result == MoveResult::Failed ? MessageKind::Error : MessageKind::Information);
}
