// The bars along the top of a page of links: the desktop's menu bar and a
// group page's bar, their buttons, and their slide in and out.
#include "PageBar.h"

#include "Canvas.h"
#include "Input.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "Text.h"
#include "Theme.h"

namespace {

bool Animated() {
  return SettingOn(Setting::Animations);
}

ButtonRecord MenuButton(int x, const char* caption) {
  ButtonRecord button;
  SetButton(button, x, 2, 92, 22, caption);
  return button;
}

}  // namespace

PageBar DesktopBar() {
  const MenuBarLayout bar = LayoutMenuBar();
  return {{{bar.addLink, BarCommand::AddLink},
           {bar.execute, BarCommand::Execute},
           {bar.about, BarCommand::About},
           {bar.exit, BarCommand::Exit}},
          "",
          {}};
}

PageBar GroupBar(const std::string& name) {
  const GroupBarLayout bar = LayoutGroupBar();
  return {{{bar.addLink, BarCommand::AddLink},
           {bar.execute, BarCommand::Execute},
           {bar.about, BarCommand::About},
           {bar.back, BarCommand::Back}},
          name,
          bar.title};
}

namespace {

// The group's name in a sunken strip of the title bar's colours.
void DrawTitleStrip(const RectRecord& strip, const std::string& name) {
  const int x = strip.x, y = strip.y, x2 = strip.x + strip.width, y2 = strip.y + strip.height;
  MouseHide();
  DrawBox(x, y, x2, y2, ThemeColors.Clr3DShadow);
  FillBox(x + 1, y + 1, x2 - 1, y2 - 1, ThemeColors.ClrTitlebar);
  DrawLine(x, y2 + 1, x2, y2 + 1, FixedColors::EdgeLight);
  DrawLine(x2 + 1, y, x2 + 1, y2, FixedColors::EdgeLight);
  MouseShow();
  const int width = TextWidth(name, Font::Heading);
  DrawText(name, x + (strip.width - width) / 2, y + 5, ThemeColors.ClrTitlebarText, Font::Heading);
}

}  // namespace

MenuBarLayout LayoutMenuBar() {
  return {MenuButton(3, "Add &link"), MenuButton(102, "E&xecute"), MenuButton(446, "&About..."),
          MenuButton(545, "&Exit")};
}

GroupBarLayout LayoutGroupBar() {
  const MenuBarLayout desktop = LayoutMenuBar();
  GroupBarLayout bar{
      desktop.addLink, desktop.execute, desktop.about, MenuButton(desktop.exit.x, "&Back"), {}};
  const int left = desktop.execute.x + desktop.execute.width + 3;
  SetRect(bar.title, left, 2, desktop.about.x - 3 - left - 1, 22);
  return bar;
}

namespace {

// The menu bar's lower edge: the shadow line at y and the dark line under it.
void DrawBarEdge(int y) {
  DrawLine(0, y, ScreenWidth - 1, y, ThemeColors.Clr3DShadow);
  DrawLine(0, y + 1, ScreenWidth - 1, y + 1, FixedColors::EdgeDark);
}

// The menu bar's slide: frame(y) for y from first to last in steps of step
// (either sign), with a pause of 0.01 seconds after every fourth frame.
template <typename Frame>
void SlideMenuBar(int first, int last, int step, Frame frame) {
  int frames = 0;
  for (int y = first; step > 0 ? y <= last : y >= last; y += step) {
    frame(y);
    if (++frames % 4 == 0) Pause(0.01f);
  }
}

}  // namespace

void ShowBar(const PageBar& bar) {
  MouseHide();
  if (Animated()) {
    SlideMenuBar(0, 26, 2, [](int y) {
      FillBox(0, 0, ScreenWidth - 1, y, ThemeColors.ClrWindow);
      DrawBarEdge(y + 1);
    });
  } else {
    FillBox(0, 0, ScreenWidth - 1, 26, ThemeColors.ClrWindow);
    DrawBarEdge(27);
  }
  MouseShow();
  for (MenuCommand command : bar.commands) DrawButton(command.button);
  if (bar.Group()) DrawTitleStrip(bar.titleStrip, bar.title);
}

void ShowMenuBar() {
  ShowBar(DesktopBar());
}

void HideMenuBar() {
  MouseHide();
  if (Animated()) {
    FillBox(0, 0, ScreenWidth - 1, 28, ThemeColors.ClrWindow);
    SlideMenuBar(25, 1, -2, [](int y) {
      DrawBarEdge(y);
      FillBox(0, y + 2, ScreenWidth - 1, y + 3, ThemeColors.ClrDesktop);
    });
  } else {
    FillBox(0, 3, ScreenWidth - 1, 28, ThemeColors.ClrDesktop);
    DrawLine(0, 0, ScreenWidth - 1, 0, ThemeColors.ClrWindow);
    DrawBarEdge(1);
  }
  MouseShow();
}
