// Mouse and keyboard as the shell's loops use them.
//
// The mouse goes through MouseCall, the gateway to the mouse driver, which
// tests once whether a pointing device is there; without one every call does
// nothing and the shell works from the keyboard alone.
#pragma once

#include <cstdint>
#include <string>

#include "Rect.h"

// Calls mouse driver function ax with bx, cx, dx; the registers come back as
// the driver left them. Does nothing without a pointing device.
void MouseCall(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx);
// Function 1 and 2: the driver's visibility counter goes up (never above 0) or
// down; the pointer shows at 0.
void MouseShow();
void MouseHide();
// 0 none, -1 left, -2 right, -3 both.
int16_t MouseButtons();
int16_t MouseX();
int16_t MouseY();
// The wheel steps turned since the last call, positive away from the user
// (scroll up); 0 without a pointing device. Loops that do not scroll never call
// it, so whoever starts scrolling takes the steps that piled up first.
int16_t MouseWheel();
// -1 when the pointer lies strictly inside rect, else 0. Reads the position
// afresh for each comparison: x twice, then y twice (skipped when x failed).
int16_t MouseInRect(const RectRecord& rect);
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
// Waits until no mouse button is down.
void WaitNoButton();
// A key text with the letters A-Z lower-cased.
std::string LowerKey(const std::string& key);

// Key texts the loops compare against (after lower-casing).
namespace Keys {
inline const std::string Enter = "\r";
inline const std::string Escape = "\x1b";
inline const std::string Backspace = "\b";
inline const std::string Tab = "\t";
inline const std::string ShiftTab = std::string("\0\x0f", 2);
inline const std::string Space = " ";
inline const std::string Up = std::string("\0h", 2);
inline const std::string Down = std::string("\0p", 2);
inline const std::string Left = std::string("\0k", 2);
inline const std::string Right = std::string("\0m", 2);
inline const std::string PageUp = std::string("\0i", 2);
inline const std::string PageDown = std::string("\0q", 2);
inline const std::string Home = std::string("\0g", 2);
inline const std::string End = std::string("\0o", 2);
inline const std::string CtrlC = "\x03";
inline const std::string CtrlV = "\x16";
}  // namespace Keys
