// The colours of the picture, defined once for the frame and for the icon,
// which shows the liquid as a frame does.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/canvas.h"

namespace zembrola {

// What the overlay fades every frame toward: dark red.
inline constexpr rgb fadecolour{12, 0, 0};
// The pointer marker.
inline constexpr rgb markercolour{255, 255, 255};

// A cell with `count` particles, brighter with more of them. Brightness
// saturates from 9 particles on; capping the count first keeps 25 * count
// from overflowing.
constexpr rgb densitycolour(std::int32_t count) {
  const auto v = static_cast<std::uint8_t>(std::min(220, 25 * std::min<std::int32_t>(count, 9)));
  return {v, v, static_cast<std::uint8_t>(v + 20)};
}

}  // namespace zembrola
