// Screen dumps by name, the grey-out, and the start-up screen.
#pragma once

#include <string>

// Writes DATA\TEMP\<name>.BLU, .GRN, .RED, .INT: the four bit planes, each with
// the 7-byte header (FD, A000, 0, 9600 hex).
void SaveScreen(const std::string& name);
// Loads the four plane files back; a file that is missing, short or does not
// start with FD hex leaves its plane unchanged.
void RestoreScreen(const std::string& name);
// A 50% checkerboard of Clr3DShadow over the whole screen: every pixel whose
// row and column have the same parity.
void GreyOutScreen();
// Sets the five palette entries the shell gives its own shades: olive for 6
// and the pure blue, green, red and yellow for 9, 10, 12 and 14.
void SetShellPalette();
// Discards keys, opens the graphics screen, shows the DESKTOP dump when
// DATA\TEMP\DESKTOP.INT exists with content or else paints the desktop colour,
// sets the shell's five palette entries and shows the pointer once more.
void OpenCanvas();
