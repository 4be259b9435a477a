// The window's keyboard: SDL's key presses and typed text become keys in the
// keyboard buffer as the BIOS delivered them (Devices.h), each with the shift
// state it was typed in. Ctrl with a letter is its control character, Ctrl
// with a grey arrow and the left Alt with a letter have codes of their own.
#pragma once

#include <SDL.h>

class SdlKeyboard {
 public:
  // A key went down. True when it was Alt+Enter, which toggles full screen
  // (the caller's part) and types nothing.
  bool KeyDown(const SDL_Keysym& key);
  // Text was typed (dead keys and compose sequences already applied): its
  // characters as code page 437 keys; characters it lacks are not typed.
  void Typed(const char* text);

 private:
  bool textGiven_ = false;  // the last key down gave its key: its text is dropped
};
