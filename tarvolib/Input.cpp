/*
 * Gives the shell's loops their mouse, key and clock primitives. Pointer calls pass through
 * MouseCall and the wheel asks the backend directly, both behind one presence test whose result is
 * kept in flags. Each position or button read makes its own driver call, so consecutive reads may
 * see different moments. Pause and TimeOfDay use the backend without testing for one, while key
 * polling checks first.
 */
#include "Input.h"

#include "Backend.h"
#include "Devices.h"
#include "ProcessState.h"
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

void MouseCall(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx) {
  if (!DriverPresent()) return;
  if (ax == 3) CurrentBackend().Query(QueryKind::Mouse);
  int a = ax, b = bx, c = cx, d = dx;
  DriverCall(a, b, c, d);
  ax = static_cast<int16_t>(a);
  bx = static_cast<int16_t>(b);
  cx = static_cast<int16_t>(c);
  dx = static_cast<int16_t>(d);
}

void MouseShow() {
  int16_t ax = 1, bx = 0, cx = 0, dx = 0;
  MouseCall(ax, bx, cx, dx);
}

void MouseHide() {
  int16_t ax = 2, bx = 0, cx = 0, dx = 0;
  MouseCall(ax, bx, cx, dx);
}

int16_t MouseButtons() {
  // Without a device bx keeps this 0, so the result is 0 and WaitNoButton ends at once.
  int16_t ax = 3, bx = 0, cx = 0, dx = 0;
  MouseCall(ax, bx, cx, dx);
  const bool left = bx & 1, right = bx & 2;
  // Tested before the single buttons: bx = 3 has both bits set and must give -3, not -1.
  if (left && right) return -3;
  if (left) return -1;
  if (right) return -2;
  return 0;
}

int16_t MouseX() {
  int16_t ax = 3, bx = 0, cx = 0, dx = 0;
  MouseCall(ax, bx, cx, dx);
  return cx;
}

int16_t MouseY() {
  int16_t ax = 3, bx = 0, cx = 0, dx = 0;
  MouseCall(ax, bx, cx, dx);
  return dx;
}

int16_t MouseWheel() {
  if (!DriverPresent()) return 0;
  CurrentBackend().Query(QueryKind::Mouse);
  return static_cast<int16_t>(TakeWheelSteps());
}

void MovePointer(int16_t x, int16_t y) {
  int16_t ax = 4, bx = 0, cx = x, dx = y;
  MouseCall(ax, bx, cx, dx);
}

bool MouseInRect(const RectRecord& rect) {
  // Both edges are excluded: x = 10 with width 31 accepts pointer columns 11 to 40.
  if (!(rect.x < MouseX())) return false;
  if (!(MouseX() < rect.x + rect.width)) return false;
  if (!(rect.y < MouseY())) return false;
  return MouseY() < rect.y + rect.height;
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
  return PopKey();
}

void DiscardKeys() {
  while (!PollKey().empty()) {
  }
}

void WaitNoButton() {
  while (MouseButtons() != 0) {
  }
}

std::string LowerKey(const std::string& key) {
  return ToLower(key);
}

std::string KeyOf(BufferKey key) {
  return ToLower(KeyText(key));
}
