// The About box, the Run dialog and the exit question of the desktop.
#include "ShellDialogs.h"

#include <string>

#include "Canvas.h"
#include "CodePage.h"
#include "Dialogs.h"
#include "FileWindow.h"
#include "HostCommands.h"
#include "Images.h"
#include "Input.h"
#include "Launch.h"
#include "Modal.h"
#include "Screens.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "ShellVersion.h"
#include "Shutdown.h"
#include "Text.h"
#include "Theme.h"
#include "Widgets.h"

namespace {

struct NoticeLine {
  int y;
  const char* text;
};

// Four blocks on the white panel, each line in font 2 between x = 168 and the
// panel's right edge: the rights notice, the font credit, the distribution
// terms and an acknowledgement.
constexpr NoticeLine Notice[] = {
    {153, "Copyright (C) 2026 The Tarvo developers."},
    {167, "Released under the MIT licence; see LICENSE."},
    {195, "Fonts: our own; system font glyphs from misc-fixed."},
    {223, "This is free software: you may use, copy, change"},
    {237, "and share it on the terms of the LICENSE file."},
    {251, "It comes with no warranty of any kind."},
    {279, "Thanks to everyone who keeps the 640x480,"},
    {293, "16-colour desktop alive: the people who write"},
    {307, "for it, mend the old machines and still start"},
    {321, "their day at a DOS prompt."},
};

}  // namespace

AboutLayout LayoutAbout() {
  AboutLayout l;
  SetRect(l.window, 156, 100, 328, 278);
  SetButton(l.close, 274, 348, 92, 22, "&Close");
  SetRect(l.panel, 160, 104, 321, 236);
  SetRect(l.logo, 168, 111, -1, -1);
  l.logo.name.Set("LOGO");
  return l;
}

void ShowAbout() {
  AboutLayout l = LayoutAbout();
  DrawWindow(l.window);
  DrawButton(l.close);
  DrawFrame(l.panel, FixedColors::EdgeLight, FixedColors::PanelFrame);
  MouseHide();
  FillBox(162, 106, 479, 338, FixedColors::Panel);
  MouseShow();
  DrawImage(l.logo);
  DrawText("The Tarvo Graphical Shell", 210, 117, FixedColors::PanelText, Font::Heading);
  DrawText(std::string("Version ") + ShellVersion, 210, 131, FixedColors::PanelText, Font::Normal);
  for (const NoticeLine& line : Notice)
    DrawText(line.text, 168, line.y, FixedColors::PanelText, Font::Normal);

  WaitNoButton();
  enum class AboutAction { Close };
  ControlList<AboutAction> controls = {
      ButtonControl(l.close, AboutAction::Close).Default().Cancel()};
  RunModal(controls, [](const ModalEvent<AboutAction>& event) -> std::optional<bool> {
    if (event.action) return true;
    return std::nullopt;
  });
}

void RunCommand() {
  const std::optional<std::string> answer = InputBox(
      "Execute program or command",
      "You can also use this dialog to open any file\rassociated with a program (like README.TXT).",
      "RUNPROG", "C:\\", [](const std::string& text) {
        // A chosen file as the whole command: its host path as one word of
        // the host shell, in code page 437 ("" when the code page cannot
        // hold it).
        return PickForBox(
            FileWindowMode::PickFile, text,
            [](const std::string& host) {
              const std::optional<std::string> name = Cp437FromUtf8(host);
              return name ? ShellWord(*name) : std::string();
            },
            256);
      });
  if (!answer || answer->empty() || *answer == "C:\\") return;
  SaveScreen("DESKTOP");
  LaunchRequest request;
  request.program = *answer;
  request.pause = true;
  LaunchProgram(request);
}

void AskExit() {
  bool answer = true;
  if (SettingOn(Setting::ConfirmExit)) {
    answer = MessageBox("Exit The Tarvo Graphical Shell",
                        "This will exit Tarvo and return you to the DOS\rprompt. Are you sure?",
                        MessageKind::Question);
  }
  if (!answer) return;
  MouseHide();
  Pause(0.8f);
  ExitShell();
}

void AskExitOnClose() {
  static bool asking = false;
  if (asking) return;
  // The flag goes down also when the process ends through an exception.
  struct Asking {
    Asking() { asking = true; }
    ~Asking() { asking = false; }
  } during;
  AskExit();
}
