// The window: the 512 x 512 picture, shown at the desktop's whole-number
// scale (platform/presentscale.h) and centred on the display it opens on,
// with the polled mouse input and the close request. No OpenGL: the picture
// is composed in memory anyway, and copying its changed rows is all that
// showing it takes.
//
// One interface, one backend per platform, chosen by the build:
// platform/linux (SDL2 and Xlib), platform/windows (Win32) and platform/web
// (a canvas on the page). Window-system events are handled only when a
// pointer query or the close check asks for them, on the caller's thread.
// While the window cannot be seen (minimised, hidden), the close check waits
// for it to be shown again or closed, so no frames run for it.
#pragma once

#include <memory>
#include <stdexcept>

#include "platform/canvas.h"
#include "platform/pointersample.h"

namespace zembrola {

// The window or its drawing surface could not be made; what() is the reason.
class windowerror : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class window {
 public:
  // Opens the window with the given caption, shown at once and black.
  // Throws windowerror when there is no display to show it on. Should the
  // display go away later, the program ends with status 1 and says so.
  explicit window(const char* title);
  ~window();
  window(const window&) = delete;
  window& operator=(const window&) = delete;

  // From now on the system cursor is invisible over the drawing area, and
  // only there.
  void hidecursor();

  // Brings the events up to date, then samples the clock and the mouse.
  pointersample pointer();

  // Shows the picture at once, without waiting for the vertical retrace:
  // the rows that drawing changed since the last present are sent.
  // Throws windowerror when the window has lost its drawing surface.
  void present(canvas& picture);

  // Brings the events up to date; true once for every close request made
  // since the previous check.
  bool closerequested();

 private:
  struct state;  // the backend's own
  std::unique_ptr<state> state_;
};

}  // namespace zembrola
