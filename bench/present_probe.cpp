// A probe preloaded into an SDL2 program by the window benchmarks: it ends the
// process with exit code 42 straight after the first presented frame that
// shows the awaited picture, so that the time from start to that frame can be
// taken from outside. Frames are those of a renderer (a texture upload, then
// the present) and those of a window surface (its update).
//
// PROBE_PIXELS names the picture as pixels and their colours,
// "x,y,rrggbb;x,y,rrggbb" in the frame's own pixels; without it, any pixel
// that is not black makes a picture (a window's first, empty frame does not).
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Wanted {
  int x, y;
  uint32_t rgb;
};

std::vector<Wanted> ReadWanted() {
  std::vector<Wanted> wanted;
  const char* text = std::getenv("PROBE_PIXELS");
  for (const char* p = text ? text : ""; *p;) {
    Wanted w{};
    int used = 0;
    if (std::sscanf(p, "%d,%d,%x%n", &w.x, &w.y, &w.rgb, &used) != 3) break;
    wanted.push_back(w);
    p += used;
    if (*p == ';') ++p;
  }
  return wanted;
}

// Whether a frame of width x height, whose pixel colours rgb(x, y) gives as
// 0xRRGGBB, shows the picture.
bool Shows(int width, int height, const std::function<uint32_t(int, int)>& rgb) {
  static const std::vector<Wanted> wanted = ReadWanted();
  if (wanted.empty()) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (rgb(x, y) != 0) return true;
      }
    }
    return false;
  }
  for (const Wanted& w : wanted) {
    if (w.x >= width || w.y >= height || rgb(w.x, w.y) != w.rgb) return false;
  }
  return true;
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool pictured = false;

}  // namespace

extern "C" int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels,
                                 int pitch) {
  using Update = int (*)(SDL_Texture*, const SDL_Rect*, const void*, int);
  static const Update update = Next<Update>("SDL_UpdateTexture");
  const auto* bytes = static_cast<const uint8_t*>(pixels);
  pictured = pictured || Shows(pitch / 4, rect ? rect->h : 480, [&](int x, int y) {
               return reinterpret_cast<const uint32_t*>(bytes + static_cast<long>(y) * pitch)[x] &
                      0xFFFFFFu;
             });
  return update(texture, rect, pixels, pitch);
}

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static const Present present = Next<Present>("SDL_RenderPresent");
  present(renderer);
  if (pictured) _exit(42);
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  using Update = int (*)(SDL_Window*);
  using GetSurface = SDL_Surface* (*)(SDL_Window*);
  using GetRgb = void (*)(Uint32, const SDL_PixelFormat*, Uint8*, Uint8*, Uint8*);
  static const Update update = Next<Update>("SDL_UpdateWindowSurface");
  static const GetSurface getSurface = Next<GetSurface>("SDL_GetWindowSurface");
  static const GetRgb getRgb = Next<GetRgb>("SDL_GetRGB");
  const int result = update(window);
  const SDL_Surface* surface = getSurface(window);
  if (surface && Shows(surface->w, surface->h, [&](int x, int y) {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) +
                          static_cast<ptrdiff_t>(y) * surface->pitch;
        const int bytes = surface->format->BytesPerPixel;
        Uint32 value = 0;
        for (int i = bytes - 1; i >= 0; --i) value = value << 8 | row[x * bytes + i];
        Uint8 r, g, b;
        getRgb(value, surface->format, &r, &g, &b);
        return static_cast<uint32_t>(r << 16 | g << 8 | b);
      })) {
    _exit(42);
  }
  return result;
}
