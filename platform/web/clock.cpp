#include "platform/clock.h"

#include <emscripten.h>

namespace zembrola {

std::uint32_t millisecondclock() {
  // performance.now(): milliseconds since the page started, as a double; the
  // 32-bit count wraps as the desktop's does.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(emscripten_get_now()));
}

// There is no sleepms() here: a page that blocks stops responding, so the
// web entry waits for the browser's animation frames instead, and a call
// meant for the desktop fails to link rather than freezing the page.

}  // namespace zembrola
