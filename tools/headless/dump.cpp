#include "tools/headless/dump.h"

#include <cmath>
#include <limits>

namespace zembrola::headless {

namespace {
double printable(double v) { return std::isnan(v) ? std::numeric_limits<double>::quiet_NaN() : v; }
}  // namespace

void writedump(std::FILE* out, const world& w, const vect2d& anchor, const densitymap& counted) {
  std::fprintf(out, "anchor %a %a\n", printable(anchor.x), printable(anchor.y));
  std::fprintf(out, "pullstrength %a\n", printable(static_cast<double>(w.pullstrength)));
  for (const body& b : w.bodies) {
    std::fprintf(out, "body %a %a %a %a\n", printable(b.pos.x), printable(b.pos.y),
                 printable(b.vel.x), printable(b.vel.y));
  }
  for (std::int32_t c = 0; c < gridsize; ++c) {
    for (std::int32_t r = 0; r < gridsize; ++r) {
      const std::int32_t n = counted(c, r);
      if (n > 0) std::fprintf(out, "cell %d %d %d\n", c, r, n);
    }
  }
}

}  // namespace zembrola::headless
