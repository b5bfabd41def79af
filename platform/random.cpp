#include "platform/random.h"

#include <cmath>

namespace zembrola {

double seededrandom::uniform(double a, double b) {
  const double lo = a < b ? a : b;
  const double hi = a < b ? b : a;
  // 53 random bits make a unit draw in [0, 1).
  const double u = static_cast<double>(engine_() >> 11) * 0x1.0p-53;
  const double r = lo + (hi - lo) * u;
  // Rounding can carry lo + (hi - lo) * u up to hi itself; hi is excluded.
  if (r >= hi && lo < hi) return std::nextafter(hi, lo);
  return r;
}

}  // namespace zembrola
