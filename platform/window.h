// The desktop window: a fixed 512 x 512 drawing area centred on the display
// it opens on, shown through the window system's own image transfer (X11
// shared memory where the display is local), with the polled mouse input and
// the close request. No OpenGL: the picture is composed in memory anyway, and
// copying its changed rows is all that showing it takes.
//
// Window-system events are handled only when a pointer query or the close
// check asks for them, on the caller's thread.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/canvas.h"
#include "platform/pointersample.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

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
  void pumpevents();
  void release();
  void copyrows(const canvas& picture, int first, int end);

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the window's, owned by SDL
  bool plaincopy_ = false;          // the surface's pixels are laid out as the canvas's
  std::vector<SDL_Rect> rects_;     // the runs of rows sent in one present
  bool showall_ = true;             // the screen's content is not known
  bool closerequest_ = false;
  bool hidecursor_ = false;    // asked for by hidecursor()
  bool cursorhidden_ = false;  // as set now
  std::uint32_t wheel_ = 0;    // notches, +1 away from the user; wraps like an int32
};

}  // namespace zembrola
