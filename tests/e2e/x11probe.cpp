// Asks the X server what a person would see of a window.
//
//   x11probe cursor              how many visible pixels the cursor under the pointer has
//   x11probe close WINDOW        sends the window manager's close request (WM_DELETE_WINDOW)
//   x11probe pixel WINDOW X Y    prints the colour of one pixel of the window as "R G B"
//   x11probe picture WINDOW PNG [LEFT TOP [SCALE]]
//                                saves the window's 512 x 512 picture (its corner at
//                                LEFT, TOP of the window, 0 0 by default; each of its
//                                pixels a SCALE x SCALE block, 1 by default) and counts
//                                its cells by kind, per band of 64 pixel rows, top first,
//                                and the blocks that are not of one colour
//   x11probe margins WINDOW LEFT TOP SIDE
//                                counts the pixels of the window outside the square
//                                at LEFT, TOP of side SIDE that are not black
//   x11probe grab SECONDS        holds the pointer grabbed, as a window manager does
//                                during a drag, so that no other client sees its motion
//   x11probe dock top|bottom ROWS
//                                a panel as wide as the screen, ROWS high at its top or
//                                bottom, that reserves them (a dock with a strut); says
//                                "docked" once shown and stays until ended
//   x11probe nomaps              a window manager that never shows a window: takes the
//                                screen's map requests and answers none; says
//                                "managing" once it has the screen, stays until ended
//   x11probe canvas              prints the picture's side in pixels and the marker's
//                                colour as the program draws them, "side N" and
//                                "marker R G B", for the scripts that read the others
//
// WINDOW is an X window id, decimal or 0x-hex. DISPLAY names the server; the
// canvas request needs none. The colours and sizes are the program's own.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "render/colours.h"
#include "sim/cellindex.h"
#include "tests/e2e/picturesummary.h"

namespace {

using zembrola::canvas;

static_assert(canvas::width == canvas::height, "the picture is square");
constexpr int side = canvas::width;
using picturesummary::rgb;
using picturesummary::slack;

int canvasfacts() {
  const zembrola::rgb m = zembrola::markercolour;
  std::printf("side %d\nmarker %d %d %d\n", side, m.r, m.g, m.b);
  return 0;
}

int shiftof(unsigned long mask) {
  int s = 0;
  while (mask != 0 && (mask & 1u) == 0) {
    mask >>= 1;
    ++s;
  }
  return s;
}

// A channel of a pixel value as an 8-bit level, whatever the visual's depth.
int level(unsigned long pixel, unsigned long mask) {
  const int shift = shiftof(mask);
  const unsigned long top = mask >> shift;
  if (top == 0) return 0;
  return static_cast<int>((((pixel & mask) >> shift) * 255 + top / 2) / top);
}

int stepof(unsigned long mask) {
  const unsigned long top = mask >> shiftof(mask);
  return top >= 255 || top == 0 ? 0 : static_cast<int>((255 + top - 1) / top);
}

int cursor(Display* d) {
  int event = 0, error = 0;
  if (!XFixesQueryExtension(d, &event, &error)) {
    std::fprintf(stderr, "x11probe: no XFixes\n");
    return 2;
  }
  XFixesCursorImage* image = XFixesGetCursorImage(d);
  if (image == nullptr) return 2;
  int visible = 0;
  for (int i = 0; i < image->width * image->height; ++i) {
    if ((image->pixels[i] >> 24) != 0) ++visible;  // ARGB, alpha on top
  }
  std::printf("cursor %dx%d visible=%d\n", image->width, image->height, visible);
  XFree(image);
  return 0;
}

int requestclose(Display* d, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  if (XSendEvent(d, w, False, NoEventMask, &e) == 0) return 2;
  XSync(d, False);
  return 0;
}

int pixel(Display* d, Window w, int x, int y) {
  XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 2;
  const unsigned long p = XGetPixel(image, 0, 0);
  std::printf("%d %d %d\n", level(p, image->red_mask), level(p, image->green_mask),
              level(p, image->blue_mask));
  XDestroyImage(image);
  return 0;
}

int grab(Display* d, int seconds) {
  const unsigned mask = PointerMotionMask | ButtonPressMask | ButtonReleaseMask;
  if (XGrabPointer(d, DefaultRootWindow(d), False, mask, GrabModeAsync, GrabModeAsync, None, None,
                   CurrentTime) != GrabSuccess) {
    std::fprintf(stderr, "x11probe: cannot grab the pointer\n");
    return 2;
  }
  XSync(d, False);
  std::printf("grabbed\n");
  std::fflush(stdout);
  sleep(static_cast<unsigned>(seconds));
  XUngrabPointer(d, CurrentTime);
  XSync(d, False);
  return 0;
}

int picture(Display* d, Window w, const char* path, int cornerx, int cornery, int scale) {
  if (scale < 1 || scale > 8) {
    std::fprintf(stderr, "x11probe: scale %d is not 1 to 8\n", scale);
    return 2;
  }
  const int device = side * scale;
  XImage* image = XGetImage(d, w, cornerx, cornery, static_cast<unsigned>(device),
                            static_cast<unsigned>(device), AllPlanes, ZPixmap);
  if (image == nullptr) {
    std::fprintf(stderr, "x11probe: cannot read the window's picture\n");
    return 2;
  }
  slack = {stepof(image->red_mask), stepof(image->green_mask), stepof(image->blue_mask)};
  // Each block's top-left pixel stands for it, once the block is seen to
  // be of that one colour.
  std::vector<rgb> px(static_cast<std::size_t>(side * side));
  int mixedblocks = 0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const unsigned long p = XGetPixel(image, x * scale, y * scale);
      bool uniform = true;
      for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) uniform = uniform && XGetPixel(image, x * scale + dx, y * scale + dy) == p;
      }
      if (!uniform) ++mixedblocks;
      px[static_cast<std::size_t>(y * side + x)] = {level(p, image->red_mask),
                                                    level(p, image->green_mask),
                                                    level(p, image->blue_mask)};
    }
  }
  XDestroyImage(image);
  if (!picturesummary::writepicture(path, px, "x11probe")) return 2;
  picturesummary::print(px, mixedblocks);
  return 0;
}

int margins(Display* d, Window w, int left, int top, int square) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(d, w, &attributes) == 0) return 2;
  XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    std::fprintf(stderr, "x11probe: cannot read the window (is all of it on the screen?)\n");
    return 2;
  }
  long nonblack = 0;
  long outside = 0;
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      if (x >= left && x < left + square && y >= top && y < top + square) continue;
      ++outside;
      if ((XGetPixel(image, x, y) & (image->red_mask | image->green_mask | image->blue_mask)) != 0) ++nonblack;
    }
  }
  XDestroyImage(image);
  std::printf("window %dx%d outside %ld nonblack %ld\n", attributes.width, attributes.height, outside, nonblack);
  return 0;
}

int dock(Display* d, const std::string& edge, int rows) {
  const int screen = DefaultScreen(d);
  const int width = DisplayWidth(d, screen);
  const int height = DisplayHeight(d, screen);
  const bool top = edge == "top";
  if ((!top && edge != "bottom") || rows <= 0 || rows >= height) return 2;
  XSetWindowAttributes attributes{};
  attributes.background_pixel = WhitePixel(d, screen);
  attributes.event_mask = StructureNotifyMask;
  const Window panel = XCreateWindow(d, RootWindow(d, screen), 0, top ? 0 : height - rows,
                                     static_cast<unsigned>(width), static_cast<unsigned>(rows), 0, CopyFromParent,
                                     InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  const Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
  const Atom docktype = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(d, panel, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&docktype), 1);
  // left, right, top, bottom, then the start and end of each along its edge.
  long strut[12] = {};
  strut[top ? 2 : 3] = rows;
  strut[top ? 9 : 11] = width - 1;
  XChangeProperty(d, panel, XInternAtom(d, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(strut), 12);
  XChangeProperty(d, panel, XInternAtom(d, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(strut), 4);
  XMapWindow(d, panel);
  for (;;) {
    XEvent event;
    XNextEvent(d, &event);
    if (event.type == MapNotify) {
      std::printf("docked\n");
      std::fflush(stdout);
    }
  }
}

int nomaps(Display* d) {
  XSelectInput(d, DefaultRootWindow(d), SubstructureRedirectMask);
  XSync(d, False);  // another window manager makes this fail, which ends the probe
  std::printf("managing\n");
  std::fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(d, &event);  // map requests, configure requests: none is answered
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: x11probe cursor | close WINDOW | pixel WINDOW X Y | picture WINDOW PNG [LEFT TOP [SCALE]]"
                 " | margins WINDOW LEFT TOP SIDE | grab SECONDS | dock top|bottom ROWS | nomaps | canvas\n");
    return 2;
  }
  const std::string what = argv[1];
  if (what == "canvas" && argc == 2) return canvasfacts();
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "x11probe: cannot open the display\n");
    return 2;
  }
  const Window w = argc > 2 ? static_cast<Window>(std::strtoul(argv[2], nullptr, 0)) : None;
  int status = 2;
  if (what == "cursor") {
    status = cursor(d);
  } else if (what == "close" && argc == 3) {
    status = requestclose(d, w);
  } else if (what == "pixel" && argc == 5) {
    status = pixel(d, w, std::atoi(argv[3]), std::atoi(argv[4]));
  } else if (what == "picture" && (argc == 4 || argc == 6 || argc == 7)) {
    status = picture(d, w, argv[3], argc >= 6 ? std::atoi(argv[4]) : 0, argc >= 6 ? std::atoi(argv[5]) : 0,
                     argc == 7 ? std::atoi(argv[6]) : 1);
  } else if (what == "margins" && argc == 6) {
    status = margins(d, w, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  } else if (what == "dock" && argc == 4) {
    status = dock(d, argv[2], std::atoi(argv[3]));
  } else if (what == "nomaps" && argc == 2) {
    status = nomaps(d);
  } else if (what == "grab" && argc == 3) {
    status = grab(d, std::atoi(argv[2]));
  } else {
    std::fprintf(stderr, "x11probe: unknown request %s\n", what.c_str());
  }
  XCloseDisplay(d);
  return status;
}
