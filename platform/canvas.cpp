#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zembrola {

namespace {
std::uint8_t clampcomponent(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }
}  // namespace

canvas::canvas() : pixels_(static_cast<std::size_t>(width) * height * 4, 0) {
  for (std::size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
}

void canvas::setcolour(int r, int g, int b) {
  colour_[0] = clampcomponent(r);
  colour_[1] = clampcomponent(g);
  colour_[2] = clampcomponent(b);
}

void canvas::setalpha(float a) {
  if (!(a > 0.0f)) {
    alpha256_ = 0;
  } else if (a >= 1.0f) {
    alpha256_ = 256;
  } else {
    alpha256_ = static_cast<int>(std::lround(static_cast<double>(a) * 256.0));
  }
}

void canvas::blendspan(std::uint8_t* p, int count) const {
  const int bytes = count * 4;
  if (alpha256_ == 256) {
    for (int i = 0; i < bytes; i += 4) std::memcpy(p + i, colour_, 4);
    return;
  }
  // The fourth component is 255 in both colour and picture and stays so.
  const unsigned a = static_cast<unsigned>(alpha256_);
  const unsigned na = 256u - a;
  for (int i = 0; i < bytes; ++i) {
    const unsigned s = colour_[i & 3];
    const unsigned mixed = a * s + na * p[i];
    // Rounding toward the drawn colour lets repeated blending reach it from
    // either side instead of stalling one step short.
    p[i] = static_cast<std::uint8_t>(s > p[i] ? (mixed + 255u) >> 8 : mixed >> 8);
  }
}

void canvas::fillrect(int left, int top, int w, int h) {
  // Widen before adding, so that no edge overflows.
  const long long x0 = std::max<long long>(left, 0);
  const long long y0 = std::max<long long>(top, 0);
  const long long x1 = std::min<long long>(static_cast<long long>(left) + w, width);
  const long long y1 = std::min<long long>(static_cast<long long>(top) + h, height);
  if (x0 >= x1 || y0 >= y1) return;
  for (long long y = y0; y < y1; ++y) {
    blendspan(&pixels_[static_cast<std::size_t>((y * width + x0) * 4)], static_cast<int>(x1 - x0));
  }
}

void canvas::plot(int x, int y) {
  if (x < 0 || x >= width || y < 0 || y >= height) return;
  blendspan(&pixels_[static_cast<std::size_t>((y * width + x) * 4)], 1);
}

rgb canvas::at(int x, int y) const {
  if (x < 0 || x >= width || y < 0 || y >= height) return {};
  const std::uint8_t* p = &pixels_[static_cast<std::size_t>((y * width + x) * 4)];
  return {p[0], p[1], p[2]};
}

}  // namespace zembrola
