#include "platform/window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/presentscale.h"
#include "platform/windowplace.h"
#include "platform/windowinput.h"
#include "platform/linux/desktopscale.h"
#include "platform/linux/desktopwindow.h"
#include "platform/linux/displayprobe.h"
#include "platform/linux/xerrors.h"
#include "platform/linux/ximagesender.h"
#include "platform/linux/xresources.h"
#include "platform/posix/endsignals.h"

namespace zembrola {

namespace {

constexpr int side = canvas::width;  // the drawing area is square
static_assert(canvas::width == canvas::height);
constexpr int iconsize = 128;

[[noreturn]] void fail(const std::string& what) { throw windowerror(what + SDL_GetError()); }

// The display under the pointer, which is the one the user is looking at;
// the first one when none holds it.
int displayunderpointer() {
  SDL_Point pointer{0, 0};
  SDL_GetGlobalMouseState(&pointer.x, &pointer.y);
  const int display = SDL_GetPointDisplayIndex(&pointer);
  return display >= 0 ? display : 0;
}

// What the display leaves the window: its work area (what panels and docks
// leave free, as the window manager tells it; the whole display without one).
SDL_Rect workarea(int display) {
  SDL_Rect area{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(display, &area) != 0) return {0, 0, 0, 0};
  return area;
}

// A property of 32-bit items (which Xlib hands over as longs); empty when
// the window has none of that type.
std::vector<long> property(Display* display, Window xwindow, Atom name, Atom type, long most) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<long> items;
  if (XGetWindowProperty(display, xwindow, name, 0, most, False, type, &actual, &format, &count, &after,
                         &data) != Success) {
    return items;
  }
  if (data != nullptr && actual == type && format == 32) {
    const auto* values = reinterpret_cast<const long*>(data);
    items.assign(values, values + count);
  }
  if (data != nullptr) XFree(data);
  return items;
}

// SDL's button bits (left 1, middle 2, right 4, then the side buttons) as
// the input's.
unsigned buttonsof(Uint32 sdl) {
  unsigned buttons = 0;
  if ((sdl & SDL_BUTTON_LMASK) != 0) buttons |= windowinput::leftbutton;
  if ((sdl & SDL_BUTTON_RMASK) != 0) buttons |= windowinput::rightbutton;
  if ((sdl & SDL_BUTTON_MMASK) != 0) buttons |= windowinput::middlebutton;
  if ((sdl & ~(SDL_BUTTON_LMASK | SDL_BUTTON_RMASK | SDL_BUTTON_MMASK)) != 0) buttons |= windowinput::otherbutton;
  return buttons;
}

bool holds(const std::vector<long>& items, Atom atom) {
  for (const long item : items) {
    if (static_cast<Atom>(item) == atom) return true;
  }
  return false;
}

// The window manager's frame around the window as it says now: nothing
// where it has not said.
frameextents frameof(Display* display, Window xwindow) {
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  const std::vector<long> sides = property(display, xwindow, extents, XA_CARDINAL, 4);
  if (sides.size() != 4) return {};
  return {static_cast<int>(sides[0]), static_cast<int>(sides[1]), static_cast<int>(sides[2]),
          static_cast<int>(sides[3])};
}

// The window manager's frame, as it says when asked before the window is
// shown; nothing where no window manager offers to say.
std::optional<frameextents> askframe(Display* display, Window xwindow) {
  const Window root = DefaultRootWindow(display);
  const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  if (!holds(property(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 4096), request)) {
    return std::nullopt;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = xwindow;
  event.xclient.message_type = request;
  event.xclient.format = 32;
  XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  // Answered within a few round trips; one that offers and does not answer
  // costs a fifth of a second, once.
  for (int tries = 0; tries < 20; ++tries) {
    XSync(display, False);
    if (property(display, xwindow, extents, XA_CARDINAL, 4).size() == 4) return frameof(display, xwindow);
    SDL_Delay(10);
  }
  return std::nullopt;
}

// The scale for the desktop's resolution where the drawing area with its
// frame fits the work area.
int scalefor(int dpi, const SDL_Rect& room, const frameextents& frame) {
  return presentscale(dpi, room.w - frame.left - frame.right, room.h - frame.top - frame.bottom);
}

screenrect asrect(const SDL_Rect& r) { return {r.x, r.y, r.w, r.h}; }

// Motif's window manager hints, the one way every window manager reads to
// leave out a decoration or a function: the caption, the system menu, the
// minimise and close buttons and moving; no maximise, no sizing border.
void setmotifhints(Display* display, Window xwindow) {
  enum : unsigned long {
    functionshint = 1, decorationshint = 2,
    move = 4, minimise = 8, close = 32,
    border = 2, title = 8, menu = 16, minimisebutton = 32,
  };
  const unsigned long hints[5] = {functionshint | decorationshint, move | minimise | close,
                                  border | title | menu | minimisebutton, 0, 0};
  const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, xwindow, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
}

// What the window manager is told before the window is shown beyond what
// SDL says: the decorations, and that the drawing area itself, not its
// frame, goes at the window's position (static gravity), so the frame and
// caption grow outward from the centred drawing area whatever their size.
void describewindow(Display* display, Window xwindow) {
  setmotifhints(display, xwindow);
  XSizeHints* hints = XAllocSizeHints();
  if (hints == nullptr) return;
  long supplied = 0;
  XGetWMNormalHints(display, xwindow, hints, &supplied);
  hints->flags |= PWinGravity;
  hints->win_gravity = StaticGravity;
  XSetWMNormalHints(display, xwindow, hints);
  XFree(hints);
  // Whatever of the window the picture does not cover is black; the X server
  // paints it so whenever it is exposed.
  XSetWindowBackground(display, xwindow, 0);
}

// Size hints that hold the window at side x side, or, when it is full
// screen, leave its size to the window manager: one that honours the hints
// there too would keep the window at its corner of the screen, the rest
// black, where the picture belongs in the middle.
void pinsize(Display* display, Window xwindow, int side, bool pinned) {
  XSizeHints* hints = XAllocSizeHints();
  if (hints == nullptr) return;
  long supplied = 0;
  XGetWMNormalHints(display, xwindow, hints, &supplied);
  if (pinned) {
    hints->flags |= PMinSize | PMaxSize;
    hints->min_width = hints->max_width = side;
    hints->min_height = hints->max_height = side;
  } else {
    hints->flags &= ~(PMinSize | PMaxSize);
  }
  XSetWMNormalHints(display, xwindow, hints);
  XFree(hints);
}

// Whether the window manager shows the window full screen now.
bool isfullscreen(Display* display, Window xwindow) {
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  return holds(property(display, xwindow, state, XA_ATOM, 64),
               XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
}

// Asks for the window to be shown, and returns. Not SDL_ShowWindow: it
// waits inside Xlib until the window manager has shown it, which a hung
// one never does, and no signal or close request is heard there. SDL
// hears of the map among the events, as of any other. With no window
// manager to give it the focus, the window takes it, as SDL would.
void showwindow(Display* display, Window xwindow) {
  XMapRaised(display, xwindow);
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  if (property(display, DefaultRootWindow(display), check, XA_WINDOW, 1).empty()) {
    xerrortrap trap(display);  // not shown after all: no focus, and no harm
    XSetInputFocus(display, xwindow, RevertToNone, CurrentTime);
  }
  XFlush(display);
}

void seticon(SDL_Window* w, iconsource drawicon) {
  if (drawicon == nullptr) return;
  std::vector<std::uint32_t> pixels = drawicon(iconsize);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), iconsize, iconsize, 32,
                                                         iconsize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;  // the window works without one
  SDL_SetWindowIcon(w, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

// Where the X server found the pointer, in device pixels from the window's
// corner; not found when it is on another screen.
struct pointerplace {
  bool found = false;
  int x = 0;
  int y = 0;
};

struct x11window final : desktopwindow {
  SDL_Window* window = nullptr;
  Display* display = nullptr;  // SDL's connection
  Window xwindow = None;
  std::unique_ptr<ximagesender> sender;
  // The first sender, kept after a change of scale while the picture lives
  // in its memory (makepicture).
  std::unique_ptr<ximagesender> pictureholder;
  std::uint32_t* picturememory = nullptr;
  windowinput input;
  screencopy copy;
  int scale = 1;  // device pixels per canvas pixel, each way
  // The window's size as the X server has it. A window manager may impose
  // another than the drawing area's (tiling, full screen, a tool); the
  // picture then sits in the middle, black around it, and positions are
  // measured from its corner.
  int width = side;
  int height = side;
  int refusedwidth = side;  // the last imposed size that the program asked to undo
  int refusedheight = side;
  Atom netwmstate = None;
  Atom resourcemanager = None;
  frameextents frame;  // the window manager's, as last known
  int signalled = -1;  // readable once an end signal arrived (endsignals.h)
  // When the window was asked to be shown, and whether the window manager
  // has shown it or the user was told that it does not (waitforevents).
  std::uint32_t showntime = 0;
  bool shownortold = false;
  bool fullscreen = false;    // as the window manager has it
  // The pointer's place as asked at the end of the last present, for the
  // sample that follows it; none once taken, nor after a wait for events.
  std::optional<pointerplace> asked;

  ~x11window() override;
  std::unique_ptr<canvas> makepicture() override;
  void hidecursor() override;
  pointersample pointer() override;
  void present(canvas& picture) override;
  bool closerequested() override;

  void pumpevents();
  void waitforevents();
  void handle(const XEvent& event);
  pointerplace querypointer() const;
  void resized(int w, int h);
  void rescale();
  bool unseen() const;
  void clearmargins();
  int area() const { return side * scale; }  // the drawing area's side, device pixels
  int left() const { return (width - area()) / 2; }  // the picture's corner in the window
  int top() const { return (height - area()) / 2; }
};

std::unique_ptr<desktopwindow> openx11window(const char* title, iconsource icon) {
  // SDL would report a display that refuses the program as one that is not
  // there; asking first tells the two apart.
  const displayfacts facts = probedisplay();
  // The window belongs on an X11 desktop, XWayland's too, whatever
  // SDL_VIDEODRIVER says: Wayland sessions often set it to wayland, and SDL
  // would follow it, or fall back quietly to an offscreen driver that shows
  // the picture to no one.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  // The picture goes to the window as X images of its own (ximagesender.h):
  // no GL context, nothing of the display's GL, which may be indirect or missing.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A click on the window while another has the focus acts at once.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // With several X screens, SDL's monitor list spans them all, in coordinates
  // that overlap, and the window lands on the first screen whatever DISPLAY
  // names. Without XRandR SDL knows only the screen that DISPLAY names, and
  // centres on it as a whole.
  if (facts.screens > 1) SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
  // The class that the desktop entry names; SDL 2 reads it from here.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", ZEMBROLA_APPID, 1);
  // Heard in every wait of the window's, which SDL's own handlers are not.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const int signalled = watchendsignals();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    // The display answered the probe, so it is there: SDL refuses it, as it
    // does a screen whose visual it cannot draw on.
    throw windowerror(std::string("SDL cannot use the X11 display (") + SDL_GetError() + ")");
  }
  watchxerrors();

  // From here on the state's destructor closes the video subsystem again.
  auto made = std::make_unique<x11window>();
  x11window& s = *made;
  s.signalled = signalled;
  const int display = displayunderpointer();
  // As many device pixels a canvas pixel as the desktop's scale asks for,
  // and as let the drawing area fit in the work area; once the frame is
  // known, the window with its frame.
  const int dpi = desktopdpi(std::getenv("GDK_SCALE"), facts.xftdpi.c_str());
  const SDL_Rect room = workarea(display);
  SDL_Rect bounds{0, 0, 0, 0};
  SDL_GetDisplayBounds(display, &bounds);
  s.scale = presentscale(dpi, room.w, room.h);
  const auto placefor = [&] { return fitwindow(displaycentre(asrect(bounds)), s.area(), s.frame, asrect(room)); };
  screenpoint at = placefor();
  // Not resizable, so the window system offers no sizing border: the size
  // hints hold it at the drawing area's size.
  const auto makewindow = [&] {
    s.window = SDL_CreateWindow(title, at.x, at.y, s.area(), s.area(), SDL_WINDOW_HIDDEN);
    if (s.window == nullptr) fail("");
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(s.window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
      fail("the window is not an X11 window: ");
    }
    s.display = info.info.x11.display;
    s.xwindow = info.info.x11.window;
    watchwindow(s.xwindow);
    describewindow(s.display, s.xwindow);
  };
  makewindow();
  // Too large once framed, or its frame across the work area's edge: made
  // afresh, smaller or moved, before anyone saw it (a window resized and
  // moved before it is first shown may be put where its old place and frame
  // say).
  if (const std::optional<frameextents> frame = askframe(s.display, s.xwindow)) {
    const int made = s.scale;
    s.frame = *frame;
    s.scale = scalefor(dpi, room, s.frame);
    const screenpoint framed = placefor();
    if (s.scale != made || framed.x != at.x || framed.y != at.y) {
      at = framed;
      SDL_DestroyWindow(s.window);
      makewindow();
    }
  }
  s.width = s.height = s.refusedwidth = s.refusedheight = s.area();
  s.netwmstate = XInternAtom(s.display, "_NET_WM_STATE", False);
  // A desktop's scale slider rewrites the screen's resources while the
  // program runs (rescale).
  s.resourcemanager = XInternAtom(s.display, "RESOURCE_MANAGER", False);
  XWindowAttributes root{};
  if (XGetWindowAttributes(s.display, DefaultRootWindow(s.display), &root) != 0) {
    XSelectInput(s.display, DefaultRootWindow(s.display), root.your_event_mask | PropertyChangeMask);
  }
  seticon(s.window, icon);
  s.sender = std::make_unique<ximagesender>(s.display, s.xwindow, s.scale);
  // The window's configure events tell its real size, which SDL may not
  // (it takes a size it asked for as granted).
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  s.showntime = millisecondclock();
  showwindow(s.display, s.xwindow);
  return made;
}

x11window::~x11window() {
  sender.reset();  // before SDL closes the connection
  pictureholder.reset();
  if (window != nullptr) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<canvas> x11window::makepicture() {
  std::uint32_t* memory = sender->picturememory();
  picturememory = memory;
  return memory != nullptr ? std::make_unique<canvas>(memory) : std::make_unique<canvas>();
}

void x11window::hidecursor() { input.askcursorhidden(); }

void x11window::resized(int w, int h) {
  if (w == width && h == height) return;
  width = w;
  height = h;
  // The X server keeps what the window showed where it still lies, the
  // picture drawn at its old place among it.
  copy.moved();
  // Asked back to the drawing area's size once for each size imposed: a
  // tiling or full screen window manager keeps its own, and is not asked
  // again and again. Full screen was asked for by the user.
  if (!fullscreen && (w != area() || h != area()) && (w != refusedwidth || h != refusedheight)) {
    refusedwidth = w;
    refusedheight = h;
    SDL_SetWindowSize(window, area(), area());
  }
}

// The desktop's resolution changed (its resources were rewritten): the
// picture takes the scale that it now asks for, as far as the window with
// its frame fits the work area, its centre where it was unless the frame
// would then cross the work area's edge. Full screen, only the picture
// changes.
void x11window::rescale() {
  const std::optional<std::string> resources = screenresources(display);
  const int dpi = desktopdpi(std::getenv("GDK_SCALE"), xftdpi(resources ? resources->c_str() : nullptr).c_str());
  if (const frameextents now = frameof(display, xwindow); now.left + now.right + now.top + now.bottom > 0) {
    frame = now;
  }
  const int monitor = SDL_GetWindowDisplayIndex(window);
  const SDL_Rect room = workarea(monitor >= 0 ? monitor : 0);
  const int k = scalefor(dpi, room, frame);
  if (k == scale) return;
  Window child = None;
  screenpoint centre{0, 0};
  XTranslateCoordinates(display, xwindow, DefaultRootWindow(display), left() + area() / 2, top() + area() / 2,
                        &centre.x, &centre.y, &child);
  // Made first: an image that cannot be made (no memory) leaves the window
  // as it was, and the close check, where this may run, throws nothing.
  std::unique_ptr<ximagesender> next;
  try {
    next = std::make_unique<ximagesender>(display, xwindow, k);
  } catch (const windowerror&) {
    return;
  }
  if (picturememory != nullptr && sender->picturememory() == picturememory) pictureholder = std::move(sender);
  sender = std::move(next);
  scale = k;
  copy.moved();
  if (fullscreen) return;
  const screenpoint at = fitwindow(centre, area(), frame, asrect(room));
  width = height = refusedwidth = refusedheight = area();
  pinsize(display, xwindow, area(), true);
  XMoveResizeWindow(display, xwindow, at.x, at.y, static_cast<unsigned>(area()), static_cast<unsigned>(area()));
}

// The bands above, below, left and right of the picture, to the window's
// background, which is black.
void x11window::clearmargins() {
  const int l = left();
  const int t = top();
  const int r = l + area();
  const int b = t + area();
  const auto clear = [&](int x, int y, int w, int h) {
    // A width or height of 0 would mean "to the window's edge".
    if (w > 0 && h > 0) XClearArea(display, xwindow, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), False);
  };
  clear(0, 0, width, t);
  clear(0, b, width, height - b);
  clear(0, t, l, area());
  clear(r, t, width - r, area());
}

// Minimised, or not on the screen at all: nobody sees what would be drawn.
bool x11window::unseen() const {
  return (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

void x11window::handle(const XEvent& event) {
  if (event.type == PropertyNotify && event.xproperty.window == DefaultRootWindow(display) &&
      event.xproperty.atom == resourcemanager) {
    rescale();
  }
  if (event.type == ConfigureNotify && event.xconfigure.window == xwindow) {
    resized(event.xconfigure.width, event.xconfigure.height);
  }
  if (event.type == PropertyNotify && event.xproperty.window == xwindow && event.xproperty.atom == netwmstate) {
    const bool now = isfullscreen(display, xwindow);
    if (now != fullscreen) {
      fullscreen = now;
      pinsize(display, xwindow, area(), !fullscreen);
    }
  }
}

// Blocks until the X server has sent something. Not SDL_WaitEvent: it wakes
// itself through a second connection of its own, whose message can reach
// the window after it is destroyed at the end, and the error that brings
// ends the program with status 1.
//
// A window manager that never shows the window (a hung one) would leave the
// program waiting unseen: after a while it says so, once, and waits on.
void x11window::waitforevents() {
  constexpr std::int32_t patience = 10000;  // ms; a loaded desktop maps a window within a few
  asked.reset();  // the pointer may be far from there by the time this returns
  if (XPending(display) != 0 || endsignalled()) return;  // read already, not yet handled
  int timeout = -1;
  if (!shownortold) {
    const auto waited = static_cast<std::int32_t>(millisecondclock() - showntime);
    if (waited >= patience) {
      shownortold = true;
      std::fprintf(stderr, "zembrola: the window manager has not shown the window yet; waiting for it\n");
    } else {
      timeout = patience - waited;
    }
  }
  pollfd watched[2] = {{ConnectionNumber(display), POLLIN, 0}, {signalled, POLLIN, 0}};
  while (poll(watched, signalled >= 0 ? 2 : 1, timeout) < 0 && errno == EINTR && !endsignalled()) {
  }
}

void x11window::pumpevents() {
  if (endsignalled()) input.requestclose();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        input.requestclose();
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) input.requestclose();
        // Hidden from now on by the user's doing, not for want of a window manager.
        if (event.window.event == SDL_WINDOWEVENT_SHOWN) shownortold = true;
        // The window system may have lost what was drawn.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) copy.lost();
        break;
      case SDL_SYSWMEVENT:
        if (event.syswm.msg != nullptr && event.syswm.msg->subsystem == SDL_SYSWM_X11) {
          handle(event.syswm.msg->msg.x11.event);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        input.press(buttonsof(SDL_BUTTON(event.button.button)));
        break;
      case SDL_MOUSEWHEEL: {
        std::int64_t notches = event.wheel.y;  // positive away from the user
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        input.turn(notches * windowinput::notch);
        break;
      }
      default:
        break;
    }
  }
}

// The pointer where it is now, asked of the X server: the last motion event
// may be old, for instance when the pointer came back into the window during
// a window manager's drag, which takes the events.
pointerplace x11window::querypointer() const {
  Window root = None;
  Window child = None;
  int rootx = 0;
  int rooty = 0;
  unsigned int mask = 0;
  pointerplace place;
  place.found = XQueryPointer(display, xwindow, &root, &child, &rootx, &rooty, &place.x, &place.y, &mask) == True;
  return place;
}

pointersample x11window::pointer() {
  x11window& st = *this;
  st.pumpevents();
  const std::uint32_t now = millisecondclock();
  const unsigned held = buttonsof(SDL_GetMouseState(nullptr, nullptr));

  const pointerplace place = st.asked.has_value() ? *st.asked : st.querypointer();
  st.asked.reset();
  windowinput::where at{place.x, place.y, place.x >= 0 && place.x < st.width && place.y >= 0 && place.y < st.height};
  const pointersample s =
      st.input.sample(now, held, place.found ? &at : nullptr, {st.left(), st.top(), st.scale});

  // During a button's implicit grab X shows the window's own cursor wherever
  // the pointer is: SDL's cursor follows the rule at every sample.
  if (const std::optional<bool> hide = st.input.cursorchange(s)) {
    SDL_ShowCursor(*hide ? SDL_DISABLE : SDL_ENABLE);
  }
  return s;
}

void x11window::present(canvas& picture) {
  x11window& s = *this;
  // Runs of rows that drawing changed; most of the picture stays the same
  // while the liquid rests, and sending rows is what costs.
  s.copy.present(picture, [&] { s.clearmargins(); }, [&](int first, int end) {
    s.sender->sendrows(picture, first, end, s.left(), s.top());
  });
  // Every frame ends here, whatever it changed, with the one round trip it
  // makes: the pointer's place for the next sample, microseconds away, asked
  // now, so that the rows and the question go out together and the answer
  // also tells that the server has taken the rows (finish).
  s.asked = s.querypointer();
  s.sender->finish();
}

bool x11window::closerequested() { return closecheck(input, *this); }

}  // namespace zembrola
