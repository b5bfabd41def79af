// The millisecond clock and the sleep that paces the frames.
#pragma once

#include <cstdint>

namespace zembrola {

// Milliseconds since system start, wrapping at 2^32.
std::uint32_t millisecondclock();

// Sleeps the given number of milliseconds, accurate to well under one.
void sleepms(std::uint32_t ms);

}  // namespace zembrola
