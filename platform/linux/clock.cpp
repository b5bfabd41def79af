/*
 * Provides the Linux millisecond clock from the monotonic clock, and a sleep by nanosleep.
 */
#include "platform/clock.h"

#include <cerrno>
#include <ctime>

namespace zembrola {

std::uint32_t millisecondclock() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  // Widened to 64 bits first, so seconds times 1000 cannot overflow; the cast below keeps the low
  // 32 bits.
  const auto ms = static_cast<std::uint64_t>(t.tv_sec) * 1000u +
                  static_cast<std::uint64_t>(t.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms);
}

void sleepms(std::uint32_t ms) {
  if (ms == 0) return;
  // For example, 1500 ms becomes 1 s and 500000000 ns.
  timespec left{static_cast<time_t>(ms / 1000u), static_cast<long>(ms % 1000u) * 1000000L};
  // A signal cuts the sleep short; sleep the rest.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace zembrola
