/*
 * Checks that seededrandom::uniform stays in the half-open range between its bounds whichever
 * comes first, and that one seed always gives one sequence.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zembrola {
namespace {

TEST(SeededRandom, StaysInTheHalfOpenRangeEitherWayRound) {
  struct rangecase {
    double a, b;
  };
  const rangecase cases[] = {
      {0.0, 320.0}, {320.0, 0.0}, {2.25, 4.0}, {4.0, 2.25}, {-3.0, -1.0}, {-1.0, -3.0},
      {1.0, std::nextafter(1.0, 2.0)},
      // Spacing 2 at 1e16: most products round up to the excluded end.
      {1e16, 1e16 + 2.0}, {1e16 + 2.0, 1e16},
  };
  for (const rangecase& k : cases) {
    SCOPED_TRACE(::testing::Message() << "uniform(" << k.a << ", " << k.b << ")");
    const double lo = std::fmin(k.a, k.b);
    const double hi = std::fmax(k.a, k.b);
    seededrandom random(7u);
    bool below = false, above = false;
    const double middle = lo + (hi - lo) / 2.0;
    for (int i = 0; i < 20000; ++i) {
      const double v = random.uniform(k.a, k.b);
      ASSERT_GE(v, lo);
      ASSERT_LT(v, hi);
      below = below || v <= middle;
      above = above || v > middle;
    }
    EXPECT_TRUE(below);
    // Only ranges wider than 2 must reach the upper half; at 1e16 the only value below the
    // excluded end is 1e16 itself, and the nextafter range holds just 1.0.
    if (hi - lo > 2.0) {
      EXPECT_TRUE(above);
    }
  }
}

TEST(SeededRandom, SameSeedSameSequence) {
  seededrandom a(12345u), b(12345u), c(12346u);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const double x = a.uniform(0.0, 320.0);
    EXPECT_EQ(x, b.uniform(0.0, 320.0));
    differs = differs || x != c.uniform(0.0, 320.0);
  }
  // A neighbouring seed must differ in at least one of 1000 draws.
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace zembrola
