// The About box, the Run dialog and the exit question of the desktop.
#pragma once

// The product box; the caller saves and restores the screen around it.
void ShowAbout();
// Asks for a program, command or document and starts it.
void RunCommand();
// Asks whether to leave the shell (when ConfirmExit is "1") and ends it on Yes;
// returns only when the user declines.
void AskExit();
