/* Moves the pointer of the X server named by DISPLAY round a circle, a given
   number of times a second for a given number of seconds, as a hand moving
   the mouse over a window: "move_pointer RATE SECONDS X Y RADIUS". Each move
   is a warp of the pointer to the next point, which the server reports to
   the window under it as motion. Exit code 1 when there is no display. */
#include <X11/Xlib.h>
#include <math.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char** argv) {
  if (argc < 6) return 2;
  const int rate = atoi(argv[1]);
  const double seconds = atof(argv[2]);
  const int cx = atoi(argv[3]), cy = atoi(argv[4]), radius = atoi(argv[5]);
  Display* display = XOpenDisplay(NULL);
  if (!display || rate <= 0) return 1;
  const Window root = DefaultRootWindow(display);
  const long step = 1000000000L / rate;
  struct timespec next;
  clock_gettime(CLOCK_MONOTONIC, &next);
  const int moves = (int)(seconds * rate);
  for (int i = 0; i < moves; ++i) {
    const double angle = 2 * M_PI * (i % 200) / 200.0;
    XWarpPointer(display, None, root, 0, 0, 0, 0, cx + (int)(radius * cos(angle)),
                 cy + (int)(radius * sin(angle)));
    XFlush(display);
    next.tv_nsec += step;
    while (next.tv_nsec >= 1000000000L) {
      next.tv_nsec -= 1000000000L;
      ++next.tv_sec;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, NULL);
  }
  XCloseDisplay(display);
  return 0;
}
