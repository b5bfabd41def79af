#include "sim/lanes.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "math/vect2d.h"
#include "tests/support/testsupport.h"

namespace zembrola {
namespace {

using testsupport::samebits;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double tiny = std::numeric_limits<double>::denorm_min();
constexpr double huge = std::numeric_limits<double>::max();

// The same bits, or NaN both: which NaN an invalid operation gives is the
// platform's business, in a lane as in a plain double.
bool same(double a, double b) { return samebits(a, b) || (a != a && b != b); }

// Values where a lane could round, overflow, underflow or carry a sign
// differently from a plain double: each lane must give the plain bits.
const std::vector<double> awkward = {0.0,  -0.0,  1.0,  -2.5,  0.1,   1.0 / 3.0, 3.0e-310, -tiny,
                                     huge, -huge, inf,  -inf,  1e300, 1e-300,    319.99999999999994};

TEST(Lanes, EachLaneIsThePlainOperation) {
  for (const double a : awkward) {
    for (const double b : awkward) {
      SCOPED_TRACE(::testing::Message() << a << " and " << b);
      // The two lanes carry different pairs, so that a swap would show.
      const lanes p(a, b);
      const lanes q(b, a);
      const struct {
        const char* op;
        lanes got;
        double x, y;
      } cases[] = {
          {"+", p + q, a + b, b + a}, {"-", p - q, a - b, b - a},
          {"*", p * q, a * b, b * a}, {"/", p / q, a / b, b / a},
          {"* s", p * b, a * b, b * b}, {"/ s", p / b, a / b, b / b},
      };
      for (const auto& k : cases) {
        SCOPED_TRACE(k.op);
        EXPECT_TRUE(same(k.got.x(), k.x)) << k.got.x() << " for " << k.x;
        EXPECT_TRUE(same(k.got.y(), k.y)) << k.got.y() << " for " << k.y;
      }
      const vect2d v = vect2d::Create(a, b);
      const vect2d w = vect2d::Create(b, 0.75);
      EXPECT_TRUE(same(lanes(v).dot(lanes(w)), v.dot(w)));
      EXPECT_TRUE(same(lanes(v).length(), v.length()));
    }
  }
}

TEST(Lanes, LoadsStoresAndPicksWholeVectors) {
  vect2d v = vect2d::Create(-0.0, 7.25);
  const lanes l(v);
  EXPECT_TRUE(samebits(l.x(), -0.0));
  EXPECT_EQ(l.y(), 7.25);

  const lanes other(nan, -inf);
  lanes::pick(true, other, l).store(v);
  EXPECT_NE(v.x, v.x);
  EXPECT_EQ(v.y, -inf);
  lanes::pick(false, other, l).store(v);
  EXPECT_TRUE(samebits(v.x, -0.0));
  EXPECT_EQ(v.y, 7.25);

  const lanes both = lanes::both(tiny);
  EXPECT_EQ(both.x(), tiny);
  EXPECT_EQ(both.y(), tiny);
}

}  // namespace
}  // namespace zembrola
