// How large the Wayland window's buffer is for the scale the compositor
// asks for. With a whole output scale n, the buffer is 512 n device pixels
// told as buffer scale n, each canvas pixel an n x n block. With a fraction
// s (fractional-scale-v1, shown through the viewport at 512 logical
// pixels), the buffer has the window's 512 s device pixels, one for each of
// the screen's, and each canvas pixel takes the largest whole number that
// fits, floor(s), the picture in the middle, black around it: crisp at
// 125%, 150% and 175% as at 100%, never smoothed by the compositor.
#pragma once

#include <algorithm>

#include "platform/canvas.h"

namespace zembrola {

struct surfacescale {
  int side = canvas::width;  // the buffer's, device pixels
  int scale = 1;             // device pixels a canvas pixel takes, each way
  int bufferscale = 1;       // told to the surface
  bool viewport = false;     // shown through the viewport at 512 x 512 logical pixels
  // The picture's corner in the buffer, device pixels each way.
  constexpr int corner() const { return (side - canvas::width * scale) / 2; }
  bool operator==(const surfacescale&) const = default;
};

// preferred120: the compositor's preferred scale in 120ths, 0 where it
// tells none or no viewport can show it; outputscale: the largest whole
// scale of the outputs the window is on. Anything below 1x counts as 1x,
// anything beyond 16x as 16x.
constexpr surfacescale scalefor(int preferred120, int outputscale) {
  constexpr int most = 16;
  if (preferred120 > 0) {
    const int fraction = std::clamp(preferred120, 120, 120 * most);
    const int side = (canvas::width * fraction + 60) / 120;
    return {side, side / canvas::width, 1, true};
  }
  const int k = std::clamp(outputscale, 1, most);
  return {canvas::width * k, k, k, false};
}

}  // namespace zembrola
