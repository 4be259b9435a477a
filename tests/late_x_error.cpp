// A library preloaded into the shell by a real-window test: right after the
// window library has quit, it sends a message to a window that is already
// destroyed and waits for the server's answer, as the window library's own
// late wake-up of its destroyed window may fail at a hand-off or an exit. The
// shell must go on as if nothing had happened.
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>

extern "C" void SDL_Quit() {
  using Quit = void (*)();
  reinterpret_cast<Quit>(dlsym(RTLD_NEXT, "SDL_Quit"))();
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(display, gone);
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = gone;
  message.xclient.format = 8;
  XSendEvent(display, gone, False, NoEventMask, &message);
  XSync(display, False);
  XCloseDisplay(display);
  std::fputs("late X error passed\n", stderr);
}
