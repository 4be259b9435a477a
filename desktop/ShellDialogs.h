// The About box, the Run dialog and the exit question of the desktop.
#pragma once

#include "Images.h"
#include "Widgets.h"

struct AboutLayout {
  WindowRecord window;
  ButtonRecord close;  // "Close"
  RectRecord panel;    // the etched frame around the white notice panel
  ImageRecord logo;
};
// The About box's records; it stands at a fixed place on the screen.
AboutLayout LayoutAbout();
// The product box; the caller saves and restores the screen around it.
void ShowAbout();
// Asks for a program, command or document and starts it.
void RunCommand();
// Asks whether to leave the shell (when ConfirmExit is "1") and ends it on Yes;
// returns only when the user declines.
void AskExit();
// What closing the window does: AskExit, as the "Exit" button asks it; a
// close that comes while the question is open is not asked again.
void AskExitOnClose();
