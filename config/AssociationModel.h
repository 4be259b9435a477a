// The file association page's model: the file type and the program of the
// two boxes, the list of the associations DATA\CONFIG\FILETYPE.CFG holds and
// the one picked in it, and what each of the page's actions does to them and
// to the file, apart from drawing.
#pragma once

#include <string>
#include <vector>

#include "ListBox.h"

// The rows the page's list shows at once.
constexpr int AssociationRows = 9;

// A file type (upper case, no leading dot; its key is looked up without
// regard to case) and the program that opens it, as typed: a Linux program's
// name has its own letter case.
struct Association {
  std::string type;
  std::string program;
};

// The associations FILETYPE.CFG holds, by file type: each key with a value,
// upper case, as program launching reads it (the first entry of a key wins).
std::vector<Association> StoredAssociations();

// What the page's controls do.
enum class AssociationAction {
  EditType,     // the "Filetype" box, "f"
  EditProgram,  // the "Open with" box, "o"
  Browse,       // "Browse": a program chosen in the picker
  Save,         // "Save": the boxes' association written
  Remove,       // "Remove", Delete: the picked row's association removed
  Disable,      // "Disable": the feature switched off, when confirmed
  Close,        // "Close", Escape
  List,         // the list: a row picked with the keys or the mouse, or "a"
};

// What an action leaves for the page to do.
enum class AssociationStep {
  None,
  Boxes,        // the picked row went into the boxes: draw them
  EditType,     // edit the type box, then TypeEdited
  EditProgram,  // edit the program box
  Browse,       // pick a program for the program box
  NoType,       // Save without a type: say so
  Saved,        // written: say so; the list is read again
  Removed,      // written without a program: say so; the list is read again
  AskDisable,   // ask, then Disable when confirmed
  Close,
};

class AssociationModel {
 public:
  AssociationModel();

  // The step for action; for the list, picked is whether a row was picked
  // (a key or a click) rather than the list named by its hot key.
  AssociationStep Act(AssociationAction action, bool picked = true);
  // After the type box was edited from before: the type without a leading
  // dot, in capitals, and the program stored for it (none for no type). True
  // when the program box changed with it.
  bool TypeEdited(const std::string& before);
  // Switches the whole feature off.
  void Disable();

  const Association& Boxes() const { return boxes_; }
  std::string& TypeToEdit() { return boxes_.type; }
  std::string& ProgramToEdit() { return boxes_.program; }
  const std::vector<Association>& Entries() const { return entries_; }
  ListCursor& Cursor() { return cursor_; }

 private:
  // Reads the list again, picking the row of type (none when it is not there).
  void Reload(const std::string& type);
  AssociationStep Write(const Association& association);

  Association boxes_;
  std::vector<Association> entries_;
  ListCursor cursor_;
};
