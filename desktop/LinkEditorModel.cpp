/*
 * Holds one link's edit apart from the screen: the constructor copies the record's fields, Act
 * turns an action into a change of state or a step for the dialog, and Store writes the result
 * back. For a text or picker step Act changes nothing itself; the dialog edits the text through
 * TextToEdit or passes the choice to TakeFile or TakeFolder. After an edit it must call Edited,
 * since PickerStart joins path and program without adding a separator.
 */
#include "LinkEditorModel.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "Dos.h"
#include "HostCommands.h"
#include "ImageList.h"
#include "LinkFields.h"

LinkEditorModel::LinkEditorModel(LinkEditorMode mode, const LinkRecord& link,
                                 std::vector<std::string> images)
    : mode_(mode), images_(std::move(images)), recordImage_(FieldText(link.Image)) {
  TextToEdit(LinkField::Caption) = FieldText(link.Description);
  TextToEdit(LinkField::Program) = FieldText(link.Program);
  TextToEdit(LinkField::Parameters) = FieldText(link.Parameters);
  TextToEdit(LinkField::Path) = FieldText(link.Path);
  // Only -1 counts as on; Store writes the flag back as -1 or 0.
  pause_ = link.PauseAfter == -1;
  current_ = ImageIndex(images_, recordImage_);
}

LinkField LinkEditorModel::FieldOf(LinkAction action) {
  switch (action) {
    case LinkAction::EditProgram:
      return LinkField::Program;
    case LinkAction::EditParameters:
      return LinkField::Parameters;
    case LinkAction::EditPath:
      return LinkField::Path;
    default:
      return LinkField::Caption;
  }
}

LinkStep LinkEditorModel::Act(LinkAction action) {
  switch (action) {
    case LinkAction::Confirm:
      return LinkStep::Confirm;
    case LinkAction::Cancel:
      return LinkStep::Cancel;
    case LinkAction::PreviousImage:
    case LinkAction::NextImage:
      // Stays set even when the steps lead back to where they began: "<" and then ">" still makes
      // Store write an image.
      imageChanged_ = true;
      current_ = StepImage(current_, action == LinkAction::PreviousImage ? -1 : 1,
                           static_cast<int>(images_.size()));
      return LinkStep::Image;
    case LinkAction::EditCaption:
    case LinkAction::EditProgram:
    case LinkAction::EditParameters:
    case LinkAction::EditPath:
      return LinkStep::Edit;
    case LinkAction::Pause:
      pause_ = !pause_;
      return LinkStep::PauseBox;
    case LinkAction::BrowseProgram:
      return LinkStep::PickFile;
    case LinkAction::BrowsePath:
      return LinkStep::PickFolder;
    case LinkAction::Menu:
      return mode_ == LinkEditorMode::Add ? LinkStep::Import : LinkStep::None;
    case LinkAction::Group:
      return mode_ == LinkEditorMode::Add ? LinkStep::MakeGroup : LinkStep::None;
    case LinkAction::DosSettings:
      return LinkStep::DosPage;
    case LinkAction::OwnWindow:
      ownWindow_ = !ownWindow_;
      return LinkStep::OwnWindowBox;
  }
  return LinkStep::None;
}

const std::string& LinkEditorModel::Text(LinkField field) const {
  return texts_[static_cast<size_t>(field)];
}

void LinkEditorModel::Edited(LinkField field) {
  std::string& path = TextToEdit(LinkField::Path);
  // An empty path stays empty rather than becoming a lone backslash.
  if (field == LinkField::Path && !path.empty() && path.back() != '\\') path += '\\';
}

const std::string& LinkEditorModel::Image() const {
  return imageChanged_ ? images_[static_cast<size_t>(current_)] : recordImage_;
}

void LinkEditorModel::TakeFile(const FileLinkFields& fields) {
  TextToEdit(LinkField::Program) = fields.program;
  TextToEdit(LinkField::Path) = fields.path;
}

void LinkEditorModel::TakeFolder(const FileLinkFields& fields) {
  TextToEdit(LinkField::Path) = fields.path;
}

std::string LinkEditorModel::PickerStart(bool folderOnly) const {
  const std::string& path = Text(LinkField::Path);
  std::string rest;
  const std::string name = folderOnly ? "" : CommandProgram(Text(LinkField::Program), rest);
  for (const std::string& dos : {path + name, path}) {
    if (dos.empty()) continue;
    const std::optional<std::string> host = HostPath(dos);
    // Given an error code, exists returns false on a failure instead of throwing, so the next
    // candidate is tried.
    std::error_code error;
    if (host && std::filesystem::exists(*host, error)) return *host;
  }
  return "";
}

void LinkEditorModel::Store(LinkRecord& link) const {
  std::string caption = TrimRight(Text(LinkField::Caption));
  // A blank Description is how RemoveLink in LinkMenu.cpp deletes a link, so a blank caption must
  // not reach the record.
  if (caption.empty()) caption = "Unnamed link";
  SetField(link.Description, caption);
  SetField(link.Program, TrimRight(Text(LinkField::Program)));
  SetField(link.Path, TrimRight(Text(LinkField::Path)));
  SetField(link.Parameters, TrimRight(Text(LinkField::Parameters)));
  link.PauseAfter = pause_ ? -1 : 0;
  if (imageChanged_) SetField(link.Image, images_[static_cast<size_t>(current_)]);
}
