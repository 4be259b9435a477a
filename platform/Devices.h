// The keyboard buffer and the mouse driver, as the PC's BIOS and mouse driver
// offered them. Backends feed them; the shell's input layer reads them.
#pragma once

#include <cstddef>
#include <string>

#include "Canvas.h"
#include "ScanCodes.h"

// Puts one key into the keyboard buffer: an ordinary key is its character
// (ascii 1..255); an extended key is ascii 0 with its PC scan code. flags
// (KeyFlags) are the Shift, Ctrl and Alt keys held as it was pressed.
void PushKey(int ascii, int scan = 0, int flags = 0);
void PushKey(BufferKey key, int flags = 0);
// The text of a buffer entry as PopKey returns it.
std::string KeyText(BufferKey key);
// Takes the oldest key from the buffer without asking the backend: "" when
// empty, one character, or character 0 followed by the scan code.
std::string PopKey();
// The shift state (KeyFlags) as it was when the key PopKey took last was
// pressed: what the BIOS's flag byte reads while that key is still held, kept
// with the key so that keys typed ahead keep their own.
int PoppedKeyFlags();
// Puts a key taken with PopKey back in front of the buffer, with the shift
// state it had, as though it had not been taken yet.
void PutBackKey(const std::string& key);
// Empties the buffer.
void ClearKeys();
// Whether the buffer holds keys.
bool KeysWaiting();

// A file dropped on the window: its host path and where the pointer was.
struct DroppedFile {
  std::string path;
  int x = 0;
  int y = 0;
};
// Files dropped and not yet taken, oldest first. Backends push them; the
// desktop takes them one at a time. Discarding keys leaves them alone.
void PushDrop(const DroppedFile& drop);
// The oldest dropped file; false when there is none.
bool PopDrop(DroppedFile& drop);
void ClearDrops();
// How many dropped files wait.
size_t DropsWaiting();

// The state of the mouse driver. The visibility counter starts at -1 (hidden),
// the limits at the whole screen.
struct MouseDriver {
  int x = 320;
  int y = 240;
  int buttons = 0;  // bit 0 left, bit 1 right
  int visibility = -1;
  int wheel = 0;  // wheel steps not yet taken: positive away from the user
  int minX = 0, maxX = ScreenWidth - 1, minY = 0, maxY = ScreenHeight - 1;
};
MouseDriver& TheMouseDriver();
void ResetMouseDriver();

// Host side: the pointer moved to (x, y) (clamped to the limits) or the buttons
// changed.
void DriverMotion(int x, int y);
void DriverButtons(int bits);
// Host side: the wheel turned by steps (positive away from the user).
void DriverWheel(int steps);
// The wheel steps since the last call, positive away from the user.
int TakeWheelSteps();

// The driver's call interface: function 1 show, 2 hide, 3 position and buttons
// (bx buttons, cx x, dx y), 4 move the pointer to (cx, dx) within the limits,
// 7 horizontal limits (cx..dx), 8 vertical limits (cx..dx). Narrowing the
// limits moves the pointer into them. Other functions
// leave the registers as they are.
void DriverCall(int& ax, int& bx, int& cx, int& dx);
