// The drives page of the configuration: the drives there are in a list, and
// "Add...", "Change..." and "Remove" for the drive table. Every change is
// written at once (see Drives.h); a letter that TARVO_DRIVE_<L> gives keeps
// that folder for the run, whatever the table says.
#include <algorithm>
#include <string>
#include <vector>

#include "ConfigPages.h"
#include "Control.h"
#include "Dialogs.h"
#include "Dos.h"
#include "Drives.h"
#include "FileListing.h"
#include "FileWindow.h"
#include "HostDirectory.h"
#include "ListBox.h"
#include "Modal.h"
#include "Screens.h"
#include "Text.h"
#include "Theme.h"

namespace {

// The window covers the configuration hub of four pages.
constexpr int WindowX = 115, WindowY = 118, WindowWidth = 410, WindowHeight = 305;
constexpr int ListX = WindowX + 12, ListY = WindowY + 50, ListWidth = 366;
constexpr int RowHeight = 15;
constexpr int ListHeight = DriveTableRows * RowHeight + 4;
// The system font's characters a row holds.
constexpr size_t RowColumns = (ListWidth - 8) / 7;

enum class DrivesAction { List, Add, Change, Remove, Close };

// Takes the table by value, so the caller's copy stays as it was. A letter that is not there
// leaves the table unchanged.
std::vector<DriveMapping> WithoutLetter(std::vector<DriveMapping> table, char letter) {
  table.erase(std::remove_if(table.begin(), table.end(),
                             [&](const DriveMapping& d) { return d.letter == letter; }),
              table.end());
  return table;
}

// Turns the result of the save into the one string the page's changes return: "" when the table
// was written, else the reason.
std::string Saved(const std::vector<DriveMapping>& table) {
  std::string error;
  return SaveDriveTable(table, error) ? "" : error;
}

}  // namespace

// The buttons share one row 36 pixels above the window's lower edge, at y 118 + 305 - 36 = 387.
// LayoutListWell gets the scroll bar's records along with the well, and firstRow comes from
// DriveTableRowRect so that the list and its rows keep the same origin.
DrivesLayout LayoutDrives() {
  DrivesLayout l;
  SetRect(l.window, WindowX, WindowY, WindowWidth, WindowHeight);
  l.window.caption.Set("Drives");
  SetLabel(l.listLabel, ListX, WindowY + 34, "&Drives and the folders they stand for:");
  LayoutListWell(l.well, {&l.up, &l.down, &l.track}, ListX, ListY, ListWidth, ListHeight);
  l.firstRow = DriveTableRowRect(0);
  const int y = WindowY + WindowHeight - 36;
  SetButton(l.add, WindowX + 12, y, 92, 22, "&Add...");
  SetButton(l.change, WindowX + 112, y, 92, 22, "C&hange...");
  SetButton(l.remove, WindowX + 212, y, 92, 22, "&Remove");
  SetButton(l.close, WindowX + 306, y, 92, 22, "&Close");
  return l;
}

// Rows lie 15 pixels apart but are 14 high, inside the well's 2-pixel margin: row 0 starts at y
// 170, and row 8 starts at 290 and ends at 304, before the well's end at 307.
RectRecord DriveTableRowRect(int row) {
  RectRecord r;
  SetRect(r, ListX + 2, ListY + 2 + row * RowHeight, ListWidth - 4, RowHeight - 1);
  return r;
}

std::vector<DriveRow> DriveRowsNow() {
  const std::vector<DriveMapping> table = DriveTableInForce();
  std::vector<DriveRow> rows;
  for (const DriveMapping& drive : MappedDrives()) {
    DriveRow row;
    row.letter = drive.letter;
    row.folder = drive.root;
    // The two flags are independent: a letter can be in the table and still get its folder from
    // the variable, come from one of them alone, or from neither, when it stands for the root
    // folder. Change and Remove go by inTable.
    row.inTable = std::any_of(table.begin(), table.end(),
                              [&](const DriveMapping& d) { return d.letter == drive.letter; });
    row.fromVariable = DriveFromEnvironment(drive.letter);
    rows.push_back(row);
  }
  return rows;
}

std::string DriveRowText(const DriveRow& row, size_t columns) {
  const std::string head = std::string(1, row.letter) + ":  ";
  const std::string tail =
      row.fromVariable ? std::string(" (TARVO_DRIVE_") + row.letter + ")" : std::string();
  // The widths are unsigned, so the comparison comes before the subtraction. With 51 columns, "D:
  // " takes 4 and " (TARVO_DRIVE_D)" 16, which leaves 31 for the folder; such a row with 20
  // columns or fewer leaves it none.
  const size_t room = columns > head.size() + tail.size() ? columns - head.size() - tail.size() : 0;
  return head + CutLeft(ShownName(row.folder), room) + tail;
}

std::string AddDriveFor(const std::string& folder, char* added) {
  if (std::string problem = DriveFolderProblem(folder); !problem.empty()) return problem;
  const std::optional<char> letter = FreeDriveLetter();
  if (!letter) return "Every drive letter from D: to Z: stands\rfor a folder already.";
  std::vector<DriveMapping> table = DriveTableInForce();
  table.push_back({*letter, folder});
  std::string error = Saved(table);
  // Written only after a successful save, so the caller's letter stays untouched on a failure.
  if (error.empty() && added) *added = *letter;
  return error;
}

std::string ChangeDriveFolder(char letter, const std::string& folder) {
  if (std::string problem = DriveFolderProblem(folder); !problem.empty()) return problem;
  // The old entry goes before the new one is added, so the letter ends up in the table once. A
  // letter the table lacks would simply be added.
  std::vector<DriveMapping> table = WithoutLetter(DriveTableInForce(), letter);
  table.push_back({letter, folder});
  return Saved(table);
}

std::string RemoveDriveLetter(char letter) {
  return Saved(WithoutLetter(DriveTableInForce(), letter));
}

void DrivesPage() {
  DrivesLayout l = LayoutDrives();
  std::vector<DriveRow> rows = DriveRowsNow();
  ListCursor cursor;
  cursor.scroll.rows = DriveTableRows;
  cursor.rules.page = DriveTableRows - 1;
  cursor.rules.wheelRows = 3;
  cursor.Reset(static_cast<int64_t>(rows.size()), 0);
  ListBox list(
      cursor, l.well, l.firstRow, RowHeight,
      [&rows](const RectRecord& row, size_t index, int ink) {
        DrawText(DriveRowText(rows[index], RowColumns), row.x + 2, row.y + 1, ink, Font::System);
      },
      ScrollBarRecords{&l.up, &l.down, &l.track});
  ControlList<DrivesAction> controls = {
      ListBoxControl(list, DrivesAction::List).Labelled(l.listLabel).InFocusOrder(),
      ButtonControl(l.add, DrivesAction::Add).InFocusOrder(),
      ButtonControl(l.change, DrivesAction::Change).InFocusOrder(),
      ButtonControl(l.remove, DrivesAction::Remove).InFocusOrder(),
      ButtonControl(l.close, DrivesAction::Close).Default().Cancel().InFocusOrder()};
  const auto draw = [&] {
    DrawWindow(l.window);
    controls.Draw();
    DrawText("A drive set by TARVO_DRIVE_<L> keeps that folder", ListX, ListY + ListHeight + 10,
             ThemeColors.ClrWindowText, Font::Normal);
    DrawText("for the run; the table's letter counts again without it.", ListX,
             ListY + ListHeight + 24, ThemeColors.ClrWindowText, Font::Normal);
  };
  // The list again after a change, the row of letter selected.
  const auto refresh = [&](char letter) {
    // The drawing function reads rows through a reference, so the new rows are in place before the
    // cursor is reset and the list drawn. A letter that is gone, as it can be after Remove,
    // selects the first row.
    rows = DriveRowsNow();
    int64_t at = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].letter == letter) at = static_cast<int64_t>(i);
    }
    cursor.Reset(static_cast<int64_t>(rows.size()), at);
    list.DrawRows();
  };
  const auto said = [](const std::string& error) {
    if (!error.empty()) MessageBox("The drives were not changed", error, MessageKind::Error);
    return error.empty();
  };
  // The selected row when the table holds it; else says why not.
  const auto tableRow = [&]() -> const DriveRow* {
    const int64_t at = cursor.scroll.selected;
    // With nothing selected, as in an empty list, there is no message. The pointer returned
    // further down points into rows and holds only until the next refresh.
    if (at < 0 || at >= static_cast<int64_t>(rows.size())) return nullptr;
    const DriveRow& row = rows[static_cast<size_t>(at)];
    if (row.inTable) return &row;
    said(std::string("Drive ") + row.letter + ": is not one of the drive table: " +
         (row.fromVariable
              ? std::string("TARVO_DRIVE_") + row.letter + "\rgives it for this run."
              : std::string("it stands for the\rroot folder unless the table names it.")));
    return nullptr;
  };
  // The pixels under the window have to be saved before it is drawn over them.
  SaveScreen("DRIVES");
  draw();
  RunModal(controls, [&](const ModalEvent<DrivesAction>& e) -> std::optional<bool> {
    if (!e.action) return std::nullopt;
    switch (*e.action) {
      case DrivesAction::List:
        // Nothing to do: Change and Remove read the selected row from the cursor when they are
        // pressed.
        break;
      case DrivesAction::Add:
        if (const std::optional<std::string> folder =
                PickPath(FileWindowMode::PickFolder, HomeFolder())) {
          char added = 0;
          if (said(AddDriveFor(*folder, &added))) refresh(added);
        }
        break;
      case DrivesAction::Change:
        if (const DriveRow* row = tableRow()) {
          // Copied because refresh replaces rows, which row points into.
          const char letter = row->letter;
          if (const std::optional<std::string> folder =
                  PickPath(FileWindowMode::PickFolder, row->folder)) {
            if (said(ChangeDriveFolder(letter, *folder))) refresh(letter);
          }
        }
        break;
      case DrivesAction::Remove:
        if (const DriveRow* row = tableRow()) {
          const char letter = row->letter;
          // The drive may stay in the list after this, when the variable gives the letter; refresh
          // then selects it again.
          if (said(RemoveDriveLetter(letter))) refresh(letter);
        }
        break;
      case DrivesAction::Close:
        // Returning a value ends the loop, even false; nullopt keeps the page open.
        return false;
    }
    return std::nullopt;
  });
  RestoreScreen("DRIVES");
}
