// Mouse and keyboard as the shell's loops use them.
//
// The mouse is read as a snapshot: one driver reading gives the pointer's
// place and both buttons, so that a loop pass decides on one consistent
// picture of the mouse. The driver is tested once for a pointing device;
// without one every reading is all zero, the other calls do nothing and the
// shell works from the keyboard alone.
#pragma once

#include <cstdint>
#include <string>

#include "Rect.h"
#include "ScanCodes.h"

// The pointer and its buttons at one moment.
struct MouseState {
  int x = 0;
  int y = 0;
  bool left = false;
  bool right = false;

  // Only the left button is down: the press that may start a click.
  bool LeftAlone() const { return left && !right; }
  bool AnyButton() const { return left || right; }
  // Whether the pointer lies strictly inside rect (its outline is outside).
  bool Inside(const RectRecord& rect) const {
    return rect.x < x && x < rect.x + rect.width && rect.y < y && y < rect.y + rect.height;
  }
};

// One reading of the pointer and the buttons; all zero without a pointing
// device.
MouseState ReadMouse();
// The driver's visibility counter goes up (never above 0) or down; the
// pointer shows at 0.
void MouseShow();
void MouseHide();
// The wheel steps turned since the last call, positive away from the user
// (scroll up); 0 without a pointing device. Loops that do not scroll never call
// it, so whoever starts scrolling takes the steps that piled up first.
int MouseWheel();
// Puts the pointer at (x, y), kept within the pointer limits.
void MovePointer(int x, int y);
// Keeps the pointer within minX..maxX and minY..maxY; equal limits hold it at
// that place.
void SetPointerLimits(int minX, int maxX, int minY, int maxY);
// Waits: loops while the time of day is at most start + seconds and not below
// start (the second test ends the wait at midnight).
void Pause(float seconds);
// Seconds since midnight in whole clock ticks (about 18.2 a second).
double TimeOfDay();
// One key without waiting: "" none, one character, or character 0 followed by
// the scan code of an extended key.
std::string PollKey();
// PollKey until it returns "".
void DiscardKeys();
// Whether a Shift key was held as the key PollKey gave last was pressed (the
// BIOS's shift state, kept with each key typed).
bool ShiftHeld();
// Gives a key PollKey returned back, so that the next PollKey returns it
// again: an editor that ends on a key leaves it to the screen around it.
void GiveBackKey(const std::string& key);
// Waits until no mouse button is down; the reading that found none.
MouseState WaitNoButton();
// A key text with the letters A-Z lower-cased (ToLower).
std::string LowerKey(const std::string& key);

// The key text of a key, lower-cased as the loops compare it ("\r" for Enter,
// character 0 and "h" for Up).
std::string KeyOf(BufferKey key);

// Key texts the loops compare against (after lower-casing).
namespace Keys {
inline const std::string Enter = KeyOf(KeyEntry(ScanCode::Enter));
inline const std::string Escape = KeyOf(KeyEntry(ScanCode::Escape));
inline const std::string Backspace = KeyOf(KeyEntry(ScanCode::Backspace));
inline const std::string Tab = KeyOf(KeyEntry(ScanCode::Tab));
inline const std::string ShiftTab = KeyOf(ShiftTabEntry);
inline const std::string Space = KeyOf(KeyEntry(ScanCode::Space));
inline const std::string Up = KeyOf(KeyEntry(ScanCode::Up));
inline const std::string Down = KeyOf(KeyEntry(ScanCode::Down));
inline const std::string Left = KeyOf(KeyEntry(ScanCode::Left));
inline const std::string Right = KeyOf(KeyEntry(ScanCode::Right));
inline const std::string PageUp = KeyOf(KeyEntry(ScanCode::PageUp));
inline const std::string PageDown = KeyOf(KeyEntry(ScanCode::PageDown));
inline const std::string Home = KeyOf(KeyEntry(ScanCode::Home));
inline const std::string End = KeyOf(KeyEntry(ScanCode::End));
inline const std::string Insert = KeyOf(KeyEntry(ScanCode::Insert));
inline const std::string Delete = KeyOf(KeyEntry(ScanCode::Delete));
inline const std::string CtrlLeft = KeyOf(KeyEntry(ScanCode::CtrlLeft));
inline const std::string CtrlRight = KeyOf(KeyEntry(ScanCode::CtrlRight));
inline const std::string CtrlA = KeyOf(ControlKey('a'));
inline const std::string CtrlC = KeyOf(ControlKey('c'));
inline const std::string CtrlV = KeyOf(ControlKey('v'));
inline const std::string CtrlX = KeyOf(ControlKey('x'));
}  // namespace Keys
