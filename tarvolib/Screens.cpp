// A dump is one file per bit plane: a 7-byte header (marker FD hex, the video
// segment A000 hex, offset 0, the length 9600 hex, each 16-bit little-endian)
// and the plane's 38400 bytes. The dumps are scratch files: each is written in
// place with its marker last, so that a plane cut off by a crash is unmarked
// and skipped, and read back in one piece.
#include "Screens.h"

#include <optional>

#include "Canvas.h"
#include "Dos.h"
#include "Input.h"
#include "Paths.h"
#include "Screen.h"
#include "Theme.h"

namespace {

constexpr unsigned char Marker = 0xFD;
constexpr size_t HeaderBytes = 7;
const char* const PlaneExtensions[4] = {".BLU", ".GRN", ".RED", ".INT"};

std::string PlaneFile(const std::string& name, int plane) {
  return InstallPath() + Paths::TempDir + name + PlaneExtensions[plane];
}

void PutWord(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}

}  // namespace

void SaveScreen(const std::string& name) {
  MouseHide();
  for (int plane = 0; plane < 4; ++plane) {
    const std::vector<uint8_t> bits = ReadPlane(plane);
    std::string bytes;
    bytes.reserve(HeaderBytes + bits.size());
    bytes += static_cast<char>(Marker);
    PutWord(bytes, 0xA000);
    PutWord(bytes, 0);
    PutWord(bytes, static_cast<unsigned>(bits.size()));
    bytes.append(bits.begin(), bits.end());
    OverwriteFileMarkLast(PlaneFile(name, plane), bytes);
  }
  MouseShow();
}

void RestoreScreen(const std::string& name) {
  MouseHide();
  for (int plane = 0; plane < 4; ++plane) {
    const std::optional<std::string> bytes = ReadFile(PlaneFile(name, plane));
    // A missing, foreign or cut-off file leaves its plane as it is.
    if (!bytes || bytes->size() < HeaderBytes ||
        static_cast<unsigned char>((*bytes)[0]) != Marker) {
      continue;
    }
    const size_t length = static_cast<unsigned char>((*bytes)[5]) |
                          static_cast<size_t>(static_cast<unsigned char>((*bytes)[6])) << 8;
    if (bytes->size() < HeaderBytes + length) continue;
    WritePlane(plane, reinterpret_cast<const uint8_t*>(bytes->data()) + HeaderBytes, length);
  }
  MouseShow();
}

void GreyOutScreen() {
  MouseHide();
  for (int m = 0; m < ScreenWidth; ++m) {
    DrawLine(m, m % 2, m, ScreenHeight - 1, ThemeColors.Clr3DShadow, 0xAAAA);
  }
  MouseShow();
}

void SetShellPalette() {
  SetDacColor(6, 31, 31, 0);
  SetDacColor(9, 0, 0, 63);
  SetDacColor(10, 0, 63, 0);
  SetDacColor(12, 63, 0, 0);
  SetDacColor(14, 63, 63, 0);
}

void OpenCanvas() {
  DiscardKeys();
  SetGraphicsMode();
  MouseHide();
  if (FileExists(PlaneFile("DESKTOP", 3))) {
    RestoreScreen("DESKTOP");
  } else {
    FloodFill(0, 0, ThemeColors.ClrDesktop);
  }
  MouseShow();
  SetShellPalette();
  // Shows the pointer also when the driver had it hidden before the start.
  MouseShow();
}
