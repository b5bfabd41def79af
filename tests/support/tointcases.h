// The conversions every build's `toint` must answer: truncation, and
// INT32_MIN for NaN and whatever does not fit. Free of any test framework, so
// that the WebAssembly tree's check under node runs the same table.
#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "math/toint.h"

namespace zembrola::testsupport {

struct tointcase {
  double v;
  std::int32_t expected;
};

inline const std::vector<tointcase>& tointtable() {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr std::int32_t imin = INT32_MIN;
  constexpr std::int32_t imax = INT32_MAX;
  static const std::vector<tointcase> cases = {
      {2.9, 2},
      {-2.9, -2},
      {-0.4, 0},
      {0.0, 0},
      {-0.0, 0},
      {127.99999999999999, 127},
      {2147483647.0, imax},
      {2147483647.99, imax},
      {2147483648.0, imin},  // just past the top: not clamped to the maximum
      {-2147483647.99, -2147483647},
      {-2147483648.0, imin},
      {-2147483648.99, imin},  // truncates to the minimum itself
      {-2147483649.0, imin},
      {1e300, imin},
      {-1e300, imin},
      {inf, imin},
      {-inf, imin},
      {nan, imin},
      {-nan, imin},
  };
  return cases;
}

// The cases that `toint` gets wrong, described. Each input is read through a
// volatile, so that the conversion the target runs is the one tested, not
// one the compiler worked out beforehand.
inline std::vector<std::string> tointmismatches() {
  std::vector<std::string> wrong;
  for (const tointcase& c : tointtable()) {
    volatile double v = c.v;
    const std::int32_t got = toint(v);
    if (got != c.expected) {
      char text[80];
      std::snprintf(text, sizeof text, "%.17g: %d, expected %d", c.v, static_cast<int>(got),
                    static_cast<int>(c.expected));
      wrong.emplace_back(text);
    }
  }
  return wrong;
}

}  // namespace zembrola::testsupport
