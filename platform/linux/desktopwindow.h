// The Linux window has two backends behind window.h: X11's (window.cpp
// here, through SDL and Xlib) and Wayland's (platform/wayland). Which one
// serves is settled as the window opens (windowchoice.cpp); each makes
// window.h's calls mean what window.h says.
#pragma once

#include <memory>

#include "platform/canvas.h"
#include "platform/pointersample.h"
#include "platform/window.h"

namespace zembrola {

class desktopwindow {
 public:
  virtual ~desktopwindow() = default;
  virtual std::unique_ptr<canvas> makepicture() = 0;
  virtual void hidecursor() = 0;
  virtual pointersample pointer() = 0;
  virtual void present(canvas& picture) = 0;
  virtual bool closerequested() = 0;
};

// No compositor answers where WAYLAND_DISPLAY points (or it is not set).
class nocompositor : public windowerror {
 public:
  using windowerror::windowerror;
};

// Each opens its window as window.h's constructor says, throwing windowerror.
std::unique_ptr<desktopwindow> openx11window(const char* title, iconsource icon);
// Throws nocompositor where there is no compositor to ask.
std::unique_ptr<desktopwindow> openwaylandwindow(const char* title);

}  // namespace zembrola
