// Icons: DATA\IMAGES\<name>.BIF, a 9-byte header and 32x32 16-bit pixels row by
// row, negative values transparent. A decoded icon is kept while its file's
// stamp (host path, length, inode, times) stays the same and settled, so that a
// desktop of many links reads each icon file once, yet a changed file shows at
// the next draw.
//
// A file shorter than the 2057 bytes of the layout cannot hold a whole icon; it
// gets the placeholder, as a missing or empty file does, rather than a partly
// drawn picture.
#include "Images.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Canvas.h"
#include "Dos.h"
#include "HiddenPointer.h"
#include "Paths.h"
#include "ProcessState.h"
#include "ScopedCache.h"
#include "Text.h"
#include "Theme.h"

namespace {

constexpr size_t HeaderBytes = 9;
constexpr int IconSize = 32;
constexpr size_t IconPixelCount = size_t{IconSize} * IconSize;
constexpr size_t IconFileBytes = HeaderBytes + IconPixelCount * 2;

// The red box with "IMG" / "ERR" that stands in for an icon that cannot be read.
void DrawPlaceholder(int x, int y) {
  {
    HiddenPointer hidden;
    FillBox(x + 1, y + 1, x + 30, y + 30, FixedColors::Missing);
    DrawBox(x, y, x + 31, y + 31, FixedColors::EdgeDark);
  }
  DrawText("IMG", x + 6, y + 4, FixedColors::MissingText, Font::Normal);
  DrawText("ERR", x + 6, y + 19, FixedColors::MissingText, Font::Normal);
}

static_assert(std::tuple_size_v<IconPixels> == IconPixelCount, "pixels row by row, as in the file");

// The pixel of column i and row j: a little-endian 16-bit signed integer.
int IconPixel(const std::string& bytes, int i, int j) {
  const size_t at = HeaderBytes + 2 * static_cast<size_t>(IconSize * j + i);
  const auto low = static_cast<uint8_t>(bytes[at]);
  const auto high = static_cast<uint8_t>(bytes[at + 1]);
  return static_cast<int16_t>(low | (high << 8));
}

struct CachedIcon {
  FileStamp stamp;
  std::shared_ptr<const IconPixels> pixels;
};

// Decoded icons by host path. Emptied when full: icons are few, and a
// desktop that names more than this many different files still works.
constexpr size_t MaxCachedIcons = 256;
std::map<std::string, CachedIcon> iconCache;

// While an IconBatch is open, each icon path looked at so far with its pixels
// (null for the placeholder).
ScopedCache<std::shared_ptr<const IconPixels>> batchIcons;

const StateReset iconsReset([] {
  iconCache.clear();
  batchIcons.Reset();
});

// The pixels of the icon file, or nothing when it is missing or too short.
std::shared_ptr<const IconPixels> ReadIcon(const std::string& path) {
  const std::optional<FileStamp> stamp = StampFile(path);
  if (!stamp || stamp->length < static_cast<int64_t>(IconFileBytes)) return nullptr;
  auto cached = iconCache.find(stamp->host);
  if (cached != iconCache.end() && cached->second.stamp.settled && cached->second.stamp == *stamp) {
    return cached->second.pixels;
  }
  const std::optional<std::string> bytes = ReadFile(path);
  if (!bytes || bytes->size() < IconFileBytes) return nullptr;
  auto pixels = std::make_shared<IconPixels>();
  for (int j = 0; j < IconSize; ++j) {
    for (int i = 0; i < IconSize; ++i) (*pixels)[IconSize * j + i] = IconPixel(*bytes, i, j);
  }
  if (cached == iconCache.end() && iconCache.size() >= MaxCachedIcons) iconCache.clear();
  iconCache[stamp->host] = CachedIcon{*stamp, pixels};
  return pixels;
}

std::shared_ptr<const IconPixels> LoadIcon(const std::string& path) {
  std::shared_ptr<const IconPixels> unkept;
  return batchIcons.Get(path, unkept, ReadIcon);
}

}  // namespace

std::shared_ptr<const IconPixels> IconOfName(const std::string& name) {
  return LoadIcon(InstallPath() + Paths::ImagesDir + name + ".BIF");
}

PaintableIcon PaintableIconOf(const ImageRecord& image) {
  PaintableIcon icon;
  const std::shared_ptr<const IconPixels> pixels = IconOfName(image.name.Trimmed());
  if (!pixels) return icon;
  icon.placeholder = false;
  ShapeRows opaque{};
  for (int j = 0; j < IconSize; ++j) {
    for (int i = 0; i < IconSize; ++i) {
      const int colour = (*pixels)[IconSize * j + i];
      if (colour < 0) continue;
      opaque[j] |= uint32_t{1} << i;
      icon.colours[j][i] = static_cast<uint8_t>(colour & 15);
    }
  }
  icon.opaque = Shape(opaque);
  return icon;
}

void PaintIcon(FrontToBack& painter, int x, int y, const PaintableIcon& icon) {
  if (!icon.placeholder) {
    painter.Paint(x, y, icon.opaque, IconSize, icon.colours);
    return;
  }
  // The placeholder's parts from the front: its texts, its outline, its face.
  PaintText(painter, "ERR", x + 6, y + 19, FixedColors::MissingText, Font::Normal);
  PaintText(painter, "IMG", x + 6, y + 4, FixedColors::MissingText, Font::Normal);
  ShapeRows outline{}, face{};
  for (int j = 0; j < IconSize; ++j) {
    const bool edge = j == 0 || j == IconSize - 1;
    outline[j] = edge ? ~uint32_t{0} : (uint32_t{1} | uint32_t{1} << 31);
    face[j] = edge ? 0 : ~outline[j];
  }
  painter.Paint(x, y, outline, IconSize, static_cast<uint8_t>(FixedColors::EdgeDark));
  painter.Paint(x, y, face, IconSize, static_cast<uint8_t>(FixedColors::Missing));
}

void DrawImage(ImageRecord& image) {
  image.width = 31;
  image.height = 31;
  const int x = image.x, y = image.y;
  const std::shared_ptr<const IconPixels> pixels = IconOfName(image.name.Trimmed());
  if (!pixels) {
    DrawPlaceholder(x, y);
    return;
  }
  HiddenPointer hidden;
  SetPixels(x, y, IconSize, IconSize, pixels->data());
}

template <>
CacheBatch<IconCacheKind>::CacheBatch() {
  batchIcons.Open();
}

template <>
CacheBatch<IconCacheKind>::~CacheBatch() {
  batchIcons.Close();
}
