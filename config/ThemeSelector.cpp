// The theme selector: the themes of DATA\THEMES one at a time, each shown as a
// miniature desktop drawn in its own colours.
//
// A preview is drawn in the theme it shows, passed to the drawing routines;
// the colours in force stay what the screen around the selector was drawn
// with until a theme is saved.
#include <optional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "ConfigPages.h"
#include "Dialogs.h"
#include "Dos.h"
#include "HiddenPointer.h"
#include "Images.h"
#include "Modal.h"
#include "Paths.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "Startup.h"
#include "Text.h"
#include "Theme.h"

namespace {

// The base names of the theme files in listing order.
std::vector<std::string> ThemeNames() {
  std::vector<std::string> names;
  for (const std::string& file : ListFiles(InstallPath() + Paths::ThemesDir + "*.THM")) {
    names.push_back(file.substr(0, file.size() >= 4 ? file.size() - 4 : 0));
  }
  return names;
}

// The position of the theme named current, ignoring case; 0 when none is.
size_t SelectedTheme(const std::vector<std::string>& names, const std::string& current) {
  size_t selected = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    if (ToUpper(names[i]) == ToUpper(current)) selected = i;
  }
  return selected;
}

// The miniature desktop in the colours of theme.
void DrawPreview(const RectRecord& frame, const ThemeColorSet& theme) {
  const int fx = frame.x, fy = frame.y;
  {
    HiddenPointer hidden;
    FillBox(fx + 2, fy + 2, fx + 298, fy + 238, theme.ClrDesktop);
  }
  WindowRecord window;
  SetRect(window, fx + 20, fy + 20, 260, 145);
  window.caption.Set("The Tarvo Graphical Shell");
  DrawWindow(window, theme);
  const int px = window.x, py = window.y;
  TextBoxRecord box;
  SetRect(box, px + 12, py + 74, 236, 19);
  DrawTextBox(box, "The Tarvo Grap", true, theme);
  ButtonRecord up, down;
  SetButton(up, px + 14, py + 111, 111, 22, "Button up");
  SetButton(down, px + 133, py + 111, 111, 22, "Button down");
  DrawButton(up, false, theme);
  DrawButton(down, true, theme);
  ImageRecord icon;
  SetRect(icon, fx + 100, fy + 190, -1, -1);
  icon.name.Set("LOGO");
  DrawImage(icon);
  DrawText("This is a preview of the theme.", px + 12, py + 32, theme.ClrWindowText, Font::Heading);
  DrawText("This is a preview of the theme.", px + 12, py + 48, theme.ClrWindowText, Font::Normal);
  DrawText("Preview link", icon.x + 38, icon.y + 4, theme.ClrDesktopText, Font::Heading);
  DrawText("preview.exe", icon.x + 38, icon.y + 18, theme.ClrDesktopText, Font::Normal);
}

// The text cut at its end until it fits in width pixels of font 2, so that a
// long theme name or author stays inside the area that is cleared for it.
std::string Fitted(std::string text, int width) {
  while (!text.empty() && TextWidth(text, Font::Normal) > width) text.pop_back();
  return text;
}

// Draws the preview of the theme name and its name and author line.
void ShowTheme(const ThemeSelectorLayout& l, const std::string& name) {
  const ThemeFile theme = ReadThemeFile(name);
  DrawPreview(l.preview, theme.colours);
  const int wx = l.window.x, wy = l.window.y;
  {
    HiddenPointer hidden;
    FillBox(wx + 110, wy + 29, wx + 312, wy + 59, ThemeColors.ClrWindow);
  }
  // Strokes may reach a pixel past the measured width: the area ends at + 312.
  const int room = 312 - 115 - 2;
  DrawText(Fitted(theme.name, room), wx + 115, wy + 32, ThemeColors.ClrWindowText, Font::Normal);
  DrawText(Fitted(theme.author, room), wx + 115, wy + 47, ThemeColors.ClrWindowText, Font::Normal);
}

}  // namespace

ThemeSelectorLayout LayoutThemeSelector() {
  ThemeSelectorLayout l;
  const int wx = static_cast<int>(RoundHalfEven((640 - 324) / 2.0)),
            wy = static_cast<int>(RoundHalfEven((480 - 347) / 2.0));
  SetRect(l.window, wx, wy, 324, 347);
  l.window.caption.Set("Theme selector");
  SetRect(l.preview, wx + 12, wy + 64, 300, 240);
  SetButton(l.previous, wx + 12, wy + 314, 45, 22, "<-");
  SetButton(l.save, wx + 89, wy + 314, 69, 22, "&Save");
  SetButton(l.cancel, wx + 166, wy + 314, 69, 22, "&Cancel");
  SetButton(l.next, wx + 267, wy + 314, 45, 22, "->");
  return l;
}

bool ThemeSelector() {
  ThemeSelectorLayout l = LayoutThemeSelector();
  enum class Action { Save, Cancel, Next, Previous };
  ControlList<Action> controls = {ButtonControl(l.save, Action::Save).Default(),
                                  ButtonControl(l.cancel, Action::Cancel).Cancel(),
                                  ButtonControl(l.next, Action::Next).Key(Keys::Right),
                                  ButtonControl(l.previous, Action::Previous).Key(Keys::Left)};
  DrawWindow(l.window);
  controls.Draw();
  DrawFrame(l.preview, 15, ThemeColors.Clr3DShadow);
  DrawText("Theme name:", l.window.x + 12, l.window.y + 32, ThemeColors.ClrWindowText,
           Font::Heading);
  DrawText("Theme author:", l.window.x + 12, l.window.y + 47, ThemeColors.ClrWindowText,
           Font::Heading);

  const std::vector<std::string> themes = ThemeNames();
  if (themes.empty()) {
    MessageBox("No theme files found.",
               "Tarvo could not find any theme files. Make sure that the\r"
               "themes are in DATA\\THEMES, and try again.",
               MessageKind::Error);
    return false;
  }
  size_t selected = SelectedTheme(themes, ReadSetting(Setting::ThemeFile));
  ShowTheme(l, themes[selected]);

  return RunModal(controls, [&](const ModalEvent<Action>& event) -> std::optional<bool> {
    if (event.action == Action::Save) {
      WriteSetting(Setting::ThemeFile, themes[selected]);
      return true;
    }
    if (event.action == Action::Cancel) return false;
    if (event.action == Action::Next) {
      selected = selected + 1 == themes.size() ? 0 : selected + 1;
      ShowTheme(l, themes[selected]);
    } else if (event.action == Action::Previous) {
      selected = selected == 0 ? themes.size() - 1 : selected - 1;
      ShowTheme(l, themes[selected]);
    }
    return std::nullopt;
  });
}
