// xdnd_drop WINDOW PATH: drops the file at PATH on the X window WINDOW (a
// decimal or 0x id) as a file manager does, through the drag-and-drop protocol
// of X (XDND, version 5): enter with the type text/uri-list, a position at the
// pointer, the drop once the window has answered, the file's URI handed over
// through the XdndSelection selection, and the window's word that it is done.
// Ends with 0 when the window took the file, 1 when it refused it or did not
// answer within five seconds, 2 for bad arguments or no display.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The path as a file URI, every byte but the unreserved ones and "/" written
// as %XX.
std::string FileUri(const std::string& path) {
  std::string uri = "file://";
  for (const unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("-._~/", c)) {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri + "\r\n";
}

struct Atoms {
  Atom aware, enter, position, status, drop, finished, selection, copy, uriList;
  explicit Atoms(Display* d)
      : aware(XInternAtom(d, "XdndAware", False)),
        enter(XInternAtom(d, "XdndEnter", False)),
        position(XInternAtom(d, "XdndPosition", False)),
        status(XInternAtom(d, "XdndStatus", False)),
        drop(XInternAtom(d, "XdndDrop", False)),
        finished(XInternAtom(d, "XdndFinished", False)),
        selection(XInternAtom(d, "XdndSelection", False)),
        copy(XInternAtom(d, "XdndActionCopy", False)),
        uriList(XInternAtom(d, "text/uri-list", False)) {}
};

void Send(Display* d, Window target, Atom type, long l0, long l1, long l2, long l3, long l4) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.display = d;
  event.xclient.window = target;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  const long data[5] = {l0, l1, l2, l3, l4};
  for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[i];
  XSendEvent(d, target, False, NoEventMask, &event);
  XFlush(d);
}

// The next event within the time left; false when none came.
bool NextEvent(Display* d, std::chrono::steady_clock::time_point end, XEvent& event) {
  while (!XPending(d)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{ConnectionNumber(d), POLLIN, 0};
    poll(&ready, 1, static_cast<int>(left.count()));
  }
  XNextEvent(d, &event);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xdnd_drop WINDOW PATH\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "xdnd_drop: no display\n");
    return 2;
  }
  const Window target = std::strtoul(argv[1], nullptr, 0);
  const std::string uri = FileUri(argv[2]);
  const Atoms atoms(d);
  const Window source = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(d, atoms.selection, source, CurrentTime);

  Window root, child;
  int rootX = 0, rootY = 0, x, y;
  unsigned int mask;
  XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rootX, &rootY, &x, &y, &mask);
  const long from = static_cast<long>(source);
  Send(d, target, atoms.enter, from, 5L << 24, static_cast<long>(atoms.uriList), 0, 0);
  Send(d, target, atoms.position, from, 0, (static_cast<long>(rootX) << 16) | rootY, CurrentTime,
       static_cast<long>(atoms.copy));

  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  bool dropped = false;
  for (XEvent event; NextEvent(d, end, event);) {
    if (event.type == ClientMessage && event.xclient.message_type == atoms.status && !dropped) {
      if (!(event.xclient.data.l[1] & 1)) {
        std::fprintf(stderr, "xdnd_drop: the window does not take the file\n");
        return 1;
      }
      Send(d, target, atoms.drop, from, 0, CurrentTime, 0, 0);
      dropped = true;
    } else if (event.type == SelectionRequest) {
      const XSelectionRequestEvent& request = event.xselectionrequest;
      XEvent reply{};
      reply.xselection.type = SelectionNotify;
      reply.xselection.display = d;
      reply.xselection.requestor = request.requestor;
      reply.xselection.selection = request.selection;
      reply.xselection.target = request.target;
      reply.xselection.time = request.time;
      reply.xselection.property = None;
      if (request.target == atoms.uriList) {
        XChangeProperty(d, request.requestor, request.property, atoms.uriList, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uri.data()),
                        static_cast<int>(uri.size()));
        reply.xselection.property = request.property;
      }
      XSendEvent(d, request.requestor, False, NoEventMask, &reply);
      XFlush(d);
    } else if (event.type == ClientMessage && event.xclient.message_type == atoms.finished) {
      XCloseDisplay(d);
      return 0;
    }
  }
  std::fprintf(stderr, "xdnd_drop: the window did not answer\n");
  return 1;
}
