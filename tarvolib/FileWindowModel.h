// The file window's model: the folder shown, its rows and the selection, and
// what each of the window's actions does to them, apart from drawing. The
// window (FileWindow.h) draws the model and does what a step asks of it: show
// a message, ask for a drive, open a file or make a link of it.
//
// The folder shown last is where the next model starts when it is given none.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "FileListing.h"
#include "ListBox.h"

enum class FileWindowMode {
  Browse,      // the browser: Open, Up, Drive..., Make link, Close
  PickFile,    // the picker for a file: OK, Up, Drive..., Cancel
  PickFolder,  // the picker for a folder: OK takes the folder shown
};

// The rows the list shows at once.
constexpr int FileRows = 26;

// What the window's controls do.
enum class FileAction {
  OpenRow,   // Enter on the list, a double click on a row: the selected row opens
  Open,      // "Open" (browser and file picker) or "OK" (folder picker: the folder shown)
  Up,        // "Up", Backspace: the folder above, the one left selected
  Drive,     // "Drive...": another drive's folder
  MakeLink,  // "Make link" (browser): a link of the selected file or folder
  Hidden,    // "Show hidden": the entries whose names start with a dot
  Close,     // "Close" or "Cancel", Escape
};

// What an action leaves for the window to do.
struct FileStep {
  enum class Kind {
    None,         // nothing but the list's selection changed
    Rows,         // the rows changed: the check box and the list are drawn again
    Folder,       // another folder (or the same, read again) shows: all is drawn again
    CannotOpen,   // folder path could not be read (failure); what showed stays
    Gone,         // the selected entry (path: its name) is no longer there; then Reread
    ChooseDrive,  // the window asks for a drive, then Visits it
    OpenFile,     // the browser opens the file at path
    MakeLink,     // the browser makes a link of path
    Done,         // the window closes with result
  };
  Kind kind = Kind::None;
  std::string path;
  DirectoryFailure failure = DirectoryFailure::None;
  std::optional<std::string> result;
};

// The texts of one row: the name cut to its column, the kind of file ("" for
// ".."), the size column ("<UP>", "<DIR>", the size, "?" when the entry is
// gone) and the date ("" when none).
struct FileRowTexts {
  std::string name, kind, size, date;
};

class FileWindowModel {
 public:
  explicit FileWindowModel(FileWindowMode mode);
  // The list's type-ahead looks at this model's listing.
  FileWindowModel(const FileWindowModel&) = delete;
  FileWindowModel& operator=(const FileWindowModel&) = delete;

  // Starts in the host directory startDir with the row named select (else the
  // first below ".."); when it cannot be read, where the last window was, else
  // the home folder, else "/". False when none of them can be read.
  bool Start(const std::string& startDir, const std::string& select = "");
  FileStep Act(FileAction action);
  // Shows dir with the row named select (else the first below "..").
  FileStep Visit(const std::string& dir, const std::string& select = "");
  // Reads the folder shown again, selecting its first row below "..".
  FileStep Reread();

  FileWindowMode Mode() const { return mode_; }
  const std::string& Folder() const { return listing_.Dir(); }
  const DirectoryListing& Listing() const { return listing_; }
  ListCursor& Cursor() { return cursor_; }
  const ListCursor& Cursor() const { return cursor_; }
  // The selected row; nothing in an empty folder.
  std::optional<size_t> Selected() const;
  // The selected row's name ("" for none).
  std::string SelectedName() const;
  bool HiddenShown() const { return listing_.HiddenShown(); }
  // The window's title: "Files - " or "Choose - " and the folder.
  std::string Caption() const;
  FileRowTexts RowTexts(size_t index) const;

 private:
  FileStep OpenSelected();
  FileStep GoUp();
  FileStep ToggleHidden();

  FileWindowMode mode_;
  DirectoryListing listing_;
  // The kinds of the names of the folder shown, found as their rows are drawn.
  mutable std::map<std::string, std::string> kinds_;
  ListCursor cursor_;
};
