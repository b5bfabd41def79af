#include "platform/clock.h"

#include <windows.h>

namespace zembrola {

// timeGetTime counts milliseconds since Windows started and wraps at 2^32;
// the window sets the timer resolution to 1 ms while it is open, for it and
// for Sleep.
std::uint32_t millisecondclock() { return timeGetTime(); }

void sleepms(std::uint32_t ms) {
  if (ms != 0) Sleep(ms);
}

}  // namespace zembrola
