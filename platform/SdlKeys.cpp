#include "SdlKeys.h"

#include <utility>

#include "CodePage.h"
#include "Devices.h"

bool SdlKeyboard::KeyDown(const SDL_Keysym& key) {
  keypadKeyDown_ = false;
  const bool shift = key.mod & KMOD_SHIFT;
  const bool alt = key.mod & KMOD_ALT;
  // The keypad's digits and point are a number pad whether or not Num Lock
  // is on; with Num Lock on, the text event that follows is dropped.
  if (key.scancode >= SDL_SCANCODE_KP_1 && key.scancode <= SDL_SCANCODE_KP_PERIOD) {
    static constexpr char pad[] = "1234567890.";
    PushKey(pad[key.scancode - SDL_SCANCODE_KP_1]);
    keypadKeyDown_ = true;
    return false;
  }
  // Ctrl with a letter gives the control character (Ctrl+A 1 .. Ctrl+Z 26).
  if ((key.mod & KMOD_CTRL) && !alt && key.sym >= SDLK_a && key.sym <= SDLK_z) {
    PushKey(ControlKey(static_cast<char>('a' + (key.sym - SDLK_a))));
    return false;
  }
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (alt) return true;
      PushKey(KeyEntry(ScanCode::Enter));
      return false;
    case SDLK_TAB:
      PushKey(shift ? ShiftTabEntry : KeyEntry(ScanCode::Tab));
      return false;
    default:
      break;
  }
  static const std::pair<SDL_Keycode, ScanCode> named[] = {
      {SDLK_ESCAPE, ScanCode::Escape}, {SDLK_BACKSPACE, ScanCode::Backspace},
      {SDLK_UP, ScanCode::Up},         {SDLK_DOWN, ScanCode::Down},
      {SDLK_LEFT, ScanCode::Left},     {SDLK_RIGHT, ScanCode::Right},
      {SDLK_HOME, ScanCode::Home},     {SDLK_END, ScanCode::End},
      {SDLK_PAGEUP, ScanCode::PageUp}, {SDLK_PAGEDOWN, ScanCode::PageDown},
      {SDLK_INSERT, ScanCode::Insert}, {SDLK_DELETE, ScanCode::Delete}};
  for (const auto& [sym, scan] : named) {
    if (key.sym == sym) {
      PushKey(KeyEntry(scan));
      return false;
    }
  }
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10) {
    PushKey(KeyEntry(FunctionKey(1 + static_cast<int>(key.sym - SDLK_F1))));
  }
  return false;
}

void SdlKeyboard::Typed(const char* text) {
  // A keypad key has given its character already.
  if (keypadKeyDown_) {
    keypadKeyDown_ = false;
    return;
  }
  for (char c : Cp437Typed(text).value_or("")) PushKey(static_cast<unsigned char>(c));
}
