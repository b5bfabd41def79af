// The window: the 512 x 512 picture, shown at the desktop's whole-number
// scale (platform/presentscale.h) and centred on the display it opens on,
// its frame inside the work area (platform/windowplace.h), with the polled
// mouse input and the close request. No OpenGL: the picture
// is composed in memory anyway, and copying its changed rows is all that
// showing it takes.
//
// One interface, one backend per platform, chosen by the build (the target
// zembrola_window in platform/CMakeLists.txt): platform/linux (SDL2 and
// Xlib, or Wayland's own in platform/wayland, chosen as the window opens),
// platform/windows (Win32) and platform/web (a canvas on the page).
// A backend is a folder there whose CMakeLists.txt makes that target from
// its window.cpp (window::state and the calls below), clock.cpp (clock.h)
// and report.cpp (report.h). It keeps what the user does in a windowinput
// (platform/windowinput.h), which holds the rules every backend shares: it
// only fills it in from its events and queries, and takes from it the
// sample, the cursor's state and the close request. Its present goes
// through a screencopy, which tells which rows to send.
//
// What a backend may assume: one thread makes every call, the program's
// own; makepicture() and hidecursor() come once before the first frame,
// then pointer() and present() once a frame, and on the desktop
// closerequested() after each present; nothing is called after the window
// is destroyed, and the picture is gone before it. Window-system
// events are handled only when a pointer query or the close check asks for
// them, on that thread: no other threads, no calls back into the program.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/canvas.h"
#include "platform/pointersample.h"

namespace zembrola {

// The window or its drawing surface could not be made; what() is the reason.
class windowerror : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Draws the program's icon, size x size, rows from the top, one word a
// pixel: 0xAARRGGBB. A backend whose platform takes the icon from elsewhere
// (Windows from the program's resources, the web from the page's manifest)
// does not call it.
using iconsource = std::vector<std::uint32_t> (*)(int size);

class window {
 public:
  // Opens the window with the given caption and icon, shown at once and
  // black. Throws windowerror, its reason in a few words, when there is no
  // display to show it on or the window cannot be made. Should the display
  // go away later, the program ends with status 1, saying so through
  // reportfailure (platform/report.h).
  window(const char* title, iconsource icon);
  ~window();
  window(const window&) = delete;
  window& operator=(const window&) = delete;

  // A black picture to draw the frames in and hand to present(), which
  // shows any canvas but this one cheapest: where the window system reads
  // the program's memory itself (X11's shared memory), the picture lives
  // there and showing it copies nothing. It must not outlive the window.
  std::unique_ptr<canvas> makepicture();

  // From now on the system cursor is invisible over the drawing area, and
  // only there (windowinput::cursorhiddenat), also during a drag.
  void hidecursor();

  // Brings the events up to date, then samples the clock and the mouse
  // (windowinput::sample): a position in canvas pixels from the picture's
  // corner, negative or beyond 511 outside it.
  pointersample pointer();

  // Shows the picture at once, without waiting for the vertical retrace:
  // the rows that drawing changed since the last present are sent, all of
  // them when the screen lost the picture.
  // Throws windowerror when the window has lost its drawing surface.
  void present(canvas& picture);

  // Brings the events up to date; true once for every close request made
  // since the previous check (the close box, the system menu, the window
  // system's shortcut; on Linux also SIGTERM, SIGINT and SIGHUP,
  // platform/posix/endsignals.h). While the window cannot be seen
  // (minimised, hidden, not yet shown), it waits for it to be shown or
  // closed (closecheck), so no frames run for it. A page is closed by the
  // browser: false there, always.
  bool closerequested();

 private:
  struct state;  // the backend's own
  std::unique_ptr<state> state_;
};

}  // namespace zembrola
