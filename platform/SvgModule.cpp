// The entry of the drawing module tarvo-svg.so (see SvgDrawing.h), the only
// name the module shows.
#include <type_traits>

#include "SvgDrawing.h"

extern "C" __attribute__((visibility("default"))) bool TarvoDrawSvg(const std::string* text,
                                                                    const std::string* baseFile,
                                                                    int size, RgbaPicture* picture,
                                                                    std::string* error) {
  std::optional<RgbaPicture> drawn = DrawSvgDirectly(*text, *baseFile, size, *error);
  if (!drawn) return false;
  *picture = std::move(*drawn);
  return true;
}

static_assert(std::is_same_v<decltype(&TarvoDrawSvg), DrawSvgEntry>);
