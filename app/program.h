// The program as every platform runs it: start() once, then frame() at each
// frame's turn. The platform's driver chooses the turns: on the desktop a
// loop paced to 60 frames a second that ends at a close request (main.cpp),
// in a browser the display's refreshes (web.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/frame.h"
#include "platform/canvas.h"
#include "platform/window.h"
#include "sim/world.h"

namespace zembrola {

class program {
 public:
  // Seeds the random numbers from the clock, opens the window, then fills
  // the world while the window is already up and black, and hides the
  // cursor. nullptr when the window cannot be opened, once the user has
  // been told why (platform/report.h).
  static std::unique_ptr<program> start();

  // One frame: the pointer sampled, the world moved, the picture drawn;
  // then `beforeshow` (the desktop's pacing sleeps there), then the picture
  // shown. False when the window can no longer show it, once the user has
  // been told why.
  bool frame(const std::function<void()>& beforeshow);

  window& view() { return *view_; }
  // The clock reading when the window was open: the pacing's start.
  std::uint32_t opened() const { return opened_; }

 private:
  program(std::unique_ptr<window> view, std::uint32_t opened);

  std::unique_ptr<window> view_;
  std::uint32_t opened_;
  std::unique_ptr<world> world_;
  std::unique_ptr<loopstate> loop_ = std::make_unique<loopstate>();
  std::unique_ptr<canvas> picture_;  // the window's (makepicture), so gone before it
};

}  // namespace zembrola
