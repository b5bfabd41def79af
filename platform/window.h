// The desktop window: a fixed 512 x 512 drawing area centred on the desktop,
// shown through OpenGL, with the polled mouse input and the close request.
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

namespace zembrola {

// The window or its drawing surface could not be made; what() is the reason.
class windowerror : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class window {
 public:
  // Opens the window with the given caption, shown at once and black.
  // Throws windowerror when there is no display to show it on.
  explicit window(const char* title);
  ~window();
  window(const window&) = delete;
  window& operator=(const window&) = delete;

  // From now on the system cursor is invisible over the drawing area.
  void hidecursor();

  // Brings the events up to date, then samples the clock and the mouse.
  pointersample pointer();

  // Shows the picture at once, without waiting for the vertical retrace.
  // Only the rows that differ from the picture shown before are sent.
  void present(canvas& picture);

  // Brings the events up to date; true once for every close request made
  // since the previous check.
  bool closerequested();

 private:
  void pumpevents();
  void release();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  unsigned texture_ = 0;     // GL names
  unsigned quad_ = 0;
  std::vector<std::uint8_t> shown_;  // the picture on screen, as canvas::rgbx()
  bool showall_ = true;              // the screen's content is not known
  bool closerequest_ = false;
  std::uint32_t wheel_ = 0;  // notches, +1 away from the user; wraps like an int32
};

}  // namespace zembrola
