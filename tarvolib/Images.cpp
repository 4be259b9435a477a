// Icons: DATA\IMAGES\<name>.BIF, a 9-byte header and 32x32 16-bit pixels row by
// row, negative values transparent. Read from disk at every draw.
//
// A file shorter than the 2057 bytes of the layout cannot hold a whole icon; it
// gets the placeholder, as a missing or empty file does, rather than a partly
// drawn picture.
#include "Images.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "Canvas.h"
#include "Dos.h"
#include "HiddenPointer.h"
#include "Paths.h"
#include "Startup.h"
#include "Text.h"
#include "Theme.h"

namespace {

constexpr size_t HeaderBytes = 9;
constexpr int IconSize = 32;
constexpr size_t IconFileBytes = HeaderBytes + IconSize * IconSize * 2;

// The red box with "IMG" / "ERR" that stands in for an icon that cannot be read.
void DrawPlaceholder(int x, int y) {
  {
    HiddenPointer hidden;
    FillBox(x + 1, y + 1, x + 30, y + 30, FixedColors::Missing);
    DrawBox(x, y, x + 31, y + 31, FixedColors::EdgeDark);
  }
  DrawText("IMG", x + 6, y + 4, FixedColors::MissingText, 2);
  DrawText("ERR", x + 6, y + 19, FixedColors::MissingText, 2);
}

// The pixel of column i and row j: a little-endian 16-bit signed integer.
int16_t IconPixel(const std::string& bytes, int i, int j) {
  const size_t at = HeaderBytes + 2 * static_cast<size_t>(IconSize * j + i);
  const auto low = static_cast<uint8_t>(bytes[at]);
  const auto high = static_cast<uint8_t>(bytes[at + 1]);
  return static_cast<int16_t>(low | (high << 8));
}

}  // namespace

void DrawImage(ImageRecord& image) {
  image.width = 31;
  image.height = 31;
  const int x = image.x, y = image.y;
  const std::string path = InstallPath() + Paths::ImagesDir + image.name.Trimmed() + ".BIF";
  std::optional<std::string> bytes;
  if (FileExists(path)) bytes = ReadFile(path);
  if (!bytes || bytes->size() < IconFileBytes) {
    DrawPlaceholder(x, y);
    return;
  }
  HiddenPointer hidden;
  for (int i = 0; i < IconSize; ++i) {
    for (int j = 0; j < IconSize; ++j) {
      const int16_t v = IconPixel(*bytes, i, j);
      if (v >= 0) SetPixel(x + i, y + j, v);
    }
  }
}
