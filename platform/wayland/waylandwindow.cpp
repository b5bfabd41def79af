// The window as a Wayland client of its own: the picture in shared memory
// buffers (shmpicture.h), the title bar the compositor's where it offers
// one and libdecor's elsewhere, the pointer from wl_pointer's events. The
// compositor places the window; a client cannot ask for a place.
#include <libdecor.h>
#include <linux/input-event-codes.h>
#include <poll.h>
#include <wayland-client.h>
#include <wayland-cursor.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fractional-scale-v1-client-protocol.h"
#include "platform/clock.h"
#include "platform/linux/desktopwindow.h"
#include "platform/posix/endsignals.h"
#include "platform/report.h"
#include "platform/wayland/shmpicture.h"
#include "platform/wayland/surfacescale.h"
#include "platform/windowinput.h"
#include "viewporter-client-protocol.h"

namespace zembrola {

namespace {

constexpr int side = canvas::width;  // the window's side in logical pixels
static_assert(canvas::width == canvas::height);
// A frame callback that has not come for this long means that the
// compositor shows the window nowhere (hidden, on another workspace).
constexpr std::int32_t unseenafter = 250;
// A wheel notch in wl_pointer's axis units, where no discrete step comes
// with them (a touchpad's scrolling).
constexpr double axisnotch = 10.0;

// The reason of the connection's end, for the one line the user reads.
std::string connectionfailure(wl_display* display) {
  const int error = wl_display_get_error(display);
  if (error == EPROTO) {
    const wl_interface* where = nullptr;
    std::uint32_t id = 0;
    const std::uint32_t code = wl_display_get_protocol_error(display, &where, &id);
    return std::string("the compositor refused a request (") + (where != nullptr ? where->name : "unknown") +
           " error " + std::to_string(code) + ")";
  }
  return "lost the connection to the compositor";
}

[[noreturn]] void lostcompositor(wl_display* display) {
  reportfailure(("zembrola: " + connectionfailure(display)).c_str());
  std::_Exit(1);
}

unsigned buttonof(std::uint32_t code) {
  switch (code) {
    case BTN_LEFT:
      return windowinput::leftbutton;
    case BTN_RIGHT:
      return windowinput::rightbutton;
    case BTN_MIDDLE:
      return windowinput::middlebutton;
    default:
      return windowinput::otherbutton;
  }
}

struct output {
  wl_output* handle = nullptr;
  std::uint32_t name = 0;  // the registry's
  int scale = 1;
};

}  // namespace

struct waylandwindow final : desktopwindow {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  std::uint32_t compositorversion = 0;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  wl_pointer* mouse = nullptr;
  wp_viewporter* viewporter = nullptr;
  wp_fractional_scale_manager_v1* fractionalmanager = nullptr;
  std::vector<std::unique_ptr<output>> outputs;
  std::vector<wl_output*> entered;  // the outputs the window is on

  wl_surface* surface = nullptr;
  wp_viewport* viewport = nullptr;
  wp_fractional_scale_v1* fractional = nullptr;
  libdecor* decor = nullptr;
  libdecor_frame* frame = nullptr;
  std::string decorerror;  // libdecor's complaint, when it has one
  bool configured = false;
  bool mapped = false;

  wl_cursor_theme* cursortheme = nullptr;
  wl_surface* cursorsurface = nullptr;

  // The scale: the outputs' whole number, or the compositor's preferred
  // fraction in 120ths where it tells one.
  int preferred120 = 0;
  std::unique_ptr<shmpicture> buffers;
  int bufferscale = 1;        // as told to the surface
  bool viewported = false;    // the viewport's destination set
  // What the buffers made last need. Told with the next buffer (present),
  // never with the one shown now, whose size may not suit it.
  surfacescale wanted;
  windowinput input;
  screencopy copy;
  std::bitset<canvas::height> damaged;  // canvas rows changed since the last commit
  bool damageall = true;                // the buffer's size changed, or nothing was shown yet

  wl_callback* framecallback = nullptr;
  std::uint32_t askedframe = 0;  // when the outstanding frame callback was asked for

  // The pointer, as wl_pointer tells it over the window's surface.
  bool over = false;           // the surface has the pointer's focus
  bool placed = false;         // a position is known
  double pointerx = 0;         // logical pixels from the window's corner
  double pointery = 0;
  unsigned held = 0;
  std::uint32_t enterserial = 0;
  bool newenter = false;       // entered since the cursor was last set
  bool discretestep = false;   // the frame's wheel steps came as notches
  int signalled = -1;          // readable once an end signal arrived (endsignals.h)

  ~waylandwindow() override;
  std::unique_ptr<canvas> makepicture() override { return std::make_unique<canvas>(); }
  void hidecursor() override { input.askcursorhidden(); }
  pointersample pointer() override;
  void present(canvas& picture) override;
  bool closerequested() override { return closecheck(input, *this); }

  void open(const char* title);
  void roundtrip();
  bool readevents(int timeout);
  void pumpevents() {
    if (!readevents(0)) lostcompositor(display);
  }
  void waitforevents() {
    if (!readevents(-1)) lostcompositor(display);
  }
  bool unseen() const {
    return framecallback != nullptr && static_cast<std::int32_t>(millisecondclock() - askedframe) > unseenafter;
  }
  void rescale();
  void showcursor(bool hidden);
  void checkdecor() const {
    if (!decorerror.empty()) {
      reportfailure(("zembrola: cannot show the window: " + decorerror).c_str());
      std::_Exit(1);
    }
  }
  double devicepixels() const { return static_cast<double>(buffers->side()) / side; }
};

namespace {

// --- the registry ---------------------------------------------------------

void outputgeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    const char*, const char*, std::int32_t) {}
void outputmode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}
void outputdone(void* data, wl_output*) { static_cast<waylandwindow*>(data)->rescale(); }
void outputscale(void* data, wl_output* handle, std::int32_t factor) {
  for (const auto& o : static_cast<waylandwindow*>(data)->outputs) {
    if (o->handle == handle) o->scale = std::max(1, factor);
  }
}
const wl_output_listener outputlistener{.geometry = outputgeometry,
                                        .mode = outputmode,
                                        .done = outputdone,
                                        .scale = outputscale,
                                        .name = nullptr,
                                        .description = nullptr};

void pointerenter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* s, wl_fixed_t x, wl_fixed_t y) {
  auto& w = *static_cast<waylandwindow*>(data);
  w.over = s == w.surface;
  if (!w.over) return;  // a part of libdecor's title bar
  w.enterserial = serial;
  w.newenter = true;
  w.placed = true;
  w.pointerx = wl_fixed_to_double(x);
  w.pointery = wl_fixed_to_double(y);
}
void pointerleave(void* data, wl_pointer*, std::uint32_t, wl_surface* s) {
  auto& w = *static_cast<waylandwindow*>(data);
  if (s != w.surface) return;
  w.over = false;
  // Released or not, the buttons no longer belong to this window.
  w.held = 0;
}
void pointermotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
  auto& w = *static_cast<waylandwindow*>(data);
  if (!w.over) return;
  w.pointerx = wl_fixed_to_double(x);
  w.pointery = wl_fixed_to_double(y);
}
void pointerbutton(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t code, std::uint32_t state) {
  auto& w = *static_cast<waylandwindow*>(data);
  if (!w.over) return;
  const unsigned bit = buttonof(code);
  if (state == WL_POINTER_BUTTON_STATE_PRESSED) {
    w.held |= bit;
    w.input.press(bit);
  } else {
    w.held &= ~bit;
  }
}
void pointeraxis(void* data, wl_pointer*, std::uint32_t, std::uint32_t axis, wl_fixed_t value) {
  auto& w = *static_cast<waylandwindow*>(data);
  if (!w.over || axis != WL_POINTER_AXIS_VERTICAL_SCROLL || w.discretestep) return;
  // Positive is toward the user on Wayland, away from the user here.
  w.input.turn(std::llround(-wl_fixed_to_double(value) / axisnotch * windowinput::notch));
}
void pointerframe(void* data, wl_pointer*) { static_cast<waylandwindow*>(data)->discretestep = false; }
void pointeraxissource(void*, wl_pointer*, std::uint32_t) {}
void pointeraxisstop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
void pointeraxisdiscrete(void* data, wl_pointer*, std::uint32_t axis, std::int32_t steps) {
  auto& w = *static_cast<waylandwindow*>(data);
  if (!w.over || axis != WL_POINTER_AXIS_VERTICAL_SCROLL) return;
  w.discretestep = true;
  w.input.turn(-static_cast<std::int64_t>(steps) * windowinput::notch);
}
const wl_pointer_listener pointerlistener{.enter = pointerenter,
                                          .leave = pointerleave,
                                          .motion = pointermotion,
                                          .button = pointerbutton,
                                          .axis = pointeraxis,
                                          .frame = pointerframe,
                                          .axis_source = pointeraxissource,
                                          .axis_stop = pointeraxisstop,
                                          .axis_discrete = pointeraxisdiscrete,
                                          .axis_value120 = nullptr};

void seatcapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
  auto& w = *static_cast<waylandwindow*>(data);
  const bool haspointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (haspointer && w.mouse == nullptr) {
    w.mouse = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(w.mouse, &pointerlistener, &w);
  } else if (!haspointer && w.mouse != nullptr) {
    wl_pointer_release(w.mouse);
    w.mouse = nullptr;
    w.over = false;
    w.held = 0;
  }
}
void seatname(void*, wl_seat*, const char*) {}
const wl_seat_listener seatlistener{.capabilities = seatcapabilities, .name = seatname};

void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
  auto& w = *static_cast<waylandwindow*>(data);
  const auto bind = [&](const wl_interface* kind, std::uint32_t most) {
    return wl_registry_bind(registry, name, kind, std::min(version, most));
  };
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    w.compositorversion = std::min<std::uint32_t>(version, 4);
    w.compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    w.shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && w.seat == nullptr) {
    w.seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
    wl_seat_add_listener(w.seat, &seatlistener, &w);
  } else if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 2) {
    auto o = std::make_unique<output>();
    o->name = name;
    o->handle = static_cast<wl_output*>(bind(&wl_output_interface, 2));
    wl_output_add_listener(o->handle, &outputlistener, &w);
    w.outputs.push_back(std::move(o));
  } else if (std::strcmp(interface, wp_viewporter_interface.name) == 0) {
    w.viewporter = static_cast<wp_viewporter*>(bind(&wp_viewporter_interface, 1));
  } else if (std::strcmp(interface, wp_fractional_scale_manager_v1_interface.name) == 0) {
    w.fractionalmanager =
        static_cast<wp_fractional_scale_manager_v1*>(bind(&wp_fractional_scale_manager_v1_interface, 1));
  }
}
void globalremove(void* data, wl_registry*, std::uint32_t name) {
  auto& w = *static_cast<waylandwindow*>(data);
  for (auto it = w.outputs.begin(); it != w.outputs.end(); ++it) {
    if ((*it)->name != name) continue;
    std::erase(w.entered, (*it)->handle);
    wl_output_destroy((*it)->handle);
    w.outputs.erase(it);
    w.rescale();
    return;
  }
}
const wl_registry_listener registrylistener{.global = global, .global_remove = globalremove};

// --- the surface ----------------------------------------------------------

void surfaceenter(void* data, wl_surface*, wl_output* o) {
  auto& w = *static_cast<waylandwindow*>(data);
  if (std::find(w.entered.begin(), w.entered.end(), o) == w.entered.end()) w.entered.push_back(o);
  w.rescale();
}
void surfaceleave(void* data, wl_surface*, wl_output* o) {
  auto& w = *static_cast<waylandwindow*>(data);
  std::erase(w.entered, o);
  w.rescale();
}
const wl_surface_listener surfacelistener{.enter = surfaceenter, .leave = surfaceleave};

void preferredscale(void* data, wp_fractional_scale_v1*, std::uint32_t scale120) {
  auto& w = *static_cast<waylandwindow*>(data);
  w.preferred120 = static_cast<int>(std::min<std::uint32_t>(scale120, INT_MAX));
  w.rescale();
}
const wp_fractional_scale_v1_listener fractionallistener{.preferred_scale = preferredscale};

void framedone(void* data, wl_callback* callback, std::uint32_t) {
  auto& w = *static_cast<waylandwindow*>(data);
  wl_callback_destroy(callback);
  w.framecallback = nullptr;
}
const wl_callback_listener framelistener{.done = framedone};

// --- libdecor's frame -----------------------------------------------------

// libdecor's error callback is told nothing but its context, and there is
// one window: the one being decorated.
waylandwindow* decorated = nullptr;

void decorfailed(libdecor*, libdecor_error, const char* message) {
  if (decorated == nullptr) return;
  decorated->decorerror = std::string("the title bar cannot be made (") + (message != nullptr ? message : "libdecor") + ")";
}
// Their reserved fields stay empty.
libdecor_interface decorinterface = [] {
  libdecor_interface i{};
  i.error = decorfailed;
  return i;
}();

void frameconfigure(libdecor_frame* frame, libdecor_configuration* configuration, void* data) {
  auto& w = *static_cast<waylandwindow*>(data);
  // Whatever size is offered, the drawing area stays side x side.
  libdecor_state* state = libdecor_state_new(side, side);
  libdecor_frame_commit(frame, state, configuration);
  libdecor_state_free(state);
  w.configured = true;
  if (w.mapped) wl_surface_commit(w.surface);
}
void frameclose(libdecor_frame*, void* data) { static_cast<waylandwindow*>(data)->input.requestclose(); }
void framecommit(libdecor_frame*, void* data) { wl_surface_commit(static_cast<waylandwindow*>(data)->surface); }
void framedismisspopup(libdecor_frame*, const char*, void*) {}
libdecor_frame_interface frameinterface = [] {
  libdecor_frame_interface i{};
  i.configure = frameconfigure;
  i.close = frameclose;
  i.commit = framecommit;
  i.dismiss_popup = framedismisspopup;
  return i;
}();

}  // namespace

// Reads what the compositor sent, waiting up to `timeout` ms (-1: as long as
// it takes), and handles it; false when the connection has ended.
bool waylandwindow::readevents(int timeout) {
  while (wl_display_prepare_read(display) != 0) {
    if (wl_display_dispatch_pending(display) < 0) return false;
  }
  // What is not sent yet goes first; a full socket sends the rest later.
  if (wl_display_flush(display) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(display);
    return false;
  }
  // The end signals' descriptor beside the connection: a wait that lasts
  // (hidden, no frame callbacks) still hears SIGTERM, SIGINT and SIGHUP.
  pollfd watched[2] = {{wl_display_get_fd(display), POLLIN, 0}, {signalled, POLLIN, 0}};
  if (endsignalled()) timeout = 0;
  int ready = 0;
  while ((ready = poll(watched, signalled >= 0 ? 2 : 1, timeout)) < 0 && errno == EINTR && !endsignalled()) {
  }
  if (ready > 0 && (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
    if (wl_display_read_events(display) < 0) return false;
  } else {
    wl_display_cancel_read(display);
  }
  if (wl_display_dispatch_pending(display) < 0) return false;
  checkdecor();
  if (endsignalled()) input.requestclose();
  return true;
}

void waylandwindow::roundtrip() {
  if (wl_display_roundtrip(display) < 0) throw windowerror(connectionfailure(display));
  if (!decorerror.empty()) throw windowerror(decorerror);
}

// The buffers for the scale the compositor asks for now (surfacescale.h):
// its preferred fraction where it tells one and the viewport can show it,
// else the largest whole scale of the outputs the window is on (of them all
// before it is on one).
void waylandwindow::rescale() {
  if (surface == nullptr || shm == nullptr) return;
  int most = 1;
  for (const auto& o : outputs) {
    const bool on = std::find(entered.begin(), entered.end(), o->handle) != entered.end();
    if (on || entered.empty()) most = std::max(most, o->scale);
  }
  wanted = scalefor(viewport != nullptr ? preferred120 : 0, most);
  if (buffers == nullptr || buffers->side() != wanted.side || buffers->scale() != wanted.scale) {
    buffers = std::make_unique<shmpicture>(shm, wanted.side, wanted.scale);
    copy.moved();
    damageall = true;
  }
}

void waylandwindow::open(const char* title) {
  registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registrylistener, this);
  roundtrip();  // the globals
  if (compositor == nullptr || shm == nullptr) {
    throw windowerror("the compositor offers no surfaces in shared memory (wl_compositor, wl_shm)");
  }
  roundtrip();  // the outputs' scales and the seat's pointer

  surface = wl_compositor_create_surface(compositor);
  wl_surface_add_listener(surface, &surfacelistener, this);
  if (viewporter != nullptr && fractionalmanager != nullptr) {
    viewport = wp_viewporter_get_viewport(viewporter, surface);
    fractional = wp_fractional_scale_manager_v1_get_fractional_scale(fractionalmanager, surface);
    wp_fractional_scale_v1_add_listener(fractional, &fractionallistener, this);
  }
  rescale();

  decorated = this;
  decor = libdecor_new(display, &decorinterface);
  if (decor == nullptr) throw windowerror("libdecor cannot start");
  frame = libdecor_decorate(decor, surface, &frameinterface, this);
  if (frame == nullptr) throw windowerror("libdecor cannot decorate the window");
  libdecor_frame_set_title(frame, title);
  libdecor_frame_set_app_id(frame, ZEMBROLA_APPID);
  // Minimised and closed, moved; never resized, maximised or full screen.
  libdecor_frame_unset_capabilities(
      frame, static_cast<libdecor_capabilities>(LIBDECOR_ACTION_RESIZE | LIBDECOR_ACTION_FULLSCREEN));
  libdecor_frame_set_min_content_size(frame, side, side);
  libdecor_frame_set_max_content_size(frame, side, side);
  libdecor_frame_map(frame);
  while (!configured) roundtrip();

  // Shown at once, black.
  canvas black;
  mapped = true;
  present(black);
  if (wl_display_flush(display) < 0 && errno != EAGAIN) throw windowerror(connectionfailure(display));
}

waylandwindow::~waylandwindow() {
  if (display == nullptr) return;
  buffers.reset();
  if (framecallback != nullptr) wl_callback_destroy(framecallback);
  if (frame != nullptr) libdecor_frame_unref(frame);
  if (decor != nullptr) libdecor_unref(decor);
  decorated = nullptr;
  if (fractional != nullptr) wp_fractional_scale_v1_destroy(fractional);
  if (viewport != nullptr) wp_viewport_destroy(viewport);
  if (cursorsurface != nullptr) wl_surface_destroy(cursorsurface);
  if (cursortheme != nullptr) wl_cursor_theme_destroy(cursortheme);
  if (surface != nullptr) wl_surface_destroy(surface);
  if (mouse != nullptr) wl_pointer_release(mouse);
  if (seat != nullptr) wl_seat_destroy(seat);
  for (const auto& o : outputs) wl_output_destroy(o->handle);
  if (fractionalmanager != nullptr) wp_fractional_scale_manager_v1_destroy(fractionalmanager);
  if (viewporter != nullptr) wp_viewporter_destroy(viewporter);
  if (shm != nullptr) wl_shm_destroy(shm);
  if (compositor != nullptr) wl_compositor_destroy(compositor);
  if (registry != nullptr) wl_registry_destroy(registry);
  wl_display_flush(display);
  wl_display_disconnect(display);
}

// The cursor over the window's surface: none, or the theme's arrow. The
// compositor keeps the one set at the pointer's entry until it leaves.
void waylandwindow::showcursor(bool hidden) {
  if (mouse == nullptr || !over) return;
  if (hidden) {
    wl_pointer_set_cursor(mouse, enterserial, nullptr, 0, 0);
    return;
  }
  if (cursortheme == nullptr) {
    const char* size = std::getenv("XCURSOR_SIZE");
    const int pixels = size != nullptr && std::atoi(size) > 0 ? std::atoi(size) : 24;
    cursortheme = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), pixels * bufferscale, shm);
  }
  wl_cursor* arrow = cursortheme != nullptr ? wl_cursor_theme_get_cursor(cursortheme, "left_ptr") : nullptr;
  if (arrow == nullptr || arrow->image_count == 0) return;  // the compositor's own stays
  wl_cursor_image* image = arrow->images[0];
  wl_buffer* buffer = wl_cursor_image_get_buffer(image);
  if (buffer == nullptr) return;
  if (cursorsurface == nullptr) cursorsurface = wl_compositor_create_surface(compositor);
  wl_surface_set_buffer_scale(cursorsurface, bufferscale);
  wl_surface_attach(cursorsurface, buffer, 0, 0);
  wl_surface_damage(cursorsurface, 0, 0, static_cast<std::int32_t>(image->width), static_cast<std::int32_t>(image->height));
  wl_surface_commit(cursorsurface);
  wl_pointer_set_cursor(mouse, enterserial, cursorsurface, static_cast<std::int32_t>(image->hotspot_x) / bufferscale,
                        static_cast<std::int32_t>(image->hotspot_y) / bufferscale);
}

pointersample waylandwindow::pointer() {
  pumpevents();
  const std::uint32_t now = millisecondclock();
  const double device = devicepixels();
  windowinput::where at{static_cast<int>(std::floor(pointerx * device)), static_cast<int>(std::floor(pointery * device)),
                        over && pointerx >= 0 && pointerx < side && pointery >= 0 && pointery < side};
  const pointersample s = input.sample(now, held, placed ? &at : nullptr,
                                       {buffers->corner(), buffers->corner(), buffers->scale()});
  const std::optional<bool> change = input.cursorchange(s);
  if (newenter) {
    newenter = false;
    showcursor(input.cursorhiddenat(s));
  } else if (change.has_value()) {
    showcursor(*change);
  }
  return s;
}

void waylandwindow::present(canvas& picture) {
  copy.present(picture, [] {}, [&](int first, int end) {
    buffers->changed(first, end);
    for (int y = first; y < end; ++y) damaged.set(static_cast<std::size_t>(y));
  });
  wl_buffer* buffer = buffers->take(picture);
  // Both buffers still on the compositor's side: the rows wait for the
  // next present, drawn into whichever buffer comes back.
  if (buffer == nullptr) return;
  if (wanted.bufferscale != bufferscale) {
    bufferscale = wanted.bufferscale;
    wl_surface_set_buffer_scale(surface, bufferscale);
  }
  if (wanted.viewport != viewported) {
    viewported = wanted.viewport;
    wp_viewport_set_destination(viewport, viewported ? side : -1, viewported ? side : -1);
  }
  wl_surface_attach(surface, buffer, 0, 0);
  const int k = buffers->scale();
  const int corner = buffers->corner();
  if (compositorversion < 4) {
    wl_surface_damage(surface, 0, 0, side, side);
  } else if (damageall) {
    wl_surface_damage_buffer(surface, 0, 0, buffers->side(), buffers->side());
  } else {
    for (int y = 0; y < canvas::height;) {
      if (!damaged.test(static_cast<std::size_t>(y))) {
        ++y;
        continue;
      }
      const int first = y;
      while (y < canvas::height && damaged.test(static_cast<std::size_t>(y))) ++y;
      wl_surface_damage_buffer(surface, corner, corner + first * k, canvas::width * k, (y - first) * k);
    }
  }
  damaged.reset();
  damageall = false;
  if (framecallback == nullptr) {
    framecallback = wl_surface_frame(surface);
    wl_callback_add_listener(framecallback, &framelistener, this);
    askedframe = millisecondclock();
  }
  wl_surface_commit(surface);
  if (wl_display_flush(display) < 0 && errno != EAGAIN) lostcompositor(display);
}

std::unique_ptr<desktopwindow> openwaylandwindow(const char* title) {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (name == nullptr || *name == '\0') {
      throw nocompositor("no Wayland compositor reachable (WAYLAND_DISPLAY is not set, nothing at wayland-0)");
    }
    throw nocompositor(std::string("no Wayland compositor reachable (nothing answers at WAYLAND_DISPLAY=") + name +
                       ")");
  }
  auto made = std::make_unique<waylandwindow>();
  made->display = display;
  made->signalled = watchendsignals();
  made->open(title);
  return made;
}

}  // namespace zembrola
