// A probe preloaded into an SDL2 program by the desktop benchmark: it ends the
// process with exit code 42 straight after the first presented frame that
// shows a picture, so that the time from start to that frame can be taken
// from outside. A picture is a texture upload with any pixel that is not
// black; a window's first, empty frame does not count.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>

struct SDL_Texture;
struct SDL_Renderer;
struct SDL_Rect {
  int x, y, w, h;
};

namespace {

bool pictured = false;

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels,
                                 int pitch) {
  using Update = int (*)(SDL_Texture*, const SDL_Rect*, const void*, int);
  static const Update update = Next<Update>("SDL_UpdateTexture");
  const int rows = rect ? rect->h : 480;
  const auto* bytes = static_cast<const uint8_t*>(pixels);
  for (int y = 0; y < rows && !pictured; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(bytes + static_cast<long>(y) * pitch);
    for (int x = 0; x < pitch / 4; ++x) {
      if ((row[x] & 0xFFFFFFu) != 0) {
        pictured = true;
        break;
      }
    }
  }
  return update(texture, rect, pixels, pitch);
}

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static const Present present = Next<Present>("SDL_RenderPresent");
  present(renderer);
  if (pictured) _exit(42);
}
