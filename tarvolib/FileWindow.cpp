/*
 * Shows a FileWindowModel on the screen and carries out what it decides. A key or click becomes a
 * FileAction, the model answers with a FileStep, and Show redraws, reports a failure, calls the
 * browser's actions or ends the window. PickPath puts a saved screen around this, and PickForBox
 * adds the way from a box's text to a starting place and from the chosen path back to text that
 * fits the box.
 */
#include "FileWindow.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "Canvas.h"
#include "CodePage.h"
#include "Dialogs.h"
#include "Dos.h"
#include "DriveOffer.h"
#include "FileIcon.h"
#include "FileLink.h"
#include "FileListing.h"
#include "HiddenPointer.h"
#include "HostCommands.h"
#include "Input.h"
#include "Modal.h"
#include "ProcessState.h"
#include "Screens.h"
#include "Strings.h"
#include "Text.h"
#include "Theme.h"

namespace fs = std::filesystem;

namespace {

// Columns are counted in cells of this width from TextLeft: the kind starts at x = 9 + 37 * 7 =
// 268, the size ends at 443 and the date starts at 457.
constexpr int CellWidth = 7;  // the system font's advance
constexpr int RowHeight = 15;
constexpr int RowsTop = 82;
constexpr int RowsLeft = 7, RowsRight = 615;
constexpr int TextLeft = 9;
// Columns of the system font: the kind starts at one, the size ends at one,
// the date starts at one.
constexpr size_t KindStart = 37;
constexpr size_t SizeEnd = 62;
constexpr size_t DateStart = 64;

}  // namespace

FileWindowLayout LayoutFileWindow(FileWindowMode mode) {
  const bool browser = mode == FileWindowMode::Browse;
  FileWindowLayout l;
  SetRect(l.window, 0, 3, 639, 476);
  SetButton(l.open, 11, 35, 92, 22, browser ? "&Open" : "&OK");
  SetButton(l.up, 113, 35, 92, 22, "&Up");
  SetButton(l.drive, 215, 35, 92, 22, "&Drive...");
  // Laid out in both modes, but the constructor adds its control in the browser alone, so a picker
  // neither draws it through the controls nor answers its letter.
  SetButton(l.makeLink, 317, 35, 92, 22, "Make &link");
  SetRect(l.hidden, 425, 39, 14, 14);
  SetLabel(l.hiddenLabel, l.hidden.x + 20, l.hidden.y + 2, "&Show hidden", Font::Normal);
  SetButton(l.close, 537, 35, 92, 22, browser ? "&Close" : "&Cancel");
  SetRect(l.list, 5, 80, 612, 395);
  SetButton(l.scrollUp, 619, 80, 15, 15, "");
  SetButton(l.scrollDown, 619, 460, 15, 15, "");
  l.scrollUp.noFace = l.scrollDown.noFace = true;
  // The bar leaves a pixel free at each end: the upper arrow covers 80 to 94, the track 96 to 458,
  // and the lower arrow starts at 460.
  SetRect(l.track, 619, 96, 15, 363);
  return l;
}

// Row 2 starts at y = 82 + 2 * 15 = 112. It is 14 high, one less than the step, which leaves a
// free line between rows.
RectRecord FileRowRect(int row) {
  RectRecord r;
  SetRect(r, RowsLeft, RowsTop + RowHeight * row, RowsRight - RowsLeft, RowHeight - 1);
  return r;
}

// The list keeps pointers into l_ and a callback on this object, so l_ must stay declared before
// list_, and a copied or moved window would still refer to the old one. The model and the actions
// are held by reference and must outlive the window.
FileWindow::FileWindow(FileWindowModel& model, const FileWindowActions& actions)
    : model_(model),
      actions_(actions),
      l_(LayoutFileWindow(model.Mode())),
      list_(
          model.Cursor(), l_.list, FileRowRect(0), RowHeight,
          [this](const RectRecord& row, size_t index, int ink) { PaintRow(row, index, ink); },
          ScrollBarRecords{&l_.scrollUp, &l_.scrollDown, &l_.track}) {
  // Tab steps from the list through the buttons and the check box to Close;
  // Backspace goes up, Escape closes.
  controls_.Add(ListBoxControl(list_, FileAction::OpenRow).InFocusOrder());
  controls_.Add(ButtonControl(l_.open, FileAction::Open).InFocusOrder());
  controls_.Add(ButtonControl(l_.up, FileAction::Up).Key(Keys::Backspace).InFocusOrder());
  controls_.Add(ButtonControl(l_.drive, FileAction::Drive).InFocusOrder());
  if (model.Mode() == FileWindowMode::Browse) {
    controls_.Add(ButtonControl(l_.makeLink, FileAction::MakeLink).InFocusOrder());
  }
  controls_.Add(
      CheckBoxControl(l_.hidden, FileAction::Hidden).Labelled(l_.hiddenLabel).InFocusOrder());
  controls_.Add(ButtonControl(l_.close, FileAction::Close).Cancel().InFocusOrder());
}

void FileWindow::PaintRow(const RectRecord& row, size_t index, int ink) {
  const FileRowTexts texts = model_.RowTexts(index);
  const int y = row.y + 2;
  DrawText(texts.name, TextLeft, y, ink, Font::System);
  DrawText(texts.kind, TextLeft + static_cast<int>(KindStart) * CellWidth, y, ink, Font::System);
  // Right-aligned by counting characters: "1,234,567" has nine, so it starts at column 53, x =
  // 380, and ends at 443. The subtraction is unsigned, so a size text must not exceed 62
  // characters.
  const int sizeX = TextLeft + static_cast<int>(SizeEnd - texts.size.size()) * CellWidth;
  DrawText(texts.size, sizeX, y, ink, Font::System);
  DrawText(texts.date, TextLeft + static_cast<int>(DateStart) * CellWidth, y, ink, Font::System);
}

// The caption and the check box are copied from the model first, because the records drawn here
// hold their own state and would otherwise show the folder or setting of before.
void FileWindow::DrawAll() {
  l_.window.caption.Set(model_.Caption());
  DrawWindow(l_.window);
  l_.hidden.checked = model_.HiddenShown();
  const int ink = ThemeColors.ClrWindowText;
  DrawText("Name", TextLeft, 64, ink, Font::Heading);
  DrawText("Kind", TextLeft + static_cast<int>(KindStart) * CellWidth, 64, ink, Font::Heading);
  // The heading is measured with TextWidth, not counted in cells, and ends two pixels short of the
  // column's right edge.
  DrawText("Size",
           TextLeft + static_cast<int>(SizeEnd) * CellWidth - TextWidth("Size", Font::Heading) - 2,
           64, ink, Font::Heading);
  DrawText("Modified", TextLeft + static_cast<int>(DateStart) * CellWidth, 64, ink, Font::Heading);
  controls_.Draw();
}

// The outer optional says whether the window is finished, the inner one what it gives back.
// Nothing outside keeps it running; a filled outer one with nothing inside closes it without a
// path.
std::optional<std::optional<std::string>> FileWindow::Show(const FileStep& step) {
  switch (step.kind) {
    case FileStep::Kind::None:
      break;
    case FileStep::Kind::Rows:
      // Enough when the folder stays the same: the caption and the buttons are left as they are on
      // the screen.
      l_.hidden.checked = model_.HiddenShown();
      DrawCheckBox(l_.hidden);
      list_.DrawRows();
      break;
    case FileStep::Kind::Folder:
      DrawAll();
      break;
    case FileStep::Kind::CannotOpen:
      MessageBox("Cannot open folder",
                 CutLeft(ShownName(DirectoryText(step.path)), 60) + "\r" +
                     DirectoryFailureText(step.failure),
                 MessageKind::Error);
      break;
    case FileStep::Kind::Gone:
      MessageBox(
          "Not found",
          CutLeft(ShownName(step.path), 60) + "\ris no longer there; the folder is read again.",
          MessageKind::Error);
      // The second reading yields a step of its own, such as the folder to draw or a failure to
      // report, which is carried out the same way.
      return Show(model_.Reread());
    case FileStep::Kind::ChooseDrive:
      if (const std::optional<std::string> dir = ChooseDrive()) {
        const FileStep visited = model_.Visit(*dir);
        // Only a failure is passed on. A successful visit is covered by the full redraw below,
        // which is needed in any case because the chooser may have drawn over the window, even
        // when no drive was chosen.
        if (visited.kind == FileStep::Kind::CannotOpen) Show(visited);
      }
      DrawAll();
      break;
    case FileStep::Kind::OpenFile:
      // Without a callback the step does nothing, so a caller may leave out either action.
      if (actions_.openFile) {
        actions_.openFile(step.path);
        DrawAll();
      }
      break;
    case FileStep::Kind::MakeLink:
      if (actions_.makeLink) {
        actions_.makeLink(step.path);
        DrawAll();
      }
      break;
    case FileStep::Kind::Done:
      return step.result;
  }
  return std::nullopt;
}

std::optional<std::string> FileWindow::Run() {
  DrawAll();
  return RunModal(
      controls_,
      [&](const ModalEvent<FileAction>& event) -> std::optional<std::optional<std::string>> {
        // An event that carries no action leaves the window running.
        if (!event.action) return std::nullopt;
        // The list's moves are its own; it opens a row on Enter or a
        // double click.
        if (*event.action == FileAction::OpenRow && event.trigger != Trigger::RowOpened) {
          return std::nullopt;
        }
        return Show(model_.Act(*event.action));
      });
}

std::optional<std::string> RunFileWindow(FileWindowModel& model, const FileWindowActions& actions) {
  FileWindow window(model, actions);
  return window.Run();
}

std::optional<std::string> RunFileWindow(FileWindowMode mode, const std::string& startDir,
                                         const FileWindowActions& actions) {
  FileWindowModel model(mode);
  model.Start(startDir);
  return RunFileWindow(model, actions);
}

// For a start of "/home/u/a.txt" that is no directory, the window opens on "/home/u" with "a.txt"
// to be selected. An empty start is passed on as it is.
std::optional<std::string> PickPath(FileWindowMode mode, const std::string& start) {
  std::string dir = start, select;
  if (!start.empty()) {
    if (!IsHostDirectory(start)) {
      dir = HostParent(start);
      const size_t slash = start.find_last_of('/');
      if (slash != std::string::npos) select = start.substr(slash + 1);
    }
  }
  // Must come before the window draws. The restore below uses the same name to bring back this
  // screen, whether or not a path was chosen.
  SaveScreen("PICKER");
  FileWindowModel model(mode);
  model.Start(dir, select);
  std::optional<std::string> chosen = RunFileWindow(model);
  RestoreScreen("PICKER");
  return chosen;
}

std::optional<std::string> PickForBox(FileWindowMode mode, const std::string& current,
                                      const std::function<std::string(const std::string&)>& form,
                                      size_t maxChars) {
  std::string start;
  std::string rest;
  const std::string named = CommandProgram(current, rest);
  // A command line gives its program part and the rest is ignored; text in which no program is
  // found is tried whole, without the blanks around it.
  const std::string text = named.empty() ? Trim(current) : named;
  if (const std::optional<std::string> host = text.empty() ? std::nullopt : HostPath(text)) {
    std::error_code error;
    // Set only for a path that exists, so a half-typed or outdated text leaves start empty and
    // does not lead the picker to a missing place.
    if (fs::exists(*host, error)) start = *host;
  }
  const std::optional<std::string> chosen = PickPath(mode, start);
  if (!chosen) return std::nullopt;
  // The shell reads "\" as a folder separator, so a host name holding one
  // would name another file.
  if (chosen->find('\\') != std::string::npos) {
    MessageBox("This file cannot be named", BackslashNameText(), MessageKind::Error);
    return std::nullopt;
  }
  std::string formed = form(*chosen);
  // Forms the text again at each call, because a newly mapped drive can change the DOS path. With
  // a limit of 50, a path of 63 characters fails until a drive shortens it to 50 or fewer.
  const auto fits = [&] {
    const std::string trial = form(*chosen);
    return !trial.empty() && trial.size() <= maxChars;
  };
  if (formed.empty() || formed.size() > maxChars) {
    // A drive for a folder on the way may make the name fit.
    std::string error =
        formed.empty()
            ? "The name of this file or of a folder on\rits way holds a character that the\r"
              "shell's character set (code page 437)\rlacks."
            : "The path of this file is " + std::to_string(formed.size()) +
                  " characters long;\rthe box holds " + std::to_string(maxChars) + ".";
    switch (OfferDriveFor(*chosen, fits, error)) {
      case DriveOffer::Mapped:
        // The text formed earlier predates the new drive, so it is made again from the same chosen
        // path.
        formed = form(*chosen);
        break;
      case DriveOffer::Declined:
        return std::nullopt;
      case DriveOffer::Impossible:
        MessageBox(formed.empty() ? "This file cannot be named" : "The path is too long", error,
                   MessageKind::Error);
        return std::nullopt;
    }
  }
  return formed;
}

// The kind decides the form: a host program is written by its host path even where a drive maps
// it, anything else as FileTextOf gives it. An empty text is handed on without quoting, since
// PickForBox takes "" to mean that the path cannot be written.
std::string ProgramTextOf(const std::string& hostPath) {
  if (KindOfFile(hostPath) == FileKind::HostProgram) {
    const std::optional<std::string> host = Cp437FromUtf8(hostPath);
    return host ? ShellWord(*host) : "";
  }
  const std::string text = FileTextOf(hostPath);
  return text.empty() ? "" : PathWord(text);
}

std::string FileTextOf(const std::string& hostPath) {
  // The DOS path is tried first, so a file on a mapped drive can be named even when a folder above
  // the mapped one holds a character that code page 437 lacks.
  if (const std::optional<std::string> dos = DosPathOf(hostPath)) return *dos;
  return Cp437FromUtf8(hostPath).value_or("");
}
