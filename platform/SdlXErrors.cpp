#include "SdlXErrors.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

// Last: under X it brings in Xlib's macros.
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// The request code of SendEvent in the X protocol.
constexpr unsigned char SendEventRequest = 25;

using XErrorHandlerFunction = int (*)(Display*, XErrorEvent*);
XErrorHandlerFunction previousXErrorHandler = nullptr;

// The window library wakes its own waiting event loop by sending a message to
// the window through a second connection to the X server. The server orders
// the requests of one connection only: under load it may carry out the
// window's destruction, sent through the first connection, before a wake-up
// sent a moment earlier, and the wake-up then fails with BadWindow. That
// error is read when the library closes the second connection, and Xlib's
// default handler would end the process with code 1 in the middle of a
// hand-off or an exit. A message to a window that is gone has no one to
// reach, so that error is dropped; every other error goes to the handler that
// was there before.
int IgnoreSendToGoneWindow(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == SendEventRequest) return 0;
  return previousXErrorHandler ? previousXErrorHandler(display, error) : 0;
}

// When the connection to the X server breaks (the server ended), Xlib calls
// this, and its own handler would end the process through exit: the window
// library's cleanup at exit then goes back to the broken connection and waits
// on it for ever, a process busy to no end. There is no window left to close,
// so the process ends at once, with the code Xlib's handler gives.
[[noreturn]] int EndWithBrokenDisplay(Display*) {
  constexpr char note[] = "TARVO100.EXE: the connection to the display broke\n";
  [[maybe_unused]] const ssize_t written = write(2, note, sizeof note - 1);
  _exit(1);
}

}  // namespace

// Installs the handlers above in the process's Xlib, before the window
// library opens its connections (it keeps the handler it finds and sets it
// back when it closes them). Xlib stays loaded for the rest of the process.
// Without Xlib (no X at all) nothing is done.
void GuardXErrors() {
  static bool done = false;
  if (done) return;
  done = true;
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!xlib) return;
  using SetHandler = XErrorHandlerFunction (*)(XErrorHandlerFunction);
  using IoHandlerFunction = int (*)(Display*);
  using SetIoHandler = IoHandlerFunction (*)(IoHandlerFunction);
  auto setHandler = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetErrorHandler"));
  auto setIoHandler = reinterpret_cast<SetIoHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  if (setHandler) previousXErrorHandler = setHandler(IgnoreSendToGoneWindow);
  if (setIoHandler) setIoHandler(EndWithBrokenDisplay);
}

#else

void GuardXErrors() {}

#endif
