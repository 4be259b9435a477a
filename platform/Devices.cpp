/*
 * Holds the keyboard buffer, the queue of dropped files and the mouse driver's state, which the
 * free functions here share. Keys and drops are queued at the back and taken from the front. Host
 * reports change the mouse state directly, while moves asked for through DriverCall go by way of
 * PlacePointer, which also tells the backend.
 */
#include "Devices.h"

#include <algorithm>
#include <deque>

#include "Backend.h"
#include "ProcessState.h"

namespace {

// A key in the buffer with the shift state it was pressed in.
struct HeldKey {
  std::string text;
  int flags = 0;
};

// The keyboard: the buffer, and the shift state of the key taken last.
struct Keyboard {
  std::deque<HeldKey> buffer;
  int poppedFlags = 0;
};

// Built at the first call, so it is ready even for a static initializer in another file.
Keyboard& TheKeyboard() {
  static Keyboard keyboard;
  return keyboard;
}

std::deque<DroppedFile>& Drops() {
  static std::deque<DroppedFile> drops;
  return drops;
}

MouseDriver driver;

const StateReset devicesReset([] {
  ClearKeys();
  ClearDrops();
  ResetMouseDriver();
});

// std::clamp needs each minimum to be no greater than its maximum, which SetLimits ensures by
// ordering the pair.
void Clamp() {
  driver.x = std::clamp(driver.x, driver.minX, driver.maxX);
  driver.y = std::clamp(driver.y, driver.minY, driver.maxY);
}

// Puts the pointer at (x, y) within the limits and tells the host when that
// moved it.
void PlacePointer(int x, int y) {
  const int oldX = driver.x, oldY = driver.y;
  driver.x = x;
  driver.y = y;
  Clamp();
  // Compared after clamping: a request beyond the limits with the pointer already at that edge
  // reports nothing.
  if ((driver.x != oldX || driver.y != oldY) && HasBackend()) {
    CurrentBackend().PointerWarped(driver.x, driver.y);
  }
}

// low and high refer to the driver's own fields, so PlacePointer already works with the new
// limits. Given 300 and 100, they become 100..300 and a pointer at 320 moves to 300.
void SetLimits(int& low, int& high, int a, int b, int top) {
  if (a > b) std::swap(a, b);
  low = std::clamp(a, 0, top);
  high = std::clamp(b, 0, top);
  PlacePointer(driver.x, driver.y);
}

}  // namespace

std::string KeyText(BufferKey key) {
  if (key.ascii != 0) return std::string(1, static_cast<char>(key.ascii));
  // The braces build a string of two characters, keeping the leading zero that a C string would
  // end at.
  return std::string{'\0', static_cast<char>(key.scan)};
}

void PushKey(int ascii, int scan, int flags) {
  PushKey(BufferKey{ascii, static_cast<ScanCode>(scan)}, flags);
}

void PushKey(BufferKey key, int flags) {
  TheKeyboard().buffer.push_back({KeyText(key), flags});
}

std::string PopKey() {
  Keyboard& keyboard = TheKeyboard();
  // poppedFlags keeps its value when there is no key.
  if (keyboard.buffer.empty()) return "";
  HeldKey key = std::move(keyboard.buffer.front());
  keyboard.buffer.pop_front();
  keyboard.poppedFlags = key.flags;
  return std::move(key.text);
}

int PoppedKeyFlags() {
  return TheKeyboard().poppedFlags;
}

// The flags come from the latest PopKey, so put a key back before taking another. The "" of an
// empty buffer is ignored.
void PutBackKey(const std::string& key) {
  Keyboard& keyboard = TheKeyboard();
  if (!key.empty()) keyboard.buffer.push_front({key, keyboard.poppedFlags});
}

void PushDrop(const DroppedFile& drop) {
  Drops().push_back(drop);
}

bool PopDrop(DroppedFile& drop) {
  if (Drops().empty()) return false;
  drop = Drops().front();
  Drops().pop_front();
  return true;
}

void ClearDrops() {
  Drops().clear();
}

void ClearKeys() {
  TheKeyboard() = Keyboard{};
}

bool KeysWaiting() {
  return !TheKeyboard().buffer.empty();
}

size_t DropsWaiting() {
  return Drops().size();
}

MouseDriver& TheMouseDriver() {
  return driver;
}

void ResetMouseDriver() {
  driver = MouseDriver{};
}

void DriverMotion(int x, int y) {
  driver.x = x;
  driver.y = y;
  Clamp();
}

void DriverButtons(int bits) {
  // Keeps bits 0 and 1: 7 becomes 3.
  driver.buttons = bits & 3;
}

void DriverWheel(int steps) {
  // Steps not taken stop at the 16-bit range instead of wrapping: 32760 and 20 more give 32767.
  driver.wheel = std::clamp(driver.wheel + steps, -32768, 32767);
}

int TakeWheelSteps() {
  const int steps = driver.wheel;
  driver.wheel = 0;
  return steps;
}

void DriverCall(int& ax, int& bx, int& cx, int& dx) {
  switch (ax) {
    case 1:
      // The counter stops at 0, but hides add up: after two hides from 0, two shows are needed to
      // return.
      driver.visibility = std::min(driver.visibility + 1, 0);
      break;
    case 2:
      --driver.visibility;
      break;
    case 3:
      bx = driver.buttons;
      cx = driver.x;
      dx = driver.y;
      break;
    case 4:
      PlacePointer(cx, dx);
      break;
    case 7:
      SetLimits(driver.minX, driver.maxX, cx, dx, ScreenWidth - 1);
      break;
    case 8:
      SetLimits(driver.minY, driver.maxY, cx, dx, ScreenHeight - 1);
      break;
    default:
      break;
  }
}
