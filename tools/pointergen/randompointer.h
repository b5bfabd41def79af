// Random pointer input for long runs of the frame loop: a seeded stream of
// samples that presses, holds and lets go of the three buttons, moves inside
// the window and far outside it up to the 32-bit limits, turns the wheel
// (now and then to the ends of its range) and steps the clock, mostly by a
// frame, sometimes by much more, and across its wrap at 2^32.
//
// The generator is its own (splitmix64), so a seed gives the same samples on
// every build and a failure found by a long run can be replayed.
#pragma once

#include <cstdint>

#include "platform/pointersample.h"

namespace zembrola {

class randompointer {
 public:
  explicit randompointer(std::uint64_t seed);

  // The sample of the next frame.
  pointersample next();

 private:
  std::uint64_t draw();
  std::uint32_t below(std::uint32_t n);  // uniform in 0..n-1
  bool chance(std::uint32_t perthousand);
  std::int32_t anyint32();
  std::int32_t position();

  std::uint64_t state_;
  pointersample s_;
};

}  // namespace zembrola
