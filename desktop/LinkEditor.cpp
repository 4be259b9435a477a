// The link editor: one record of the link table in a dialog, with the icon
// chosen by stepping through the images of DATA\IMAGES.
//
// The dialog works on copies of the record's fields and writes them back only
// when the user confirms; the image is written only when it was stepped, so a
// record naming an icon that is not (or no longer) there keeps its name.
#include "LinkEditor.h"

#include <filesystem>
#include <string>
#include <vector>

#include "AppImport.h"
#include "Canvas.h"
#include "Dos.h"
#include "FileLink.h"
#include "FileWindow.h"
#include "HostCommands.h"
#include "HostDirectory.h"
#include "ImageList.h"
#include "Images.h"
#include "Input.h"
#include "LinkDosSettings.h"
#include "LinkFields.h"
#include "LinkPage.h"
#include "Modal.h"
#include "Paths.h"
#include "Text.h"
#include "Theme.h"
#include "Widgets.h"

namespace {

// A label and the line under its hot-key letter.
struct Label {
  const char* text;
  int16_t x, y;
  Font font;
  int16_t lineX1, lineX2, lineY;
};

constexpr Label Labels[] = {{"Description (caption):", 222, 97, Font::Heading, 221, 228, 108},
                            {"Program or DOS command:", 222, 213, Font::Heading, 221, 228, 224},
                            {"Parameters:", 222, 262, Font::Heading, 236, 243, 273},
                            {"Path (including drive):", 222, 311, Font::Heading, 237, 244, 322},
                            {"Pause after execution", 242, 360, Font::Normal, 321, 327, 371}};

// The icon well and the icon inside it.
constexpr int16_t WellX1 = 298, WellY1 = 152, WellX2 = 342, WellY2 = 196;
constexpr int16_t IconX = 304, IconY = 158;

void MakeTextBox(TextBoxRecord& box, int16_t y, int16_t maxLength, int16_t width = 196) {
  SetRect(box, 222, y, width, 19);
  box.maxLength = maxLength;
}

// The program and path boxes leave room for a "Browse" button at their right.
constexpr int16_t BrowsedBoxWidth = 140;
constexpr int16_t BrowseX = 366, BrowseWidth = 52;

// The host path the editor's texts name (the program in the path, else the
// path), for the picker to start at; "" when they name nothing there.
std::string PickerStart(const std::string& program, const std::string& path) {
  std::string rest;
  const std::string name = CommandProgram(program, rest);
  for (const std::string& dos : {path + name, path}) {
    if (dos.empty()) continue;
    const std::optional<std::string> host = HostPath(dos);
    std::error_code error;
    if (host && std::filesystem::exists(*host, error)) return *host;
  }
  return "";
}

}  // namespace

LinkEditorLayout LayoutLinkEditor(int16_t mode) {
  LinkEditorLayout d;
  SetRect(d.window, 210, 65, 220, 350);
  d.window.caption.Set(mode == -1 ? "Add desktop link" : "Customize desktop link");
  MakeTextBox(d.captionBox, 111, 25);
  SetButton(d.previous, 262, 163, 22, 22, "<");
  SetRect(d.well, 296, 150, 48, 48);
  SetButton(d.next, 356, 163, 22, 22, ">");
  MakeTextBox(d.programBox, 230, 50, BrowsedBoxWidth);
  SetButton(d.browseProgram, BrowseX, 229, BrowseWidth, 21, "&Browse");
  MakeTextBox(d.parametersBox, 276, 50);
  MakeTextBox(d.pathBox, 325, 50, BrowsedBoxWidth);
  SetButton(d.browsePath, BrowseX, 324, BrowseWidth, 21, "Bro&wse");
  SetRect(d.pause, 222, 357, 14, 14);
  SetButton(d.ok, 229, 384, 84, 22, mode == -1 ? "&Add link" : "&Save");
  SetButton(d.cancel, 326, 384, 84, 22, "&Cancel");
  SetRect(d.icon, IconX, IconY, -1, -1);
  if (mode == -1) SetButton(d.menu, 382, 163, 36, 22, "&Menu");
  LayoutDosButton(d.dos);
  return d;
}

namespace {

void ShowImage(LinkEditorLayout& d, const std::string& name) {
  MouseHide();
  FillBox(WellX1, WellY1, WellX2, WellY2, ThemeColors.ClrDesktop);
  MouseShow();
  d.icon.name.Set(name);
  SetRect(d.icon, IconX, IconY, -1, -1);
  DrawImage(d.icon);
}

}  // namespace

bool EditLink(LinkPage& page, size_t index, int16_t mode) {
  const std::vector<std::string> images = ImageNames();
  LinkRecord& link = page.links[index];
  int current = ImageIndex(images, FieldText(link.Image));
  bool imageChanged = false;

  LinkEditorLayout d = LayoutLinkEditor(mode);
  std::string caption = FieldText(link.Description);
  std::string program = FieldText(link.Program);
  std::string parameters = FieldText(link.Parameters);
  std::string path = FieldText(link.Path);
  d.pause.checked = link.PauseAfter == -1;

  DrawWindow(d.window);
  DrawTextBox(d.captionBox, caption);
  DrawButton(d.previous);
  DrawFrame(d.well, FixedColors::EdgeLight, ThemeColors.Clr3DShadow);
  DrawButton(d.next);
  DrawTextBox(d.programBox, program);
  DrawTextBox(d.parametersBox, parameters);
  DrawTextBox(d.pathBox, path);
  DrawButton(d.browseProgram);
  DrawButton(d.browsePath);
  DrawCheckBox(d.pause);
  DrawButton(d.ok);
  DrawButton(d.cancel);
  if (mode == -1) DrawButton(d.menu);
  for (const Label& label : Labels) {
    DrawText(label.text, label.x, label.y, ThemeColors.ClrWindowText, label.font);
  }
  MouseHide();
  for (const Label& label : Labels) {
    DrawLine(label.lineX1, label.lineY, label.lineX2, label.lineY, ThemeColors.ClrWindowText);
  }
  FillBox(WellX1, WellY1, WellX2, WellY2, ThemeColors.ClrDesktop);
  MouseShow();
  d.icon.name.Set(FieldText(link.Image));
  DrawImage(d.icon);
  LinkDosSettings dos(d.dos, mode == -1);
  dos.Update(program, path);

  const std::string confirmKey = mode == -1 ? "a" : "s";
  std::vector<KeyedControl> controls = {OnButton(d.ok, Keys::Enter),
                                        OnButton(d.cancel, Keys::Escape),
                                        OnButton(d.previous, Keys::Left),
                                        OnButton(d.next, Keys::Right),
                                        OnArea(d.captionBox, "d"),
                                        OnArea(d.programBox, "p"),
                                        OnArea(d.parametersBox, "r"),
                                        OnArea(d.pathBox, "t"),
                                        OnArea(d.pause, "x"),
                                        OnButton(d.browseProgram, "b"),
                                        OnButton(d.browsePath, "w"),
                                        OnButton(d.dos, "o")};
  if (mode == -1) controls.push_back(OnButton(d.menu, "m"));
  return RunModal(controls, [&](const std::string& key) -> std::optional<bool> {
    if (key == Keys::Enter || key == confirmKey) {
      caption = TrimRight(caption);
      if (caption.empty()) caption = "Unnamed link";
      SetField(link.Description, caption);
      SetField(link.Program, TrimRight(program));
      SetField(link.Path, TrimRight(path));
      SetField(link.Parameters, TrimRight(parameters));
      link.PauseAfter = d.pause.checked ? -1 : 0;
      if (imageChanged) SetField(link.Image, images[current]);
      page.Save();
      dos.Save(program, path);
      return true;
    }
    if (key == Keys::Escape || key == "c") return false;
    if (key == "m" && mode == -1 && ImportApplications(page, index)) return true;
    if (key == Keys::Left || key == Keys::Right) {
      imageChanged = true;
      current = StepImage(current, key == Keys::Left ? -1 : 1, static_cast<int>(images.size()));
      ShowImage(d, images[current]);
    } else if (key == "d") {
      EditTextBox(d.captionBox, caption);
    } else if (key == "p") {
      EditTextBox(d.programBox, program);
    } else if (key == "r") {
      EditTextBox(d.parametersBox, parameters);
    } else if (key == "t") {
      EditTextBox(d.pathBox, path);
      if (!path.empty() && path.back() != '\\') {
        path += '\\';
        DrawTextBox(d.pathBox, path);
      }
    } else if (key == "b") {
      // A chosen file gives both the program and the path, as a dropped one.
      if (const std::optional<std::string> chosen =
              PickPath(FileWindowMode::PickFile, PickerStart(program, path))) {
        if (const std::optional<FileLinkFields> fields = LinkFieldsOffering(*chosen)) {
          program = fields->program;
          path = fields->path;
          DrawTextBox(d.programBox, program);
          DrawTextBox(d.pathBox, path);
        }
      }
    } else if (key == "w") {
      if (const std::optional<std::string> chosen =
              PickPath(FileWindowMode::PickFolder, PickerStart("", path))) {
        // The folder as the path of a file in it.
        if (const std::optional<FileLinkFields> fields =
                LinkFieldsOffering(JoinHostPath(*chosen, "x"))) {
          path = fields->path;
          DrawTextBox(d.pathBox, path);
        }
      }
    } else if (key == "x") {
      d.pause.checked = !d.pause.checked;
      DrawCheckBox(d.pause);
    } else if (key == "o") {
      dos.Open();
    }
    if (key == "p" || key == "t" || key == "b" || key == "w") dos.Update(program, path);
    return std::nullopt;
  });
}
