#include "SdlKeys.h"

#include <utility>

#include "CodePage.h"
#include "Devices.h"

namespace {

// The BIOS shift state (KeyFlags) of the host's modifier keys.
int FlagsOf(Uint16 mod) {
  int flags = 0;
  if (mod & KMOD_LSHIFT) flags |= LeftShiftHeld;
  if (mod & KMOD_RSHIFT) flags |= RightShiftHeld;
  if (mod & KMOD_CTRL) flags |= CtrlHeld;
  if (mod & KMOD_ALT) flags |= AltHeld;
  return flags;
}

}  // namespace

bool SdlKeyboard::KeyDown(const SDL_Keysym& key) {
  textGiven_ = false;
  const bool shift = key.mod & KMOD_SHIFT;
  const bool alt = key.mod & KMOD_ALT;
  const bool ctrl = key.mod & KMOD_CTRL;
  const auto push = [flags = FlagsOf(key.mod)](BufferKey entry) { PushKey(entry, flags); };
  // The keypad's digits and point are a number pad whether or not Num Lock
  // is on; with Num Lock on, the text event that follows is dropped.
  if (key.scancode >= SDL_SCANCODE_KP_1 && key.scancode <= SDL_SCANCODE_KP_PERIOD) {
    static constexpr char pad[] = "1234567890.";
    push({static_cast<unsigned char>(pad[key.scancode - SDL_SCANCODE_KP_1])});
    textGiven_ = true;
    return false;
  }
  const bool letter = key.sym >= SDLK_a && key.sym <= SDLK_z;
  // Ctrl with a letter gives the control character (Ctrl+A 1 .. Ctrl+Z 26).
  if (ctrl && !alt && letter) {
    push(ControlKey(static_cast<char>('a' + (key.sym - SDLK_a))));
    return false;
  }
  // The left Alt with a letter gives the letter key's scan code alone (the
  // right one may be AltGr, which types characters); the text the window
  // system makes of the letter is dropped.
  if ((key.mod & KMOD_LALT) && !ctrl && letter) {
    push(AltKey(static_cast<char>('a' + (key.sym - SDLK_a))));
    textGiven_ = true;
    return false;
  }
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (alt) return true;
      push(KeyEntry(ScanCode::Enter));
      return false;
    case SDLK_TAB:
      push(shift ? ShiftTabEntry : KeyEntry(ScanCode::Tab));
      return false;
    case SDLK_LEFT:
    case SDLK_RIGHT:
      // Ctrl with a grey arrow has a code of its own.
      if (ctrl) {
        push(KeyEntry(key.sym == SDLK_LEFT ? ScanCode::CtrlLeft : ScanCode::CtrlRight));
        return false;
      }
      break;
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
      push(KeyEntry(scan));
      return false;
    }
  }
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10) {
    push(KeyEntry(FunctionKey(1 + static_cast<int>(key.sym - SDLK_F1))));
  }
  return false;
}

void SdlKeyboard::Typed(const char* text) {
  // A keypad key or Alt with a letter has given its key already.
  if (textGiven_) {
    textGiven_ = false;
    return;
  }
  const int flags = FlagsOf(SDL_GetModState());
  for (char c : Cp437Typed(text).value_or("")) PushKey(static_cast<unsigned char>(c), 0, flags);
}
