// Which window system shows the window: ZEMBROLA_BACKEND when it names one,
// else Wayland where WAYLAND_DISPLAY names a compositor that answers, else
// X11 (XWayland's too).
#include <cstdlib>
#include <string>

#include "platform/linux/desktopwindow.h"
#include "platform/window.h"

namespace zembrola {

struct window::state {
  std::unique_ptr<desktopwindow> shown;
};

namespace {

std::unique_ptr<desktopwindow> openchosen(const char* title, iconsource icon) {
  const char* chosen = std::getenv("ZEMBROLA_BACKEND");
  const std::string backend = chosen != nullptr ? chosen : "";
  if (backend == "x11") return openx11window(title, icon);
  if (backend == "wayland") return openwaylandwindow(title);
  if (!backend.empty()) {
    throw windowerror("ZEMBROLA_BACKEND is \"" + backend + "\"; it may be x11 or wayland");
  }
  const char* compositor = std::getenv("WAYLAND_DISPLAY");
  if (compositor != nullptr && *compositor != '\0') {
    try {
      return openwaylandwindow(title);
    } catch (const nocompositor&) {
      // A stale WAYLAND_DISPLAY, as an ssh session or a crashed compositor
      // leaves it: the X display may still be there.
    }
  }
  return openx11window(title, icon);
}

}  // namespace

window::window(const char* title, iconsource icon) : state_(std::make_unique<state>()) {
  state_->shown = openchosen(title, icon);
}

window::~window() = default;

std::unique_ptr<canvas> window::makepicture() { return state_->shown->makepicture(); }
void window::hidecursor() { state_->shown->hidecursor(); }
pointersample window::pointer() { return state_->shown->pointer(); }
void window::present(canvas& picture) { state_->shown->present(picture); }
bool window::closerequested() { return state_->shown->closerequested(); }

}  // namespace zembrola
