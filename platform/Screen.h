// Switching between the text screen (the terminal) and the graphics screen
// (the canvas shown by the backend), and the text screen's output.
#pragma once

#include <string>

// Opens the graphics screen: the standard palette, every pixel colour 0.
void SetGraphicsMode();
// Leaves the graphics screen for the text screen. The text screen is a
// terminal the user reads on, so what it shows is kept (it is not cleared as
// a change of video mode cleared the PC's). When the graphics screen was open
// and TARVO_SHOT names a file, the canvas is written there first.
void SetTextMode();
bool GraphicsOpen();
// Writes one line to the text screen (standard output).
void PrintLine(const std::string& text);
// Clears the text screen when it is a terminal; does nothing otherwise.
void ClearTextScreen();
// Waits for one key on the terminal; returns at once when standard input is not
// a terminal.
void WaitTextKey();
// Whether the text screen stays in view beside the graphics screen (a
// terminal beside a window), so that text need not be given time to be read
// before the graphics screen opens.
bool TextStaysVisible();
// Waits for the next display refresh.
void WaitRetrace();
// Writes the canvas to the file TARVO_SHOT names, when it is set and the
// graphics screen is open.
void WriteRequestedShot();
