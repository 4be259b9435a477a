// The PC keyboard's scan codes for the keys the shell knows by name, shared by
// the host backends (which turn host keys or script names into keyboard-buffer
// entries) and the shell's input layer (which compares key texts).
#pragma once

#include <cstdint>

enum class ScanCode : uint8_t {
  Escape = 1,
  Backspace = 14,
  Tab = 15,
  Enter = 28,
  Space = 57,
  F1 = 59,
  F10 = 68,  // F2..F9 lie in between, one apart
  Home = 71,
  Up = 72,
  PageUp = 73,
  Left = 75,
  Right = 77,
  End = 79,
  Down = 80,
  PageDown = 81,
  Insert = 82,
  Delete = 83,
  CtrlLeft = 115,  // Ctrl with the grey arrows: their own codes
  CtrlRight = 116,
};

// The function key Fn (1..10).
constexpr ScanCode FunctionKey(int n) {
  return static_cast<ScanCode>(static_cast<int>(ScanCode::F1) + n - 1);
}

// A keyboard-buffer entry: an ordinary key is its character (ascii 1..255), an
// extended key is ascii 0 with its scan code.
struct BufferKey {
  int ascii = 0;
  ScanCode scan{};
};

// The entry a key puts into the buffer: its character for Escape, Backspace,
// Tab, Enter and Space, else ascii 0 with the scan code.
constexpr BufferKey KeyEntry(ScanCode scan) {
  switch (scan) {
    case ScanCode::Escape:
      return {27, scan};
    case ScanCode::Backspace:
      return {8, scan};
    case ScanCode::Tab:
      return {9, scan};
    case ScanCode::Enter:
      return {13, scan};
    case ScanCode::Space:
      return {32, scan};
    default:
      return {0, scan};
  }
}

// Ctrl with a letter a..z: the control character 1..26.
constexpr BufferKey ControlKey(char letter) {
  return {1 + (letter - 'a')};
}

// Shift+Tab, the one shifted key with a code of its own: ascii 0 with Tab's code.
inline constexpr BufferKey ShiftTabEntry{0, ScanCode::Tab};

// The letters of the keyboard's rows by the scan codes of their keys: Alt with
// a letter gives ascii 0 and the letter key's scan code.
struct LetterRow {
  int firstScan;
  const char* letters;
};
inline constexpr LetterRow LetterRows[] = {{16, "qwertyuiop"}, {30, "asdfghjkl"}, {44, "zxcvbnm"}};

// Alt with a letter a..z.
constexpr BufferKey AltKey(char letter) {
  for (const LetterRow& row : LetterRows) {
    for (int i = 0; row.letters[i] != 0; ++i) {
      if (row.letters[i] == letter) return {0, static_cast<ScanCode>(row.firstScan + i)};
    }
  }
  return {};
}

// The letter a..z of an Alt+letter scan code; 0 for any other code.
constexpr char AltLetterOf(int scan) {
  for (const LetterRow& row : LetterRows) {
    for (int i = 0; row.letters[i] != 0; ++i) {
      if (row.firstScan + i == scan) return row.letters[i];
    }
  }
  return 0;
}

// The shift state the BIOS keeps beside the buffer (the flag byte at
// 0040:0017): which of Shift, Ctrl and Alt are held.
enum KeyFlags : uint8_t {
  RightShiftHeld = 1,
  LeftShiftHeld = 2,
  CtrlHeld = 4,
  AltHeld = 8,
};
