#include "FileWindow.h"

#include <algorithm>
#include <filesystem>
#include <map>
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

constexpr int CellWidth = 7;  // the system font's advance
constexpr int RowHeight = 15;
constexpr int RowsTop = 82;
constexpr int RowsLeft = 7, RowsRight = 615;
constexpr int TextLeft = 9;
// Columns of the system font: the name, the size (right-aligned) and the date.
constexpr size_t NameColumns = 36;
constexpr size_t KindStart = 37;
constexpr size_t SizeEnd = 62;
constexpr size_t DateStart = 64;
constexpr int WheelRows = 3;
// Two clicks on one row within this many seconds open it.
constexpr double DoubleClick = 0.5;
// Letters typed further apart than this start a new name.
constexpr double TypeAheadPause = 1.0;

// The directory shown last, where the next window starts.
std::string lastDirectory;
const StateReset lastDirectoryReset([] { lastDirectory.clear(); });

// The hot-key letters, and the key a click on each control stands for (the
// letter with Ctrl, so that a click never reads as a typed letter).
constexpr char OpenLetter = 'o', UpLetter = 'u', DriveLetter = 'd', LinkLetter = 'l',
               HiddenLetter = 's', CloseLetter = 'c';
std::string CtrlKey(char letter) {
  return KeyOf(ControlKey(letter));
}

// The places Tab steps through, in order.
enum class Focus { List, Open, Up, Drive, MakeLink, Hidden, Close };

bool IsBrowser(FileWindowMode mode) {
  return mode == FileWindowMode::Browse;
}

// A scroll arrow: a button whose face (drawn here, as its record keeps the
// face when pressed) holds a small triangle pointing up or down.
void DrawArrow(ButtonRecord& b, bool up) {
  HiddenPointer hidden;
  FillBox(b.x + 2, b.y + 2, b.x + b.width - 2, b.y + b.height - 2, ThemeColors.ClrButton);
  DrawButton(b);
  const int cx = b.x + b.width / 2, cy = b.y + b.height / 2;
  for (int i = 0; i < 4; ++i) {
    const int y = up ? cy - 2 + i : cy + 1 - i;
    DrawLine(cx - i, y, cx + i, y, ThemeColors.ClrWindowText);
  }
}

const char* const HiddenLabel = "Show hidden";

class FileWindow {
 public:
  FileWindow(FileWindowMode mode, const FileWindowActions& actions)
      : mode_(mode), actions_(actions), l_(LayoutFileWindow(mode)) {
    scroll_.rows = FileRows;
  }

  // Reads dir; on failure says why and keeps what was shown. select names the
  // row to select ("" for the first).
  bool Visit(const std::string& dir, const std::string& select, bool quiet = false) {
    DirectoryFailure failure = DirectoryFailure::None;
    if (!listing_.Read(dir, failure)) {
      if (!quiet) {
        MessageBox(
            "Cannot open folder",
            CutLeft(ShownName(DirectoryText(dir)), 60) + "\r" + DirectoryFailureText(failure),
            MessageKind::Error);
      }
      return false;
    }
    lastDirectory = listing_.Dir();
    kinds_.clear();
    size_t index = 0;
    if (!select.empty()) {
      if (const std::optional<size_t> at = listing_.Find(select)) index = *at;
    } else if (listing_.Count() > 1 && listing_.At(0).parent) {
      index = 1;
    }
    scroll_.Reset(static_cast<int64_t>(listing_.Count()), static_cast<int64_t>(index));
    typed_.clear();
    return true;
  }

  bool Start(const std::string& startDir, const std::string& select) {
    for (const std::string& dir : {startDir, lastDirectory, HomeFolder(), std::string("/")}) {
      if (!dir.empty() && Visit(dir, dir == startDir ? select : "", true)) return true;
    }
    return false;
  }

  void DrawAll() {
    l_.window.caption.Set(Caption());
    DrawWindow(l_.window);
    DrawButton(l_.open);
    DrawButton(l_.up);
    DrawButton(l_.drive);
    if (IsBrowser(mode_)) DrawButton(l_.makeLink);
    DrawButton(l_.close);
    l_.hidden.checked = listing_.HiddenShown();
    DrawCheckBox(l_.hidden);
    DrawHiddenLabel(false);
    const int ink = ThemeColors.ClrWindowText;
    DrawText("Name", TextLeft, 64, ink, Font::Heading);
    DrawText("Kind", TextLeft + static_cast<int>(KindStart) * CellWidth, 64, ink, Font::Heading);
    DrawText(
        "Size",
        TextLeft + static_cast<int>(SizeEnd) * CellWidth - TextWidth("Size", Font::Heading) - 2, 64,
        ink, Font::Heading);
    DrawText("Modified", TextLeft + static_cast<int>(DateStart) * CellWidth, 64, ink,
             Font::Heading);
    DrawTextBox(l_.list, "");
    DrawArrow(l_.scrollUp, true);
    DrawArrow(l_.scrollDown, false);
    DrawRows();
    DrawFocus(true);
  }

  std::optional<std::string> Run() {
    std::vector<KeyedControl> controls = {
        OnButton(l_.open, CtrlKey(OpenLetter)),   OnButton(l_.up, CtrlKey(UpLetter)),
        OnButton(l_.drive, CtrlKey(DriveLetter)), OnButton(l_.close, CtrlKey(CloseLetter)),
        OnArea(l_.hidden, CtrlKey(HiddenLetter)), OnButton(l_.scrollUp, Keys::Up),
        OnButton(l_.scrollDown, Keys::Down)};
    if (IsBrowser(mode_)) controls.push_back(OnButton(l_.makeLink, CtrlKey(LinkLetter)));
    MouseWheel();  // steps turned before the window opened are not its own
    return RunModal(controls,
                    [&](const std::string& key) -> std::optional<std::optional<std::string>> {
                      if (key.empty()) {
                        PollMouse();
                        if (done_) return result_;
                        return std::nullopt;
                      }
                      Act(key);
                      if (done_) return result_;
                      // A click on the button in focus drew it raised
                      // without its mark.
                      if (FocusButton()) DrawFocus(true);
                      return std::nullopt;
                    });
  }

 private:
  std::string Caption() const {
    const std::string prefix = IsBrowser(mode_) ? "Files - " : "Choose - ";
    return prefix + CutLeft(ShownName(DirectoryText(listing_.Dir())), 40 - prefix.size());
  }

  void DrawHiddenLabel(bool focused) {
    const int x = l_.hidden.x + 20, y = l_.hidden.y + 2;
    HiddenPointer hidden;
    FillBox(x - 2, y - 2, x + TextWidth(HiddenLabel, Font::Normal) + 2, y + 14,
            ThemeColors.ClrWindow);
    DrawText(HiddenLabel, x, y, ThemeColors.ClrWindowText, Font::Normal);
    DrawLine(x - 1, y + 11, x + TextWidth("S", Font::Normal), y + 11, ThemeColors.ClrWindowText);
    if (focused) {
      DrawDottedBox(x - 2, y - 2, x + TextWidth(HiddenLabel, Font::Normal) + 2, y + 14,
                    ThemeColors.ClrWindowText);
    }
  }

  ButtonRecord* FocusButton() {
    switch (focus_) {
      case Focus::Open:
        return &l_.open;
      case Focus::Up:
        return &l_.up;
      case Focus::Drive:
        return &l_.drive;
      case Focus::MakeLink:
        return &l_.makeLink;
      case Focus::Close:
        return &l_.close;
      default:
        return nullptr;
    }
  }

  // Draws (or takes away) the mark of the place in focus.
  void DrawFocus(bool on) {
    if (ButtonRecord* b = FocusButton()) {
      DrawButton(*b);
      if (on) {
        DrawDottedBox(b->x + 4, b->y + 4, b->x + b->width - 4, b->y + b->height - 4,
                      ThemeColors.ClrWindowText);
      }
    } else if (focus_ == Focus::Hidden) {
      DrawHiddenLabel(on);
    } else {
      DrawRows();
    }
  }

  void StepFocus(bool backwards) {
    std::vector<Focus> order = {Focus::List, Focus::Open, Focus::Up, Focus::Drive};
    if (IsBrowser(mode_)) order.push_back(Focus::MakeLink);
    order.push_back(Focus::Hidden);
    order.push_back(Focus::Close);
    const size_t at =
        static_cast<size_t>(std::find(order.begin(), order.end(), focus_) - order.begin());
    const size_t next =
        backwards ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
    const Focus old = focus_;
    DrawFocus(false);
    focus_ = order[next];
    if (old == Focus::List || focus_ == Focus::List) DrawRows();
    DrawFocus(true);
  }

  void DrawRow(int row) {
    const RectRecord r = FileRowRect(row);
    const int64_t index = scroll_.top + row;
    const bool selected = index == scroll_.selected;
    const bool marked = selected && focus_ == Focus::List;
    HiddenPointer hidden;
    const int ink = DrawListRow(r, marked);
    if (index >= static_cast<int64_t>(listing_.Count())) return;
    if (selected && !marked) {
      DrawBox(r.x, r.y, r.x + r.width, r.y + r.height, ThemeColors.ClrSelect);
    }
    const DirectoryListing::Row& entry = listing_.At(static_cast<size_t>(index));
    const int y = r.y + 2;
    DrawText(CutRight(ShownName(entry.name), NameColumns), TextLeft, y, ink, Font::System);
    if (!entry.parent) {
      DrawText(KindOf(entry.name), TextLeft + static_cast<int>(KindStart) * CellWidth, y, ink,
               Font::System);
    }
    std::string size;
    std::string date;
    if (entry.parent) {
      size = "<UP>";
    } else {
      const HostEntryDetails details = EntryDetails(listing_.Dir(), entry.name);
      size = entry.directory ? "<DIR>" : details.exists ? SizeText(details.size) : "?";
      if (details.exists) date = LocalDateTime(details.modified);
    }
    const int sizeX = TextLeft + static_cast<int>(SizeEnd - size.size()) * CellWidth;
    DrawText(size, sizeX, y, ink, Font::System);
    DrawText(date, TextLeft + static_cast<int>(DateStart) * CellWidth, y, ink, Font::System);
  }

  void DrawScrollBar() {
    const RectRecord& t = l_.track;
    HiddenPointer hidden;
    FillBox(t.x, t.y, t.x + t.width, t.y + t.height, ThemeColors.Clr3DLight);
    for (int y = t.y; y <= t.y + t.height; ++y) {
      for (int x = t.x + (y & 1); x <= t.x + t.width; x += 2)
        SetPixel(x, y, FixedColors::EdgeLight);
    }
    int thumbTop = t.y, thumbHeight = t.height;
    if (scroll_.count > scroll_.rows) {
      thumbHeight =
          std::max<int>(10, static_cast<int>(int64_t{t.height} * scroll_.rows / scroll_.count));
      const int64_t range = t.height - thumbHeight;
      thumbTop = t.y + static_cast<int>(range * scroll_.top / scroll_.MaxTop());
    }
    thumb_ = {};
    SetButton(thumb_, t.x, thumbTop, t.width, thumbHeight, "");
    DrawButton(thumb_);
  }

  void DrawRows() {
    for (int row = 0; row < FileRows; ++row) DrawRow(row);
    DrawScrollBar();
  }

  // Moves the selection and redraws what changed.
  void SelectRow(int64_t index) {
    const int64_t oldTop = scroll_.top, oldSelected = scroll_.selected;
    scroll_.Select(index);
    if (scroll_.top != oldTop) {
      DrawRows();
    } else if (scroll_.selected != oldSelected) {
      if (oldSelected >= scroll_.top) DrawRow(static_cast<int>(oldSelected - scroll_.top));
      if (scroll_.selected >= 0) DrawRow(static_cast<int>(scroll_.selected - scroll_.top));
    }
  }

  void ScrollBy(int64_t delta) {
    const int64_t oldTop = scroll_.top;
    scroll_.Scroll(delta);
    if (scroll_.top != oldTop) DrawRows();
  }

  void Revisit(const std::string& dir, const std::string& select) {
    if (Visit(dir, select)) DrawAll();
  }

  void GoUp() {
    const std::string dir = listing_.Dir();
    if (dir == "/") return;
    const std::string parent = HostParent(dir);
    const size_t slash = dir.find_last_of('/');
    Revisit(parent, slash == std::string::npos ? "" : dir.substr(slash + 1));
  }

  // Enter on the selected row (or the Open/OK button).
  void OpenSelected() {
    if (scroll_.selected < 0) {
      if (mode_ == FileWindowMode::PickFolder) Finish(listing_.Dir());
      return;
    }
    const size_t index = static_cast<size_t>(scroll_.selected);
    const DirectoryListing::Row row = listing_.At(index);
    const std::string path = listing_.PathOf(index);
    if (row.parent) return GoUp();
    const HostEntryDetails details = EntryDetails(listing_.Dir(), row.name);
    if (!details.exists) {
      MessageBox(
          "Not found",
          CutLeft(ShownName(row.name), 60) + "\ris no longer there; the folder is read again.",
          MessageKind::Error);
      Revisit(listing_.Dir(), "");
      return;
    }
    if (row.directory) return Revisit(path, "");
    if (mode_ == FileWindowMode::PickFile) return Finish(path);
    if (mode_ == FileWindowMode::Browse && actions_.openFile) {
      actions_.openFile(path);
      DrawAll();
    }
  }

  void MakeLink() {
    if (scroll_.selected < 0 || !actions_.makeLink) return;
    const size_t index = static_cast<size_t>(scroll_.selected);
    if (listing_.At(index).parent) return;
    actions_.makeLink(listing_.PathOf(index));
    DrawAll();
  }

  void ToggleHidden() {
    std::string name;
    if (scroll_.selected >= 0) name = listing_.At(static_cast<size_t>(scroll_.selected)).name;
    listing_.ShowHidden(!listing_.HiddenShown());
    size_t index = 0;
    if (const std::optional<size_t> at = listing_.Find(name)) index = *at;
    scroll_.Reset(static_cast<int64_t>(listing_.Count()), static_cast<int64_t>(index));
    l_.hidden.checked = listing_.HiddenShown();
    DrawCheckBox(l_.hidden);
    DrawRows();
  }

  void Finish(std::optional<std::string> result) {
    result_ = std::move(result);
    done_ = true;
  }

  // The action of a hot-key letter; false when the letter is none.
  bool HotKey(char letter) {
    switch (letter) {
      case OpenLetter:
        if (mode_ == FileWindowMode::PickFolder) {
          Finish(listing_.Dir());
        } else {
          OpenSelected();
        }
        return true;
      case UpLetter:
        GoUp();
        return true;
      case DriveLetter:
        if (const std::optional<std::string> dir = ChooseDrive()) {
          if (!Visit(*dir, "")) {
            DrawAll();
            return true;
          }
        }
        DrawAll();
        return true;
      case LinkLetter:
        if (!IsBrowser(mode_)) return false;
        MakeLink();
        return true;
      case HiddenLetter:
        ToggleHidden();
        return true;
      case CloseLetter:
        Finish(std::nullopt);
        return true;
      default:
        return false;
    }
  }

  void TypeAhead(char c) {
    const double now = TimeOfDay();
    if (typed_.empty() || now - typedAt_ > TypeAheadPause || now < typedAt_) typed_.clear();
    typed_ += c;
    typedAt_ = now;
    const size_t from = scroll_.selected < 0 ? 0 : static_cast<size_t>(scroll_.selected);
    if (const std::optional<size_t> row = TypeAheadRow(listing_, typed_, from)) {
      SelectRow(static_cast<int64_t>(*row));
    }
  }

  void Act(const std::string& key) {
    for (char letter : {OpenLetter, UpLetter, DriveLetter, LinkLetter, HiddenLetter, CloseLetter}) {
      if (key == CtrlKey(letter)) {
        typed_.clear();
        HotKey(letter);
        return;
      }
    }
    if (key == Keys::Escape) return Finish(std::nullopt);
    if (key == Keys::Tab || key == Keys::ShiftTab) return StepFocus(key == Keys::ShiftTab);
    const int64_t page = FileRows - 1;
    if (key == Keys::Up) return SelectRow(scroll_.selected - 1);
    if (key == Keys::Down) return SelectRow(scroll_.selected + 1);
    if (key == Keys::PageUp) return SelectRow(scroll_.selected - page);
    if (key == Keys::PageDown) return SelectRow(scroll_.selected + page);
    if (key == Keys::Home) return SelectRow(0);
    if (key == Keys::End) return SelectRow(scroll_.count - 1);
    if (key == Keys::Backspace) return GoUp();
    if (focus_ != Focus::List) {
      if (key == Keys::Enter || key == Keys::Space) {
        static const std::pair<Focus, char> pressed[] = {
            {Focus::Open, OpenLetter},     {Focus::Up, UpLetter},
            {Focus::Drive, DriveLetter},   {Focus::MakeLink, LinkLetter},
            {Focus::Hidden, HiddenLetter}, {Focus::Close, CloseLetter}};
        for (const auto& [place, letter] : pressed) {
          if (place == focus_) HotKey(letter);
        }
        if (!done_) DrawFocus(true);
        return;
      }
      if (key.size() == 1) {
        HotKey(key[0]);
        if (!done_) DrawFocus(true);
      }
      return;
    }
    if (key == Keys::Enter) {
      typed_.clear();
      return OpenSelected();
    }
    if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 &&
        static_cast<unsigned char>(key[0]) <= 126) {
      TypeAhead(key[0]);
    }
  }

  // The mouse over the list and the scroll bar; the buttons are controls.
  void PollMouse() {
    if (const int steps = MouseWheel()) ScrollBy(int64_t{-steps} * WheelRows);
    const MouseState mouse = ReadMouse();
    if (!mouse.LeftAlone()) return;
    if (mouse.Inside(l_.list)) {
      const int row = (mouse.y - RowsTop) / RowHeight;
      const int64_t index = scroll_.top + row;
      WaitNoButton();
      if (row < 0 || row >= FileRows || index >= scroll_.count) return;
      if (focus_ != Focus::List) {
        DrawFocus(false);
        focus_ = Focus::List;
      }
      const double now = TimeOfDay();
      const bool again =
          index == lastClicked_ && now - clickedAt_ <= DoubleClick && now >= clickedAt_;
      SelectRow(index);
      DrawRows();
      lastClicked_ = index;
      clickedAt_ = now;
      if (again) {
        lastClicked_ = -1;
        OpenSelected();
      }
    } else if (mouse.Inside(l_.track)) {
      const bool above = mouse.y < thumb_.y;
      const bool below = mouse.y > thumb_.y + thumb_.height;
      WaitNoButton();
      if (above) SelectRow(scroll_.selected - (FileRows - 1));
      if (below) SelectRow(scroll_.selected + (FileRows - 1));
    }
  }

  // The kind of a file of the folder shown, found once per visit: a row is
  // drawn again on every move of the selection.
  const std::string& KindOf(const std::string& name) {
    auto it = kinds_.find(name);
    if (it == kinds_.end()) {
      it = kinds_.emplace(name, KindText(IconOfFile(JoinHostPath(listing_.Dir(), name)))).first;
    }
    return it->second;
  }

  FileWindowMode mode_;
  const FileWindowActions& actions_;
  FileWindowLayout l_;
  DirectoryListing listing_;
  std::map<std::string, std::string> kinds_;
  ListScroll scroll_;
  ButtonRecord thumb_;
  Focus focus_ = Focus::List;
  std::string typed_;
  double typedAt_ = 0;
  int64_t lastClicked_ = -1;
  double clickedAt_ = 0;
  bool done_ = false;
  std::optional<std::string> result_;
};

}  // namespace

FileWindowLayout LayoutFileWindow(FileWindowMode mode) {
  const bool browser = IsBrowser(mode);
  FileWindowLayout l;
  SetRect(l.window, 0, 3, 639, 476);
  SetButton(l.open, 11, 35, 92, 22, browser ? "&Open" : "&OK");
  SetButton(l.up, 113, 35, 92, 22, "&Up");
  SetButton(l.drive, 215, 35, 92, 22, "&Drive...");
  SetButton(l.makeLink, 317, 35, 92, 22, "Make &link");
  SetRect(l.hidden, 425, 39, 14, 14);
  SetButton(l.close, 537, 35, 92, 22, browser ? "&Close" : "&Cancel");
  SetRect(l.list, 5, 80, 612, 395);
  SetButton(l.scrollUp, 619, 80, 15, 15, "");
  SetButton(l.scrollDown, 619, 460, 15, 15, "");
  l.scrollUp.noFace = l.scrollDown.noFace = true;
  SetRect(l.track, 619, 96, 15, 363);
  return l;
}

RectRecord FileRowRect(int row) {
  RectRecord r;
  SetRect(r, RowsLeft, RowsTop + RowHeight * row, RowsRight - RowsLeft, RowHeight - 1);
  return r;
}

std::optional<std::string> RunFileWindow(FileWindowMode mode, const std::string& startDir,
                                         const FileWindowActions& actions) {
  FileWindow window(mode, actions);
  window.Start(startDir, "");
  window.DrawAll();
  return window.Run();
}

std::optional<std::string> PickPath(FileWindowMode mode, const std::string& start) {
  std::string dir = start, select;
  if (!start.empty()) {
    if (!IsHostDirectory(start)) {
      dir = HostParent(start);
      const size_t slash = start.find_last_of('/');
      if (slash != std::string::npos) select = start.substr(slash + 1);
    }
  }
  SaveScreen("PICKER");
  FileWindowActions none;
  FileWindow window(mode, none);
  window.Start(dir, select);
  window.DrawAll();
  std::optional<std::string> chosen = window.Run();
  RestoreScreen("PICKER");
  return chosen;
}

namespace {

// One choice of the drive chooser.
struct DrivePlace {
  std::string label;
  std::string dir;
};

std::vector<DrivePlace> DrivePlaces() {
  std::vector<DrivePlace> places;
  if (const std::string home = HomeFolder(); !home.empty()) places.push_back({"Home folder", home});
  for (const DriveMapping& drive : MappedDrives()) {
    places.push_back({std::string(1, drive.letter) + ":", drive.root});
  }
  return places;
}

constexpr int DriveRows = 14;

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
  SetRect(r, 134, 114 + RowHeight * row, 372, RowHeight - 1);
  return r;
}

std::optional<std::string> ChooseDrive() {
  const std::vector<DrivePlace> places = DrivePlaces();
  DriveChooserLayout l = LayoutDriveChooser();
  ListScroll scroll;
  scroll.rows = DriveRows;
  scroll.Reset(static_cast<int64_t>(places.size()), 0);
  SaveScreen("DRIVES");
  DrawWindow(l.window);
  DrawTextBox(l.list, "");
  DrawButton(l.ok);
  DrawButton(l.cancel);
  auto drawRows = [&] {
    HiddenPointer hidden;
    for (int row = 0; row < DriveRows; ++row) {
      const RectRecord r = DriveRowRect(row);
      const int64_t index = scroll.top + row;
      const bool selected = index == scroll.selected;
      const int ink = DrawListRow(r, selected);
      if (index >= static_cast<int64_t>(places.size())) continue;
      const DrivePlace& place = places[static_cast<size_t>(index)];
      DrawText(place.label, r.x + 2, r.y + 2, ink, Font::System);
      DrawText(CutLeft(ShownName(place.dir), 38), r.x + 2 + 14 * CellWidth, r.y + 2, ink,
               Font::System);
    }
  };
  drawRows();
  int64_t lastClicked = -1;
  double clickedAt = 0;
  std::optional<std::string> chosen = RunModal(
      {OnButton(l.ok, Keys::Enter), OnButton(l.cancel, Keys::Escape)},
      [&](const std::string& key) -> std::optional<std::optional<std::string>> {
        auto choose = [&]() -> std::optional<std::optional<std::string>> {
          if (scroll.selected < 0) return std::optional<std::string>();
          return std::optional<std::string>(places[static_cast<size_t>(scroll.selected)].dir);
        };
        if (key.empty()) {
          const MouseState mouse = ReadMouse();
          if (!mouse.LeftAlone() || !mouse.Inside(l.list)) return std::nullopt;
          const int row = (mouse.y - 114) / RowHeight;
          WaitNoButton();
          const int64_t index = scroll.top + row;
          if (row < 0 || row >= DriveRows || index >= scroll.count) return std::nullopt;
          const double now = TimeOfDay();
          const bool again =
              index == lastClicked && now - clickedAt <= DoubleClick && now >= clickedAt;
          scroll.Select(index);
          drawRows();
          lastClicked = index;
          clickedAt = now;
          if (again) return choose();
          return std::nullopt;
        }
        if (key == Keys::Enter || key == "o") return choose();
        if (key == Keys::Escape || key == "c") return std::optional<std::string>();
        const int64_t before = scroll.selected, top = scroll.top;
        if (key == Keys::Up) scroll.Move(-1);
        if (key == Keys::Down) scroll.Move(1);
        if (key == Keys::Home || key == Keys::PageUp) scroll.Select(0);
        if (key == Keys::End || key == Keys::PageDown) scroll.Select(scroll.count - 1);
        if (scroll.selected != before || scroll.top != top) drawRows();
        return std::nullopt;
      });
  RestoreScreen("DRIVES");
  return chosen;
}

std::optional<std::string> PickForBox(FileWindowMode mode, const std::string& current,
                                      const std::function<std::string(const std::string&)>& form,
                                      size_t maxChars) {
  std::string start;
  std::string rest;
  const std::string named = CommandProgram(current, rest);
  const std::string text = named.empty() ? Trim(current) : named;
  if (const std::optional<std::string> host = text.empty() ? std::nullopt : HostPath(text)) {
    std::error_code error;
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

std::string ProgramTextOf(const std::string& hostPath) {
  if (KindOfFile(hostPath) == FileKind::HostProgram) {
    const std::optional<std::string> host = Cp437FromUtf8(hostPath);
    return host ? ShellWord(*host) : "";
  }
  const std::string text = FileTextOf(hostPath);
  return text.empty() ? "" : PathWord(text);
}

std::string FileTextOf(const std::string& hostPath) {
  if (const std::optional<std::string> dos = DosPathOf(hostPath)) return *dos;
  return Cp437FromUtf8(hostPath).value_or("");
}
