// How many device pixels a canvas pixel takes on a Windows screen: the
// window's DPI over 96 rounded down, so that every canvas pixel is a whole
// square block and the picture stays crisp, at least 1, and lowered until
// the drawing area fits the room the work area leaves beside the frame.
#pragma once

namespace zembrola {

constexpr int integerscale(unsigned dpi, int side, int roomwidth, int roomheight) {
  int k = dpi < 96 ? 1 : static_cast<int>(dpi / 96);
  while (k > 1 && (side * k > roomwidth || side * k > roomheight)) --k;
  return k;
}

}  // namespace zembrola
