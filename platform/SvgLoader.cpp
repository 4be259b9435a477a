#include "Modules.h"
#include "SvgDrawing.h"

std::optional<RgbaPicture> DrawSvg(const std::string& path, int size, std::string& error) {
  if (DrawSvgDirectly) return DrawSvgDirectly(path, size, error);
  const auto entry =
      reinterpret_cast<DrawSvgEntry>(ModuleEntry("tarvo-svg.so", TARVO_SVG_ENTRY, error));
  if (!entry) return std::nullopt;
  RgbaPicture picture;
  if (!entry(&path, size, &picture, &error)) return std::nullopt;
  return picture;
}
