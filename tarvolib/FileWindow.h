// The file window: one directory of a drive or of the host as a list of rows
// (name, size, date), its folders first, moved through with the keys, the
// wheel and a scroll bar. The file browser accessory runs it to open files and
// make links; the picker runs it to give a chosen file or folder back to the
// screen that asked.
//
// Keys: the arrows, Page Up/Down, Home and End move the selection; typing the
// first letters of a name jumps to it; Enter opens the selected folder (or
// file); Backspace goes to the folder above; Tab and Shift+Tab move between
// the list and the buttons, where Enter or Space presses the button in focus
// and a button's underlined letter presses it; Ctrl with that letter presses
// it from the list too; Escape closes. The mouse: a click selects a row, a
// second click on it soon after opens it; the wheel scrolls; the scroll bar's
// arrows step and a click beside its thumb pages.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Control.h"
#include "DriveChooser.h"
#include "FileWindowModel.h"
#include "ListBox.h"
#include "Widgets.h"

struct FileWindowLayout {
  WindowRecord window;
  ButtonRecord open;      // "Open" (browser) or "OK" (picker)
  ButtonRecord up;        // "Up"
  ButtonRecord drive;     // "Drive..."
  ButtonRecord makeLink;  // "Make link" (browser only)
  ButtonRecord close;     // "Close" (browser) or "Cancel" (picker)
  CheckBoxRecord hidden;  // "Show hidden"
  LabelRecord hiddenLabel;
  TextBoxRecord list;  // the sunken area of the rows
  ButtonRecord scrollUp, scrollDown;
  RectRecord track;  // the scroll bar between its arrows
};
FileWindowLayout LayoutFileWindow(FileWindowMode mode);
// Row 0..FileRows-1 of the list: the rectangle it fills.
RectRecord FileRowRect(int row);

// What the browser does with a file. Both may draw over the window, which is
// drawn again when they return.
struct FileWindowActions {
  std::function<void(const std::string& hostPath)> openFile;
  std::function<void(const std::string& hostPath)> makeLink;
};

// The window on a model: its controls, in the focus order, and its drawing.
class FileWindow {
 public:
  FileWindow(FileWindowModel& model, const FileWindowActions& actions);
  // Draws the window and runs it until it closes: nothing in the browser, the
  // chosen host path (or nothing when cancelled) in a picker.
  std::optional<std::string> Run();

 private:
  void DrawAll();
  void PaintRow(const RectRecord& row, size_t index, int ink);
  // Does what a step of the model asks; the window's result once it is done.
  std::optional<std::optional<std::string>> Show(const FileStep& step);

  FileWindowModel& model_;
  const FileWindowActions& actions_;
  FileWindowLayout l_;
  ListBox list_;
  ControlList<FileAction> controls_;
};

// Runs the window on the host directory startDir (the last one shown, else
// the home folder, when it is "" or cannot be read). In the browser the result
// is always nothing; a picker gives the chosen host path, or nothing when
// cancelled. Draws over the screen and leaves it drawn over: the caller saves
// and restores it.
std::optional<std::string> RunFileWindow(FileWindowMode mode, const std::string& startDir,
                                         const FileWindowActions& actions = {});
// The same on a model the caller has started (and may look at afterwards).
std::optional<std::string> RunFileWindow(FileWindowModel& model,
                                         const FileWindowActions& actions = {});

// The picker: the file window over a saved screen, restored when it closes.
// start is a host path: a file (its folder is shown with it selected), a
// folder, or "".
std::optional<std::string> PickPath(FileWindowMode mode, const std::string& start);

// The picker for a box whose text is current: it starts at the file or folder
// the text names (a DOS or host path; else where the last window was) and
// gives the text form makes of the chosen host path. A path whose form is
// empty (it cannot be written in code page 437) or longer than maxChars is
// refused with a message box, so that a box never holds a cut or altered
// path.
std::optional<std::string> PickForBox(FileWindowMode mode, const std::string& current,
                                      const std::function<std::string(const std::string&)>& form,
                                      size_t maxChars);
// The text a box of a program takes for a chosen file: its DOS path on the
// drive that maps it most closely, but a host program's host path (which tarvo
// starts without a shell, as a DOS path could not be), each as one word of a
// command line (see ShellWord and PathWord), so that it is always read as
// that path; in code page 437, "" when the code page cannot hold it.
std::string ProgramTextOf(const std::string& hostPath);
// The text a box of a file to read takes: its DOS path, else its host path;
// in code page 437, "" when the code page cannot hold it.
std::string FileTextOf(const std::string& hostPath);
