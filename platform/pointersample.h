// One polled sample of the platform's mouse input, taken once per frame.
#pragma once

#include <cstdint>

namespace zembrola {

struct pointersample {
  std::uint32_t now = 0;  // millisecond clock, wraps at 2^32
  std::int32_t x = 0;     // drawing-area pixels; outside the window only while a button is held
  std::int32_t y = 0;
  std::int32_t button1 = 0;  // left held: 1 or 0
  std::int32_t button2 = 0;  // right
  std::int32_t button3 = 0;  // middle
  std::int32_t wheel = 0;    // running sum of notches, +1 away from the user
};

}  // namespace zembrola
