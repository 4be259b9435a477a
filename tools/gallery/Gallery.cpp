// The review screens: widget states with labels naming them, the dialogs laid
// side by side, and the icons on the desktop and on a window face.
#include "Gallery.h"

#include <algorithm>
#include <utility>

#include "Canvas.h"
#include "DialogLayout.h"
#include "Dos.h"
#include "Images.h"
#include "Paths.h"
#include "Screens.h"
#include "Text.h"
#include "Theme.h"
#include "Widgets.h"

namespace {

// The widgets the screen being drawn placed so far.
std::vector<GalleryWidget> placed;

void ClearToDesktop() {
  FillBox(0, 0, ScreenWidth - 1, ScreenHeight - 1, ThemeColors.ClrDesktop);
}

// The standard palette with the five entries the shell's screen changes.
void ShellPalette() {
  ResetCanvas();
  SetShellPalette();
}

// Coordinates of everything inside are screen coordinates, not offsets from the window. The window
// is painted at once, so callers draw it before its contents.
WindowRecord Window(int x, int y, int width, int height, const std::string& caption) {
  WindowRecord window;
  SetRect(window, x, y, width, height);
  window.caption.Set(caption);
  DrawWindow(window);
  // The flag's meaning depends on the kind: pressed for a button, checked for a check box, cursor
  // shown for a text box. Windows and icons pass false.
  placed.push_back({GalleryWidget::Kind::Window, window, false, caption});
  return window;
}

void Label(const std::string& text, int x, int y) {
  DrawText(text, x, y, ThemeColors.ClrWindowText, Font::Normal);
}

// Width and height may both be 0, which leaves the size to SetButton; the sample that does so is
// labelled 92 x 22. The recorded caption is read back from the button, not taken from
// markedCaption.
void Button(int x, int y, int width, int height, const std::string& markedCaption, bool pressed) {
  ButtonRecord button;
  SetButton(button, x, y, width, height, markedCaption);
  DrawButton(button, pressed);
  placed.push_back({GalleryWidget::Kind::Button, button, pressed, button.caption.Trimmed()});
}

void CheckBox(int x, int y, bool checked, const std::string& label) {
  CheckBoxRecord box;
  SetRect(box, x, y, 0, 0);
  box.checked = checked;
  DrawCheckBox(box);
  placed.push_back({GalleryWidget::Kind::CheckBox, box, checked, label});
  Label(label, x + 24, y + 1);
}

// The label follows the box's width: a box at 24 that is 220 wide has its label at 256, one 80
// wide at 116.
void TextBox(int x, int y, int width, const std::string& text, bool cursor,
             const std::string& label) {
  TextBoxRecord box;
  SetRect(box, x, y, width, 0);
  DrawTextBox(box, text, cursor);
  placed.push_back({GalleryWidget::Kind::TextBox, box, cursor, text});
  Label(label, x + width + 12, y + 3);
}

void Icon(int x, int y, const std::string& name) {
  ImageRecord image;
  SetRect(image, x, y, 0, 0);
  image.name.Set(name);
  DrawImage(image);
  placed.push_back({GalleryWidget::Kind::Icon, image, false, name});
}

void DrawWidgets() {
  // Buttons
  Window(8, 8, 308, 196, "Buttons");
  Button(24, 44, 80, 22, "&OK", false);
  Button(120, 44, 80, 22, "&OK", true);
  Label("raised", 24, 70);
  Label("pressed", 120, 70);
  Button(24, 96, 80, 22, "&Yes", false);
  Button(120, 96, 80, 22, "Ca&ncel", false);
  // Hot key positions count from 1 and leave out the ampersand: in "Ca&ncel" the n is number 3.
  Label("hot key 1", 24, 122);
  Label("hot key 3", 120, 122);
  ButtonRecord faceless;
  SetRect(faceless, 232, 92, 41, 41);
  faceless.noFace = true;
  // The ground goes down first, then the icon, and the faceless button last, so that neither
  // paints over it. This button is drawn directly and so, unlike its icon, does not enter the
  // placed list.
  FillBox(234, 94, 271, 131, ThemeColors.ClrWindow);
  Icon(237, 97, "PROGRAM");
  DrawButton(faceless);
  Label("no face", 228, 138);
  Button(24, 150, 0, 0, "&Browse...", false);
  Label("default 92 x 22", 124, 156);

  // Check boxes in a group frame
  Window(324, 8, 308, 196, "Check boxes");
  RectRecord group{336, 38, 284, 148};
  DrawFrame(group, 15, ThemeColors.Clr3DShadow);
  CheckBox(352, 54, false, "not checked");
  CheckBox(352, 84, true, "checked");
  CheckBox(352, 114, true, "");
  // The check box above was given an empty label because this one takes its place, at the same
  // offset: 352 + 24 and 114 + 1.
  LabelRecord label;
  SetLabel(label, 376, 115, "with a &label, its hot key marked", Font::Normal);
  DrawLabel(label);

  // Text boxes
  Window(8, 212, 624, 260, "Text boxes");
  TextBox(24, 248, 220, "", false, "empty");
  TextBox(24, 276, 220, "", true, "empty, cursor at x + 7");
  TextBox(24, 304, 220, "C:\\GAMES", false, "text");
  TextBox(24, 332, 220, "C:\\GAMES", true, "text and cursor");
  const std::string longPath = "C:\\TARVO\\DATA\\IMAGES\\PROGRAM.BIF";
  TextBox(24, 360, 220, longPath, false, "scrolled: the tail of a long text");
  TextBox(24, 388, 220, longPath, true, "scrolled, cursor");
  TextBox(24, 416, 80, "12345.678", false, "narrow read-only display");

  // A window whose caption is blank
  Window(448, 248, 168, 100, "");
  // The blank window lies on top of the text box window, so it has to be drawn after it. It ends
  // above the row at y 360, whose long label needs the space.
  Label("blank caption", 490, 300);
}

// Draws a dialog face centred on a clean desktop and returns the pixels of
// its window with the drop shadow.
template <typename Layout, typename Draw>
ImageBuffer CaptureFace(Layout& layout, Draw draw) {
  // Clearing first gives the margin around the shadow the desktop colour, so the face blends in
  // when pasted. It also wipes whatever was on the canvas.
  ClearToDesktop();
  draw(layout);
  const RectRecord& w = layout.window;
  return CaptureRect(w.x, w.y, w.x + w.width + 1, w.y + w.height + 1);
}

ImageBuffer MessageFace(const std::string& heading, const std::string& message, MessageKind kind) {
  MessageBoxLayout layout = LayoutMessageBox(message, kind);
  return CaptureFace(layout, [&](MessageBoxLayout& l) { DrawMessageBoxFace(l, heading); });
}

ImageBuffer InputFace(const std::string& heading, const std::string& message,
                      const std::string& icon, const std::string& text) {
  InputBoxLayout layout = LayoutInputBox(message, icon);
  return CaptureFace(layout, [&](InputBoxLayout& l) { DrawInputBoxFace(l, heading, text); });
}

void DrawDialogs() {
  // Every face is captured before the first is pasted, since each capture clears the whole canvas.
  // None of them goes through the helpers that fill the placed list, so this screen returns an
  // empty one.
  const ImageBuffer faces[] = {
      MessageFace("Links saved", "The desktop links\rwere saved.", MessageKind::Information),
      MessageFace("Disk full", "Drive C: is\ralmost full.", MessageKind::Warning),
      MessageFace("Delete link?", "Remove this link\rfrom the desktop?", MessageKind::Question),
      MessageFace("Not found", "The file was\rnot found.", MessageKind::Error),
      InputFace("Run a program", "Command to run:", "RUNPROG", "C:\\"),
      InputFace("Open text file", "Name of the file\rto show:", "", "C:\\TARVO\\README.TXT"),
  };
  ClearToDesktop();
  // Three columns, two rows, each face centred in its cell.
  constexpr int cellWidth = ScreenWidth / 3, cellHeight = ScreenHeight / 2;
  // Cells are 213 x 240 pixels. Face 4 falls in column 1, row 1; if 200 wide, it starts at 213 + 6
  // = 219. The max keeps a face larger than its cell from starting in the cell before it.
  for (int i = 0; i < 6; ++i) {
    const int column = i % 3, row = i / 3;
    const ImageBuffer& face = faces[i];
    const int x = column * cellWidth + std::max(0, (cellWidth - face.width) / 2);
    const int y = row * cellHeight + std::max(0, (cellHeight - face.height) / 2);
    PasteRect(x, y, face);
  }
}

void DrawIcons() {
  std::vector<std::string> names;
  for (const std::string& file : ListFiles(InstallPath() + Paths::ImagesDir + "*.BIF")) {
    // Cuts the four characters of ".BIF", which the search pattern guarantees.
    names.push_back(file.substr(0, file.size() - 4));
  }
  names.push_back("(none)");  // no such file: the placeholder

  // On the desktop, as links show them, with their names
  constexpr int columns = 8, cellWidth = 80, cellHeight = 58;
  // Rows fill from the left: name 10 gets column 2, row 1, so its cell starts at x 160, y 64.
  for (size_t i = 0; i < names.size(); ++i) {
    const int x = static_cast<int>(i % columns) * cellWidth;
    const int y = 6 + static_cast<int>(i / columns) * cellHeight;
    Icon(x + 24, y, names[i]);
    // A name wider than its cell makes the offset negative and spills over both sides equally.
    const int w = TextWidth(names[i], Font::Normal);
    DrawText(names[i], x + (cellWidth - w) / 2, y + 36, ThemeColors.ClrDesktopText, Font::Normal);
  }

  // On a window face, as dialogs show them
  const int top = 6 + static_cast<int>((names.size() + columns - 1) / columns) * cellHeight + 4;
  constexpr int pitch = 40;
  constexpr int perRow = 600 / pitch;
  const int rows = static_cast<int>((names.size() + perRow - 1) / perRow);
  Window(8, top, 624, 34 + rows * pitch + 4, "Icons on a window");
  // Each name is placed a second time here, so the list holds two icon entries per name with the
  // window between them.
  for (size_t i = 0; i < names.size(); ++i) {
    const int x = 24 + static_cast<int>(i % perRow) * pitch;
    const int y = top + 34 + static_cast<int>(i / perRow) * pitch;
    Icon(x, y, names[i]);
  }
}

}  // namespace

// These strings must match the comparisons in DrawGalleryScreen; a new screen needs an entry in
// both.
std::vector<std::string> GalleryScreenNames() {
  return {"widgets", "dialogs", "icons"};
}

// Returns the widgets in drawing order. An unknown name yields a bare desktop and an empty list.
// Calls share the placed list, so they must not overlap.
std::vector<GalleryWidget> DrawGalleryScreen(const std::string& name) {
  placed.clear();
  ShellPalette();
  ClearToDesktop();
  if (name == "widgets") DrawWidgets();
  if (name == "dialogs") DrawDialogs();
  if (name == "icons") DrawIcons();
  // A variable outside the function is not moved by a plain return, hence the explicit move. The
  // clear at the start of the next call puts the list back into a known state.
  return std::move(placed);
}
