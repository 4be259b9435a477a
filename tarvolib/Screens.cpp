#include "Screens.h"

#include "Canvas.h"
#include "Input.h"
#include "Screen.h"
#include "Theme.h"

// Placeholder until the screen dumps land: the start-up screen is the empty
// desktop.
void SaveScreen(const std::string&) {}
void RestoreScreen(const std::string&) {}
void GreyOutScreen() {}
void OpenCanvas() {
  DiscardKeys();
  SetGraphicsMode();
  FillBox(0, 0, 639, 479, ThemeColors.ClrDesktop);
  MouseShow();
  MouseShow();
}
