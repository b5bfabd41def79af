#include "math/toint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace zembrola {
namespace {

TEST(Toint, TruncatesAndMapsTheUnrepresentableToInt32Min) {
  struct Case {
    double v;
    std::int32_t expected;
  };
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr std::int32_t imin = INT32_MIN;
  constexpr std::int32_t imax = INT32_MAX;
  const Case cases[] = {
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
  for (const Case& c : cases) {
    EXPECT_EQ(toint(c.v), c.expected) << c.v;
  }
}

}  // namespace
}  // namespace zembrola
