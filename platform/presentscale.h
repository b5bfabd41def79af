// How large the 512 x 512 picture is shown: each canvas pixel as a k x k
// block of device pixels, k a whole number so that the blocks stay crisp.
// The simulation and the canvas never see k; only presenting does.
#pragma once

#include <algorithm>

#include "platform/canvas.h"

namespace zembrola {

static_assert(canvas::width == canvas::height);

// dpi: the desktop's resolution, 96 on an unscaled desktop (192 at 2x; 144
// is 1.5x and stays 1). areawidth, areaheight: the device pixels the screen
// offers the drawing area. k is the desktop's scale rounded down, no larger
// than lets the whole drawing area fit, and at least 1 whatever comes in.
constexpr int presentscale(int dpi, int areawidth, int areaheight) {
  const int wanted = dpi / 96;
  const int fits = std::min(areawidth, areaheight) / canvas::width;
  return std::max(1, std::min(wanted, fits));
}

// A position in device pixels from the picture's corner, as a canvas pixel
// at scale k (k >= 1): rounded toward minus infinity, so a device pixel left
// of or above the picture is never taken for one inside it.
constexpr int tocanvas(int device, int k) {
  const int q = device / k;
  return (device % k != 0 && device < 0) ? q - 1 : q;
}

}  // namespace zembrola
