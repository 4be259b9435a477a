#include "Input.h"

#include "Backend.h"
#include "Devices.h"
#include "ProcessState.h"
#include "SettingsTable.h"
#include "Strings.h"

namespace {

struct DriverFlags {
  bool tested = false;
  bool present = false;
};
DriverFlags flags;
const StateReset flagsReset([] { flags = DriverFlags{}; });

// The presence test, made once: on this host, whether a pointing device is there.
bool DriverPresent() {
  // The first answer stands until flagsReset runs, even a false one given because no backend
  // existed yet.
  if (!flags.tested) {
    flags.tested = true;
    flags.present = HasBackend() && CurrentBackend().PointerPresent();
  }
  return flags.present;
}

}  // namespace

namespace {

// Calls mouse driver function ax with bx, cx and dx, which come back as the
// driver left them. Does nothing without a pointing device.
void MouseCall(int& ax, int& bx, int& cx, int& dx) {
  if (!DriverPresent()) return;
  if (ax == 3) CurrentBackend().Query(QueryKind::Mouse);
  DriverCall(ax, bx, cx, dx);
}

void MouseCall(int function, int cx = 0, int dx = 0) {
  int bx = 0;
  MouseCall(function, bx, cx, dx);
}

}  // namespace

MouseState ReadMouse() {
  int ax = 3, bx = 0, cx = 0, dx = 0;
  MouseCall(ax, bx, cx, dx);
  return MouseState{cx, dx, (bx & 1) != 0, (bx & 2) != 0};
}

void MouseShow() {
  MouseCall(1);
}

void MouseHide() {
  MouseCall(2);
}

int MouseWheel() {
  if (!DriverPresent()) return 0;
  CurrentBackend().Query(QueryKind::Mouse);
  return TakeWheelSteps();
}

void MovePointer(int x, int y) {
  MouseCall(4, x, y);
}

void SetPointerLimits(int minX, int maxX, int minY, int maxY) {
  MouseCall(7, minX, maxX);
  MouseCall(8, minY, maxY);
}

void Pause(float seconds) {
  Backend& backend = CurrentBackend();
  const float start = static_cast<float>(backend.TimeOfDay());
  const float end = start + seconds;
  for (;;) {
    backend.WaitTick();
    const float now = static_cast<float>(backend.TimeOfDay());
    // From 100 with 0.5 seconds, the first tick past 100.5 ends the wait.
    if (!(now <= end && now >= start)) return;
  }
}

double TimeOfDay() {
  return CurrentBackend().TimeOfDay();
}

std::string PollKey() {
  if (HasBackend()) CurrentBackend().Query(QueryKind::Keyboard);
  std::string key = PopKey();
  // Ctrl with a grey arrow has codes of its own, which lower-case to those
  // of Delete and Shift+F1 as the loops compare keys: a classic tree takes
  // it as the arrow alone, as it always did.
  if (key.size() == 2 && key[0] == 0) {
    const auto scan = static_cast<ScanCode>(static_cast<unsigned char>(key[1]));
    if ((scan == ScanCode::CtrlLeft || scan == ScanCode::CtrlRight) &&
        !SettingOn(Setting::TodaysHabits)) {
      key[1] = static_cast<char>(scan == ScanCode::CtrlLeft ? ScanCode::Left : ScanCode::Right);
    }
  }
  return key;
}

void DiscardKeys() {
  while (!PollKey().empty()) {
  }
}

bool ShiftHeld() {
  return (PoppedKeyFlags() & (LeftShiftHeld | RightShiftHeld)) != 0;
}

void GiveBackKey(const std::string& key) {
  PutBackKey(key);
}

MouseState WaitNoButton() {
  for (;;) {
    const MouseState mouse = ReadMouse();
    if (!mouse.AnyButton()) return mouse;
  }
}

std::string LowerKey(const std::string& key) {
  return ToLower(key);
}

std::string KeyOf(BufferKey key) {
  return ToLower(KeyText(key));
}
