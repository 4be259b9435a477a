#include "Desktop.h"

#include "Input.h"
#include "Shell.h"

// Placeholder until the desktop lands: the empty desktop waits for Escape.
void RunDesktop() {
  for (;;) {
    if (PollKey() == Keys::Escape) ExitShell();
  }
}
void DrawLinks() {}
void ShowMenuBar() {}
void HideMenuBar() {}
