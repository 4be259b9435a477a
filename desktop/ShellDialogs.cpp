#include "ShellDialogs.h"

#include "Shell.h"

// Placeholder until the dialogs land.
void ShowAbout() {}
void RunCommand() {}
void AskExit() { ExitShell(); }
