/* Counts a window's redraws from outside the game: the area the X server reports as damaged,
   in whole windows. */
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double NowMs(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

static int WindowGone(Display* display, XErrorEvent* error) {
  (void)display;
  fprintf(stderr, "perf-damage: X error %d (is the window gone?)\n", error->error_code);
  exit(1);
}

int main(int argc, char** argv) {
  char* end = NULL;
  errno = 0;
  const unsigned long window = argc == 3 ? strtoul(argv[1], &end, 0) : 0;
  const double seconds = argc == 3 ? atof(argv[2]) : 0;
  if (window == 0 || errno != 0 || *end != '\0' || !(seconds > 0 && seconds <= 3600)) {
    fprintf(stderr, "usage: perf-damage WINDOW-ID SECONDS (0 < SECONDS <= 3600)\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "perf-damage: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(WindowGone);
  int eventBase = 0, errorBase = 0;
  if (!XDamageQueryExtension(display, &eventBase, &errorBase)) {
    fprintf(stderr, "perf-damage: the X server has no DAMAGE extension\n");
    return 1;
  }
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  const double windowArea = (double)attributes.width * attributes.height;
  /* Every rectangle as it is drawn: a big picture reaches the server in several pieces, so
     redraws are counted by area rather than by reports. */
  XDamageCreate(display, window, XDamageReportRawRectangles);
  XSync(display, False);
  const double stop = NowMs() + seconds * 1000;
  double damagedArea = 0;
  struct pollfd server = {ConnectionNumber(display), POLLIN, 0};
  for (double now = NowMs(); now < stop; now = NowMs()) {
    if (XPending(display) == 0) {
      poll(&server, 1, (int)(stop - now) + 1);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != eventBase + XDamageNotify) continue;
    const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&event;
    damagedArea += (double)damage->area.width * damage->area.height;
  }
  printf("%.0f\n", damagedArea / windowArea);
  XCloseDisplay(display);
  return 0;
}
