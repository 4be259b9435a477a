// The link editor's model: the texts, the pause flag and the icon of one
// link as the dialog edits them, and what each of its actions does, apart
// from drawing. The record is written only when the edit is confirmed, and
// its image only when it was stepped, so a record naming an icon that is not
// (or no longer) there keeps its name.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "FileLink.h"
#include "Links.h"

enum class LinkEditorMode {
  Add,        // "Add desktop link", with "Menu" for the installed applications
  Customize,  // "Customize desktop link"
};

// What the editor's controls do.
enum class LinkAction {
  Confirm,         // "Add link" or "Save", Enter
  Cancel,          // "Cancel", Escape
  PreviousImage,   // "<", Left
  NextImage,       // ">", Right
  EditCaption,     // the caption box, "d"
  EditProgram,     // the program box, "p"
  EditParameters,  // the parameters box, "r"
  EditPath,        // the path box, "t"
  Pause,           // "Pause after execution", "x"
  BrowseProgram,   // "Browse" beside the program box, "b"
  BrowsePath,      // "Browse" beside the path box, "w"
  Menu,            // "Menu" (add mode): the installed applications
  Group,           // "Group" (add mode, today's habits): a new group instead
  DosSettings,     // "DOS..." (a DOS program): its "DOS settings" page, "o"
  OwnWindow,       // "Runs in its own window" (today's habits), "i"
};

// The editor's four texts.
enum class LinkField { Caption, Program, Parameters, Path };

// What an action leaves for the dialog to do.
enum class LinkStep {
  None,
  Image,         // the icon shown changed
  PauseBox,      // the check box turned over
  OwnWindowBox,  // the "Runs in its own window" box turned over
  Edit,          // the text box of the action's field is edited
  PickFile,      // a file is chosen, whose fields TakeFile gets
  PickFolder,    // a folder is chosen, whose fields TakeFolder gets
  Import,        // the installed applications are offered instead
  MakeGroup,     // the link becomes a new group's, named by the caption
  DosPage,       // the program's "DOS settings" page opens
  Confirm,       // the edit is confirmed: Store, save, close
  Cancel,        // the dialog closes without writing
};

class LinkEditorModel {
 public:
  // The fields of link; images are the names to step through.
  LinkEditorModel(LinkEditorMode mode, const LinkRecord& link, std::vector<std::string> images);

  LinkStep Act(LinkAction action);
  // The field a text action edits.
  static LinkField FieldOf(LinkAction action);
  const std::string& Text(LinkField field) const;
  // The text for the box to edit in place; Edited afterwards.
  std::string& TextToEdit(LinkField field) { return texts_[static_cast<size_t>(field)]; }
  // After editing: a path that does not end in "\" gets one.
  void Edited(LinkField field);
  bool Pause() const { return pause_; }
  // Whether the link's program runs in a window of its own (the mark kept
  // beside the link file, see WindowMarks.h).
  bool OwnWindow() const { return ownWindow_; }
  void SetOwnWindow(bool ownWindow) { ownWindow_ = ownWindow; }
  // The icon shown: the record's own until it was stepped.
  const std::string& Image() const;
  // Whether the icon was stepped (a new group keeps FOLDER unless it was).
  bool ImageStepped() const { return imageChanged_; }
  LinkEditorMode Mode() const { return mode_; }

  // A chosen file gives both the program and the path, as a dropped one.
  void TakeFile(const FileLinkFields& fields);
  // A chosen folder gives the path (fields of a file in it).
  void TakeFolder(const FileLinkFields& fields);
  // The host path the picker starts at: the program in the path, else the
  // path (folderOnly: the path); "" when they name nothing there.
  std::string PickerStart(bool folderOnly) const;

  // Writes the edit into link: the texts without trailing blanks (an empty
  // caption as "Unnamed link"), the pause flag, the image when it was stepped.
  void Store(LinkRecord& link) const;

 private:
  LinkEditorMode mode_;
  std::vector<std::string> images_;
  std::string texts_[4];
  std::string recordImage_;
  bool pause_ = false;
  bool ownWindow_ = false;
  int current_ = 0;
  bool imageChanged_ = false;
};
