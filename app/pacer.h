// Frame pacing at 60 per second on a 32-bit wrapping millisecond clock.
//
// Due times advance by 16, 17 and 17 ms in turn (1000 = 16 * 60 + 40, the 40
// carried in sixtieths). A frame that is late is shown at once and the
// schedule restarts from that moment: lost time is never made up.
#pragma once

#include <cstdint>

namespace zembrola {

class pacer {
 public:
  explicit pacer(std::uint32_t opened) : due_(opened) {}

  // Advances to the next due time and returns how many milliseconds to sleep
  // before showing the frame, given the clock reading now; 0 when late.
  std::uint32_t nextsleep(std::uint32_t now) {
    due_ += period;
    carry_ += remainder;
    if (carry_ >= rate) {
      carry_ -= rate;
      due_ += 1;
    }
    const std::int32_t d = static_cast<std::int32_t>(due_ - now);
    if (d > 0) return static_cast<std::uint32_t>(d);
    due_ = now;
    return 0;
  }

 private:
  static constexpr std::uint32_t rate = 60;
  static constexpr std::uint32_t period = 1000 / rate;
  static constexpr std::uint32_t remainder = 1000 - period * rate;

  std::uint32_t due_;
  std::uint32_t carry_ = 0;
};

}  // namespace zembrola
