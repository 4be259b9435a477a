// The entry of the window module tarvo-sdl.so (see WindowModule.h). The module
// is built with hidden visibility, so that only this entry is seen from
// outside and the backend's own names bind within the module.
#include <type_traits>

#include "SdlBackend.h"
#include "WindowModule.h"

extern "C" __attribute__((visibility("default"))) Backend* TarvoCreateWindowBackend(
    std::string* error) {
  return CreateSdlBackend(*error).release();
}

static_assert(std::is_same_v<decltype(&TarvoCreateWindowBackend), CreateWindowBackendEntry>);
