#include "render/draw.h"

#include "render/colours.h"
#include "sim/cellindex.h"

namespace zembrola {

// The density map covers the picture exactly, one square per cell.
static_assert(canvas::width == gridsize * cellpixels && canvas::height == gridsize * cellpixels);

void drawoverlay(canvas& c) {
  c.setalpha(0.5f);
  c.setcolour(fadecolour.r, fadecolour.g, fadecolour.b);
  c.fillrect(0, 0, canvas::width, canvas::height);
  c.setalpha(1.0f);
}

// Only the cells written since the last drawing can hold a count above 0;
// they come column by column, as a scan of every cell would meet them.
void drawdensity(canvas& c, densitymap& densitygrid) {
  densitygrid.takemarked([&c](std::int32_t column, std::int32_t row, std::int32_t& n) {
    if (n <= 0) return;
    const rgb colour = densitycolour(n);
    c.setcolour(colour.r, colour.g, colour.b);
    c.fillrect(cellpixels * column, cellpixels * row, cellpixels, cellpixels);
    n = 0;
  });
}

void drawmarker(canvas& c, const pointerstate& p, float pullstrength) {
  c.setcolour(markercolour.r, markercolour.g, markercolour.b);
  // The pointer may lie anywhere in the 32-bit range while a button is held;
  // a pixel that falls outside the int range is off the picture anyway.
  const auto plot = [&c](long long x, long long y) {
    if (x < 0 || x >= canvas::width || y < 0 || y >= canvas::height) return;
    c.plot(static_cast<int>(x), static_cast<int>(y));
  };
  const long long x = p.ptrx;
  const long long y = p.ptry;
  if (pullstrength > 0.0f) {
    plot(x - 2, y);
    plot(x + 2, y);
  } else {
    plot(x, y - 2);
    plot(x, y + 2);
  }
}

}  // namespace zembrola
