// The usual SDL2 way to show a picture, as a baseline for the shell's window:
// a bare program that opens a 640x480 window with a renderer and a streaming
// texture and presents one frame of the desktop colour. Without arguments it
// then quits (the baseline of a start); with "wait" it goes on waiting for
// events in SDL_WaitEvent until the window closes, as an idle program's loop
// does (the baseline of the pointer moving over the window).
#include <SDL.h>

#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  const bool wait = argc > 1 && std::strcmp(argv[1], "wait") == 0;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640,
                                        480, SDL_WINDOW_RESIZABLE);
  if (!window) return 1;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 480);
  std::vector<Uint32> frame(size_t{640} * 480, 0xFF00AAAAu);
  SDL_UpdateTexture(texture, nullptr, frame.data(), 640 * 4);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  SDL_Event event;
  while (wait && SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
