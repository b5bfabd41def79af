#include "platform/window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "render/icon.h"

namespace zembrola {

namespace {

constexpr int side = canvas::width;  // the drawing area is square
static_assert(canvas::width == canvas::height);
constexpr int rowbytes = side * 4;
constexpr int iconsize = 128;

[[noreturn]] void fail(const std::string& what) { throw windowerror(what + SDL_GetError()); }

// Xlib calls this when the connection to the X server breaks, and ends the
// process itself if it returns; one plain line beats Xlib's own text.
int lostdisplay(Display*) {
  std::fputs("zembrola: lost the connection to the display\n", stderr);
  std::_Exit(1);
}

// Where the drawing area goes: centred on the display under the pointer,
// which is the one the user is looking at, measured from that display's own
// origin so that a window never straddles two monitors.
SDL_Point centredposition() {
  SDL_Point pointer{0, 0};
  SDL_GetGlobalMouseState(&pointer.x, &pointer.y);
  // Searched by hand rather than with SDL_GetPointDisplayIndex, which older
  // SDL 2 releases lack; the first display serves when none holds the point.
  int display = 0;
  SDL_Rect bounds{};
  for (int d = 0, n = SDL_GetNumVideoDisplays(); d < n; ++d) {
    if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&pointer, &bounds) == SDL_TRUE) {
      display = d;
      break;
    }
  }
  if (SDL_GetDisplayBounds(display, &bounds) != 0) fail("cannot read the display's size: ");
  return {bounds.x + bounds.w / 2 - side / 2, bounds.y + bounds.h / 2 - side / 2};
}

// What the window manager is told before the window is shown: the class
// that the desktop entry names, and that the drawing area itself, not its
// frame, goes at the window's position (static gravity), so the frame and
// caption grow outward from the centred drawing area whatever their size.
void describewindow(SDL_Window* w) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(w, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Window xwindow = info.info.x11.window;

  std::string appid = ZEMBROLA_APPID;
  XClassHint classhint{appid.data(), appid.data()};
  XSetClassHint(display, xwindow, &classhint);

  XSizeHints* hints = XAllocSizeHints();
  if (hints == nullptr) return;
  long supplied = 0;
  XGetWMNormalHints(display, xwindow, hints, &supplied);
  hints->flags |= PWinGravity;
  hints->win_gravity = StaticGravity;
  XSetWMNormalHints(display, xwindow, hints);
  XFree(hints);
}

void seticon(SDL_Window* w) {
  std::vector<std::uint32_t> pixels = drawicon(iconsize);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), iconsize, iconsize, 32,
                                                         iconsize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;  // the window works without one
  SDL_SetWindowIcon(w, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

struct window::state {
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // the window's, owned by SDL
  bool plaincopy = false;          // the surface's pixels are laid out as the canvas's
  std::vector<SDL_Rect> rects;     // the runs of rows sent in one present
  bool showall = true;             // the screen's content is not known
  bool closerequest = false;
  bool hidecursor = false;    // asked for by hidecursor()
  bool cursorhidden = false;  // as set now
  std::uint32_t wheel = 0;    // notches, +1 away from the user; wraps like an int32

  ~state();
  void pumpevents();
  void copyrows(const canvas& picture, int first, int end);
};

window::window(const char* title) {
  // The window belongs on an X11 desktop; without one SDL would quietly fall
  // back to an offscreen driver and show the picture to no one.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  // The window surface as a plain X image (shared memory where the display
  // is local) rather than a texture of a GL context: cheaper here, and it
  // needs nothing of the display's GL, which may be indirect or missing.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A click on the window while another has the focus acts at once.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw windowerror(std::string("no X11 display reachable (") + SDL_GetError() + ")");
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
      std::strcmp(driver, "dummy") == 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw windowerror(std::string("no visible display (video driver ") +
                      (driver ? driver : "none") + ")");
  }
  XSetIOErrorHandler(lostdisplay);

  // From here on the state's destructor closes the video subsystem again.
  state_ = std::make_unique<state>();
  state& s = *state_;
  s.rects.reserve(static_cast<std::size_t>(side / 2 + 1));  // runs of changed rows at most
  const SDL_Point at = centredposition();
  // Not resizable, so the window system offers no sizing border and no
  // maximise button.
  s.window = SDL_CreateWindow(title, at.x, at.y, side, side, SDL_WINDOW_HIDDEN);
  if (s.window == nullptr) fail("");
  describewindow(s.window);
  seticon(s.window);
  SDL_ShowWindow(s.window);

  s.surface = SDL_GetWindowSurface(s.window);
  if (s.surface == nullptr) fail("cannot get the window's surface: ");
  const Uint32 format = s.surface->format->format;
  // Both keep red, green and blue where the canvas does; the top byte is
  // ignored or opaque.
  s.plaincopy = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  if (!s.plaincopy && SDL_ISPIXELFORMAT_FOURCC(format)) {
    throw windowerror(std::string("the window's pixel format ") + SDL_GetPixelFormatName(format) +
                      " cannot be drawn into");
  }
  // Black until the first frame is shown.
  SDL_FillRect(s.surface, nullptr, SDL_MapRGB(s.surface->format, 0, 0, 0));
  if (SDL_UpdateWindowSurface(s.window) != 0) fail("cannot show the window's surface: ");
}

window::~window() = default;

window::state::~state() {
  if (window != nullptr) SDL_DestroyWindow(window);  // and its surface
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void window::hidecursor() { state_->hidecursor = true; }

void window::state::pumpevents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        closerequest = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closerequest = true;
        // The window system may have lost what was drawn.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) showall = true;
        break;
      case SDL_MOUSEWHEEL: {
        std::int32_t notches = event.wheel.y;  // positive away from the user
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        wheel += static_cast<std::uint32_t>(notches);
        break;
      }
      default:
        break;
    }
  }
}

pointersample window::pointer() {
  state& st = *state_;
  st.pumpevents();
  pointersample s;
  s.now = millisecondclock();
  int x = 0;
  int y = 0;
  // While a button is held SDL captures the mouse, so positions outside the
  // window keep arriving.
  const Uint32 buttons = SDL_GetMouseState(&x, &y);
  s.x = x;
  s.y = y;
  s.button1 = (buttons & SDL_BUTTON_LMASK) != 0 ? 1 : 0;
  s.button2 = (buttons & SDL_BUTTON_RMASK) != 0 ? 1 : 0;
  s.button3 = (buttons & SDL_BUTTON_MMASK) != 0 ? 1 : 0;
  s.wheel = static_cast<std::int32_t>(st.wheel);

  // During a capture X shows the window's own cursor wherever the pointer
  // is, so a blank cursor would blank the whole desktop: the cursor is blank
  // only while the pointer is over the drawing area. Without a capture the
  // window's cursor applies over the window alone anyway.
  if (st.hidecursor) {
    const bool over = x >= 0 && x < side && y >= 0 && y < side;
    if (over != st.cursorhidden) {
      SDL_ShowCursor(over ? SDL_DISABLE : SDL_ENABLE);
      st.cursorhidden = over;
    }
  }
  return s;
}

void window::state::copyrows(const canvas& picture, int first, int end) {
  const std::uint32_t* from = picture.pixels() + static_cast<std::size_t>(first) * side;
  auto* to = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(first) * static_cast<std::size_t>(surface->pitch);
  if (!plaincopy) {
    SDL_ConvertPixels(side, end - first, SDL_PIXELFORMAT_ARGB8888, from, rowbytes,
                      surface->format->format, to, surface->pitch);
    return;
  }
  if (surface->pitch == rowbytes) {
    std::memcpy(to, from, static_cast<std::size_t>(end - first) * rowbytes);
    return;
  }
  for (int y = first; y < end; ++y, from += side, to += surface->pitch) {
    std::memcpy(to, from, rowbytes);
  }
}

void window::present(canvas& picture) {
  state& s = *state_;
  SDL_Surface* surface = SDL_GetWindowSurface(s.window);
  if (surface == nullptr) fail("the window lost its surface: ");
  if (surface != s.surface) {
    s.surface = surface;
    s.showall = true;
  }
  // Runs of rows that drawing changed; most of the picture stays the same
  // while the liquid rests, and sending rows is what costs.
  s.rects.clear();
  for (int y = 0; y < side;) {
    if (!s.showall && !picture.rowchanged(y)) {
      ++y;
      continue;
    }
    const int first = y;
    while (y < side && (s.showall || picture.rowchanged(y))) ++y;
    s.copyrows(picture, first, y);
    s.rects.push_back({0, first, side, y - first});
  }
  s.showall = false;
  picture.forgetchanges();
  // Called even with no row to send: every frame is one present, whatever
  // it changed.
  if (SDL_UpdateWindowSurfaceRects(s.window, s.rects.data(), static_cast<int>(s.rects.size())) != 0) {
    fail("cannot show the window's surface: ");
  }
}

bool window::closerequested() {
  state& s = *state_;
  s.pumpevents();
  const bool requested = s.closerequest;
  s.closerequest = false;
  return requested;
}

}  // namespace zembrola
