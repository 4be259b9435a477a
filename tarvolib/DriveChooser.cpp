/*
 * Shows a modal list of folders and returns the host folder of the row picked. The choices are
 * gathered once, and the row number ties the parts together: the list draws places[index], and the
 * cursor's selected row picks from the same vector. The screen is saved before the window is drawn
 * and restored on either outcome.
 */
#include "DriveChooser.h"

#include <vector>

#include "Dos.h"
#include "FileListing.h"
#include "HostDirectory.h"
#include "ListBox.h"
#include "Modal.h"
#include "Screens.h"
#include "Text.h"

namespace {

constexpr int DriveRows = 14;
constexpr int RowHeight = 15;
constexpr int CellWidth = 7;  // the system font's advance

// One choice of the drive chooser.
struct DrivePlace {
  std::string label;
  std::string dir;
};

std::vector<DrivePlace> DrivePlaces() {
  std::vector<DrivePlace> places;
  // Without a home folder the drives start at row 0, so a row number has no fixed meaning.
  if (const std::string home = HomeFolder(); !home.empty()) places.push_back({"Home folder", home});
  for (const DriveMapping& drive : MappedDrives()) {
    places.push_back({std::string(1, drive.letter) + ":", drive.root});
  }
  return places;
}

enum class DriveAction { Choose, Cancel, List };

}  // namespace

DriveChooserLayout LayoutDriveChooser() {
  DriveChooserLayout l;
  SetRect(l.window, 120, 80, 400, 300);
  l.window.caption.Set("Choose a drive");
  SetRect(l.list, 132, 112, 376, 214);
  SetButton(l.ok, 326, 346, 84, 22, "&OK");
  SetButton(l.cancel, 424, 346, 84, 22, "&Cancel");
  return l;
}

RectRecord DriveRowRect(int row) {
  RectRecord r;
  // The 14 rows take 210 of the list's 214 pixels, leaving 2 above and below. Row 2 starts at 114
  // + 30 = 144.
  SetRect(r, 134, 114 + RowHeight * row, 372, RowHeight - 1);
  return r;
}

std::optional<std::string> ChooseDrive() {
  const std::vector<DrivePlace> places = DrivePlaces();
  DriveChooserLayout l = LayoutDriveChooser();
  ListCursor cursor;
  cursor.scroll.rows = DriveRows;
  cursor.rules.doubleClick = true;
  cursor.Reset(static_cast<int64_t>(places.size()), 0);
  ListBox list(cursor, l.list, DriveRowRect(0), RowHeight,
               [&](const RectRecord& r, size_t index, int ink) {
                 DrawText(places[index].label, r.x + 2, r.y + 2, ink, Font::System);
                 // The folder starts 14 * 7 = 98 pixels after the label. Its 38 characters take
                 // 266 more, and 2 + 98 + 266 = 366 fits the row's 372.
                 DrawText(CutLeft(ShownName(places[index].dir), 38), r.x + 2 + 14 * CellWidth,
                          r.y + 2, ink, Font::System);
               });
  ControlList<DriveAction> controls = {ButtonControl(l.ok, DriveAction::Choose).Default(),
                                       ButtonControl(l.cancel, DriveAction::Cancel).Cancel(),
                                       ListBoxControl(list, DriveAction::List)};
  SaveScreen("DRIVES");
  DrawWindow(l.window);
  controls.Draw();
  using Choice = std::optional<std::string>;
  Choice chosen =
      RunModal(controls, [&](const ModalEvent<DriveAction>& event) -> std::optional<Choice> {
        const bool opened =
            event.action == DriveAction::List && event.trigger == Trigger::RowOpened;
        if (event.action == DriveAction::Cancel) return Choice();
        // The outer optional says whether to close: nullopt keeps the dialog open, as when a row
        // is merely selected, while an empty Choice closes it with nothing chosen.
        if (event.action != DriveAction::Choose && !opened) return std::nullopt;
        // With an empty list no row is selected, and OK ends like Cancel.
        if (cursor.scroll.selected < 0) return Choice();
        return Choice(places[static_cast<size_t>(cursor.scroll.selected)].dir);
      });
  RestoreScreen("DRIVES");
  return chosen;
}
