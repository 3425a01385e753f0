/* A dock window that reserves a strip at the bottom of the screen, as a taskbar
 * does, so that the window manager publishes a smaller work area. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
  int h = argc > 1 ? atoi(argv[1]) : 30;
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "strut: no display\n");
    return 1;
  }
  int screen = DefaultScreen(d);
  int w = DisplayWidth(d, screen), sh = DisplayHeight(d, screen);
  Window win = XCreateSimpleWindow(d, RootWindow(d, screen), 0, sh - h, w, h, 0, 0, 0x404040);
  Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
  Atom dock = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(d, win, type, XA_ATOM, 32, PropModeReplace, (unsigned char*)&dock, 1);
  long strut[12] = {0, 0, 0, h, 0, 0, 0, 0, 0, 0, 0, w - 1};
  XChangeProperty(d, win, XInternAtom(d, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                  PropModeReplace, (unsigned char*)strut, 12);
  XChangeProperty(d, win, XInternAtom(d, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                  PropModeReplace, (unsigned char*)strut, 4);
  XMapWindow(d, win);
  XFlush(d);
  for (;;) pause();
}
