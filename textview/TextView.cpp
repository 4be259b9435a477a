#include "TextView.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <new>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "Backend.h"
#include "Canvas.h"
#include "CharMap.h"
#include "Dialogs.h"
#include "Dos.h"
#include "FileListing.h"
#include "FileWindow.h"
#include "HiddenPointer.h"
#include "Input.h"
#include "Modal.h"
#include "ProcessState.h"
#include "Screens.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "Startup.h"
#include "Strings.h"
#include "Text.h"
#include "TextStore.h"
#include "Theme.h"

namespace {

constexpr int CellWidth = 7;  // the system font's advance
constexpr int RowHeight = 15;
constexpr int WheelLines = 3;  // lines moved by one step of the wheel
// The plaque shows the progress once a load has taken this long, and is
// redrawn no more often than this.
constexpr double ProgressMoment = 0.25;
// What the viewer reads first of a file.
constexpr size_t FirstPieceBytes = size_t{64} << 10;
// While it indexes the rest, it works for this long between two polls, in
// pieces of at most this many bytes, so that a key is answered soon whatever
// the file holds.
constexpr double PassSeconds = 0.002;
constexpr size_t PassPieceBytes = size_t{64} << 10;

const char* const Caption = "Textviewer";
// The widest a file's name may be on a line of a message, in font 2.
constexpr int FileLineWidth = 440;
const char* const EndOfFileLine = "* end of file *";
const char* const NotFoundHeading = "File not found";
const char* const NotFoundText = "Textviewer could not find the file you are trying to load.";
const char* const LoadFailedHeading = "Could not load file";
const char* const MemoryText = "Your computer does not have enough free memory\rto load this file.";
const char* const UnknownText = "An unknown error occurred while trying\rto load the file.";
const char* const LoadingCaption = "Loading file...";
const char* const ChangedHeading = "File changed";
const char* const ChangedText =
    "The file was changed while it was shown.\rTextviewer shows it again from its start.";

// The line store and whether it holds a file.
struct LineStore {
  TextStore text;
  bool filled = false;
};
LineStore& Store() {
  static LineStore store;
  return store;
}
const StateReset storeReset(ReleaseTextLines);

// The window's caption for a loaded file: "Textviewer - " and the name, in
// the caption's characters. Classic captions lose the name's end; with
// today's habits the name is cut at its start instead, after "...", so that
// the file's own name shows.
std::string TitleOf(const std::string& fileName) {
  const std::string head = std::string(Caption) + " - ";
  if (!SettingOn(Setting::TodaysHabits)) return head + fileName;
  constexpr size_t CaptionChars =
      std::tuple_size_v<decltype(std::declval<WindowRecord>().caption.bytes)>;
  return head + CutLeft(fileName, CaptionChars - head.size());
}

// Reading failed for a reason other than memory.
struct ReadFailure {};

// Indexes more of the file for one pass between polls; false once all of it
// is indexed.
bool IndexForAPass(TextStore& text) {
  Backend& backend = CurrentBackend();
  const double until = backend.WorkSeconds() + PassSeconds;
  while (text.IndexPiece(PassPieceBytes)) {
    if (backend.WorkSeconds() >= until) return true;
  }
  return false;
}

// The plaque while a file loads: its caption, then its progress once the
// load takes longer than a moment (counted from start when given: a wait
// that shows the plaque only after a moment shows the progress at once).
class LoadingPlaque {
 public:
  explicit LoadingPlaque(ButtonRecord& plaque, std::optional<double> start = std::nullopt)
      : plaque_(plaque) {
    plaque_.caption.Set(LoadingCaption);
    DrawButton(plaque_);
    start_ = start ? *start : CurrentBackend().TimeOfDay();
  }
  void Progress(int64_t done, int64_t total) {
    const double now = CurrentBackend().TimeOfDay();
    if (now < start_) start_ = shownAt_ = now;  // past midnight
    if (now - start_ < ProgressMoment || (shown_ >= 0 && now - shownAt_ < ProgressMoment)) return;
    const int percent = total > 0 ? static_cast<int>(std::min<int64_t>(done * 100 / total, 99)) : 0;
    if (percent == shown_) return;
    plaque_.caption.Set(std::string(LoadingCaption) + " " + std::to_string(percent) + "%");
    DrawButton(plaque_);
    shown_ = percent;
    shownAt_ = now;
    ReadMouse();  // a mouse query presents the changed picture
  }

 private:
  ButtonRecord& plaque_;
  double start_ = 0;
  double shownAt_ = 0;
  int shown_ = -1;
};

// Opens the file into text and indexes its first page; with whole, all of
// it, the plaque showing the progress.
void ReadInto(TextStore& text, const std::string& path, LoadingPlaque& plaque, bool whole) {
  if (!text.Open(path)) throw ReadFailure{};
  if (!whole) {
    // A first page spans a few kilobytes at most; more of the file is read
    // when these bytes hold fewer lines.
    for (size_t bytes = FirstPieceBytes; text.SettledLines() < TextRows && text.IndexPiece(bytes);
         bytes *= 2) {
      plaque.Progress(text.IndexedBytes(), text.Length());
    }
  } else {
    while (text.IndexPiece()) plaque.Progress(text.IndexedBytes(), text.Length());
  }
  if (text.ReadFailed()) throw ReadFailure{};
}

// Draws one row's line: the glyphs, and the placeholder, a box the size of a
// capital letter, for every character that has none.
void DrawTextRow(int row, const std::string& line) {
  const RectRecord r = TextRowRect(row);
  const int x = TextRowX(), y = TextRowY(row);
  const int colour = ThemeColors.ClrTextboxText;
  HiddenPointer hidden;
  FillBox(r.x, r.y, r.x + r.width, r.y + r.height, ThemeColors.ClrTextbox);
  std::string glyphs = line;
  std::replace(glyphs.begin(), glyphs.end(), NoGlyph, ' ');
  DrawText(glyphs, x, y, colour, Font::System);
  for (size_t i = line.find(NoGlyph); i != std::string::npos; i = line.find(NoGlyph, i + 1)) {
    const int left = x + CellWidth * static_cast<int>(i);
    DrawBox(left, y + 1, left + CellWidth - 2, y + 10, colour);
  }
}

// Copies text row from into row to.
void CopyRow(int from, int to) {
  const RectRecord r = TextRowRect(from);
  const ImageBuffer row = CaptureRect(r.x, r.y, r.x + r.width, r.y + r.height);
  PasteRect(r.x, TextRowRect(to).y, row);
}

// Whether a key closes the viewer even while it waits for the file.
// The viewer's buttons.
enum class ViewerAction { Open, PageUp, PageDown, Close };

// What a pass asks of the viewer: a button's action, or a key's.
enum class ViewerCommand { None, LineUp, LineDown, PageUp, PageDown, Top, Bottom, Open, Close };

ViewerCommand CommandOf(const std::optional<ViewerAction>& action, const std::string& key) {
  if (action) {
    switch (*action) {
      case ViewerAction::Open:
        return ViewerCommand::Open;
      case ViewerAction::PageUp:
        return ViewerCommand::PageUp;
      case ViewerAction::PageDown:
        return ViewerCommand::PageDown;
      case ViewerAction::Close:
        return ViewerCommand::Close;
    }
  }
  if (key == Keys::Up) return ViewerCommand::LineUp;
  if (key == Keys::Down) return ViewerCommand::LineDown;
  if (key == Keys::Home) return ViewerCommand::Top;
  if (key == Keys::End) return ViewerCommand::Bottom;
  return ViewerCommand::None;
}

// The viewer's state while it runs.
struct Viewer {
  TextViewLayout layout = LayoutTextViewer();
  bool loaded = false;
  int64_t topLine = 0;
  std::string fileName;
  // The character set the page on screen was drawn in.
  TextStore::Encoding shownEncoding = TextStore::Encoding::Utf8;
  // What came while the viewer waited for the file, in order.
  std::deque<ViewerCommand> typedAhead;

  bool Complete() const { return !Store().filled || Store().text.Complete(); }
  // The last top line: the end is known once the whole file is indexed; until
  // then, as far as the lines known so far reach.
  int64_t MaxTop() const { return std::max<int64_t>(TextLineCount() - (TextRows - 1), 1); }
  bool PageButtonsShown() const { return !loaded || !Complete() || TextLineCount() > TextRows; }

  // The buttons shown, with their hot keys; Page Up and Page Down press the
  // page buttons, Escape Close.
  ControlList<ViewerAction> Controls() {
    ControlList<ViewerAction> controls = {ButtonControl(layout.open, ViewerAction::Open)};
    if (PageButtonsShown()) {
      controls.Add(ButtonControl(layout.pageUp, ViewerAction::PageUp).Key(Keys::PageUp));
      controls.Add(ButtonControl(layout.pageDown, ViewerAction::PageDown).Key(Keys::PageDown));
    }
    controls.Add(ButtonControl(layout.close, ViewerAction::Close).Cancel());
    return controls;
  }

  void Draw() {
    layout.window.caption.Set(loaded ? TitleOf(fileName) : Caption);
    HiddenPointer hidden;
    DrawWindow(layout.window);
    DrawButton(layout.open);
    if (PageButtonsShown()) {
      DrawButton(layout.pageUp);
      DrawButton(layout.pageDown);
    }
    DrawButton(layout.close);
    DrawTextBox(layout.textArea, "");
    if (loaded) {
      topLine = 1;
      shownEncoding = Store().text.TextEncoding();
      DrawTextPage(topLine);
    }
  }

  // Indexes the file until line index is known (or the whole file, for the
  // end), showing the plaque with the progress once that takes a moment. Keys
  // that come meanwhile are kept for later; false when one of them closes the
  // viewer.
  bool Need(int64_t index) {
    if (!loaded) return true;
    TextStore& text = Store().text;
    std::optional<LoadingPlaque> plaque;
    const double start = CurrentBackend().TimeOfDay();
    while (!text.Complete() && TextLineCount() < index) {
      CurrentBackend().StayAwake();
      IndexForAPass(text);
      const double now = CurrentBackend().TimeOfDay();
      if (!plaque && (now - start >= ProgressMoment || now < start)) {
        plaque.emplace(layout.plaque, start);
      }
      if (plaque) plaque->Progress(text.IndexedBytes(), text.Length());
      ControlList<ViewerAction> controls = Controls();
      const ModalPass pass = PollControlSet(controls);
      if (!pass.control && pass.key.empty()) continue;
      const ViewerCommand command = CommandOf(
          pass.control ? std::optional(controls.ActionAt(*pass.control)) : std::nullopt, pass.key);
      if (command == ViewerCommand::Close) return false;
      typedAhead.push_back(command);
    }
    if (plaque) {
      // The rows the plaque covered, as they were.
      const RectRecord& p = layout.plaque;
      HiddenPointer hidden;
      FillBox(p.x, p.y, p.x + p.width, p.y + p.height, ThemeColors.ClrTextbox);
      DrawTextPage(topLine);
    }
    return true;
  }

  // Moves the page towards top, as far as the text allows.
  bool MoveTo(int64_t top) {
    if (top > topLine && !Need(top + TextRows - 1)) return false;
    top = std::clamp<int64_t>(top, 1, MaxTop());
    if (top == topLine) return true;
    ScrollTextPage(topLine, top);
    topLine = top;
    return true;
  }

  // Jumps to top with a full redraw when it moves the page.
  bool JumpTo(int64_t top) {
    if (top > topLine && !Need(top + TextRows - 1)) return false;
    top = std::clamp<int64_t>(top, 1, MaxTop());
    if (top == topLine) return true;
    topLine = top;
    DrawTextPage(topLine);
    return true;
  }

  // Shows the file afresh, from its start: after it changed under the viewer
  // or when another one was opened. False when it could not be loaded.
  bool Show(const std::string& name) {
    if (!OpenTextFile(name)) return false;
    fileName = name;
    loaded = true;
    Draw();
    return true;
  }

  void Open() {
    // The name is kept as typed: on Linux "Notes.txt" and "NOTES.TXT" may be
    // two files, and the file system finds the one of exactly that name
    // first. The file already shown is not loaded again.
    const std::string answer =
        InputBox("Open text file",
                 "Type the path and filename of the file below,\rand click OK to open the file.",
                 "35disk", fileName,
                 [](const std::string& text) {
                   return PickForBox(FileWindowMode::PickFile, text, FileTextOf, 256);
                 })
            .value_or("");
    if (answer.empty() || answer == fileName) return;
    const std::optional<std::string> shown = HostPath(fileName);
    if (loaded && shown && HostPath(answer) == shown) return;
    if (!Show(answer) && loaded) {
      DrawTextPage(topLine);  // the rows the plaque covered
    }
  }

  // Does one command; false when the viewer closes.
  bool Step(ViewerCommand command) {
    switch (command) {
      case ViewerCommand::LineUp:
        return !loaded || MoveTo(topLine - 1);
      case ViewerCommand::LineDown:
        return !loaded || MoveTo(topLine + 1);
      case ViewerCommand::PageUp:
        return !loaded || JumpTo(topLine - TextRows);
      case ViewerCommand::PageDown:
        return !loaded || JumpTo(topLine + TextRows);
      case ViewerCommand::Top:
        return !loaded || JumpTo(1);
      case ViewerCommand::Bottom:
        return !loaded || (Need(INT64_MAX) && JumpTo(MaxTop()));
      case ViewerCommand::Open:
        Open();
        MouseWheel();  // steps turned while the prompt was open are not the viewer's
        return true;
      case ViewerCommand::Close:
        return false;
      case ViewerCommand::None:
        return true;
    }
    return true;
  }

  // Between polls: indexes more of the file, shows the page again once the
  // file turns out to be in the PC character set, and notices a file that
  // changed under the viewer. False when the viewer closes.
  bool Idle() {
    if (!loaded) return true;
    TextStore& text = Store().text;
    if (text.Changed()) {
      MessageBox(ChangedHeading, ChangedText, MessageKind::Information);
      if (!FileExists(fileName) || !Show(fileName)) {
        ReleaseTextLines();
        loaded = false;
        Draw();
      }
      return true;
    }
    if (text.Complete()) return true;
    CurrentBackend().StayAwake();
    IndexForAPass(text);
    if (text.TextEncoding() != shownEncoding) {
      shownEncoding = text.TextEncoding();
      if (!Need(topLine + TextRows - 1)) return false;
      topLine = std::clamp<int64_t>(topLine, 1, MaxTop());
      DrawTextPage(topLine);
    }
    return true;
  }
};

}  // namespace

TextViewLayout LayoutTextViewer() {
  TextViewLayout l;
  SetRect(l.window, 0, 3, 639, 476);
  l.window.caption.Set(Caption);
  SetButton(l.open, 11, 35, 92, 22, "&Open file...");
  SetButton(l.pageUp, 113, 35, 92, 22, "Page &up");
  SetButton(l.pageDown, 215, 35, 92, 22, "Page &down");
  SetButton(l.close, 537, 35, 92, 22, "&Close");
  SetRect(l.textArea, 5, 67, 630, 408);
  SetRect(l.plaque, 265, 223, 110, 34);
  return l;
}

RectRecord TextRowRect(int row) {
  return RectRecord{7, 69 + RowHeight * row, 626, RowHeight - 1};
}

int TextRowX() {
  return 9;
}

int TextRowY(int row) {
  return 71 + RowHeight * row;
}

int64_t TextLineCount() {
  const LineStore& store = Store();
  if (!store.filled) return 1;
  if (!store.text.Complete()) return store.text.SettledLines();
  return store.text.DisplayLines() + 2;
}

std::string TextLine(int64_t index) {
  const LineStore& store = Store();
  if (!store.filled) return "";
  const int64_t lines = store.text.SettledLines();
  if (index >= 1 && index <= lines) return store.text.DisplayLine(index - 1);
  if (index == lines + 2 && store.text.Complete()) return EndOfFileLine;
  return "";
}

namespace {

// A message about a file: with today's habits its first line names the file,
// cut from the left so that its name shows.
std::string AboutFile(const std::string& path, const std::string& text) {
  if (!SettingOn(Setting::TodaysHabits)) return text;
  return CutFromLeft(path, FileLineWidth, Font::Normal) + "\r" + text;
}

// Loads into the line store: the first page, or the whole file.
bool LoadInto(const std::string& path, bool whole) {
  if (!FileExists(path)) {
    MessageBox(NotFoundHeading, AboutFile(path, NotFoundText), MessageKind::Error);
    return false;
  }
  TextViewLayout layout = LayoutTextViewer();
  const char* failure = nullptr;
  {
    LoadingPlaque plaque(layout.plaque);
    TextStore fresh;
    try {
      ReadInto(fresh, path, plaque, whole);
      // The text shown so far is given back only once the new one is there.
      Store().text = std::move(fresh);
      Store().filled = true;
      return true;
    } catch (const std::bad_alloc&) {
      failure = MemoryText;
    } catch (const std::length_error&) {
      failure = MemoryText;
    } catch (const ReadFailure&) {
      failure = UnknownText;
    } catch (const std::exception&) {
      failure = UnknownText;
    }
  }
  MessageBox(LoadFailedHeading, AboutFile(path, failure), MessageKind::Error);
  const RectRecord& p = layout.plaque;
  HiddenPointer hidden;
  FillBox(p.x, p.y, p.x + p.width, p.y + p.height, ThemeColors.ClrTextbox);
  return false;
}

}  // namespace

bool LoadTextFile(const std::string& path) {
  return LoadInto(path, true);
}

bool OpenTextFile(const std::string& path) {
  return LoadInto(path, false);
}

bool IndexTextFile() {
  return Store().filled && IndexForAPass(Store().text);
}

void DrawTextPage(int64_t top) {
  HiddenPointer hidden;
  const int64_t count = TextLineCount();
  for (int r = 0; r < TextRows; ++r) {
    const int64_t index = top + r;
    if (index >= 1 && index <= count) DrawTextRow(r, TextLine(index));
  }
}

void ScrollTextPage(int64_t top, int64_t newTop) {
  if (std::abs(newTop - top) >= TextRows) {
    DrawTextPage(newTop);
    return;
  }
  HiddenPointer hidden;
  for (; top > newTop; --top) {
    for (int r = TextRows - 1; r >= 1; --r) CopyRow(r - 1, r);
    DrawTextRow(0, TextLine(top - 1));
  }
  for (; top < newTop; ++top) {
    for (int r = 1; r < TextRows; ++r) CopyRow(r, r - 1);
    DrawTextRow(TextRows - 1, TextLine(top + TextRows));
  }
}

void ReleaseTextLines() {
  Store().text.Clear();
  Store().filled = false;
}

void RunTextViewer(const std::string& fileName) {
  Viewer viewer;
  const std::string name = Trim(fileName);
  if (!name.empty()) {
    if (!FileExists(name)) {
      MessageBox(NotFoundHeading, name + "\r" + NotFoundText, MessageKind::Error);
      return;
    }
    viewer.loaded = OpenTextFile(name);
    viewer.fileName = name;
  }
  viewer.Draw();
  MouseWheel();  // steps turned before the viewer opened are not its own
  // The page buttons come and go with the file shown, so the controls are
  // asked afresh after every step.
  ControlList<ViewerAction> controls = viewer.Controls();
  RunModal(
      controls,
      [&](const ModalEvent<ViewerAction>& event) -> std::optional<bool> {
        // What came while the viewer waited goes first, in its order.
        ViewerCommand command = CommandOf(event.action, event.key);
        if (!viewer.typedAhead.empty()) {
          if (!event.Idle()) viewer.typedAhead.push_back(command);
          command = viewer.typedAhead.front();
          viewer.typedAhead.pop_front();
        }
        if (!viewer.Step(command)) return false;
        controls = viewer.Controls();
        return std::nullopt;
      },
      [&]() -> std::optional<bool> {
        const int steps = MouseWheel();
        if (steps != 0 && viewer.loaded &&
            !viewer.MoveTo(viewer.topLine - int64_t{WheelLines} * steps)) {
          return false;
        }
        if (!viewer.Idle()) return false;
        controls = viewer.Controls();
        return std::nullopt;
      });
  ReleaseTextLines();
}
