#include "sim/lanes.h"

#include <gtest/gtest.h>

#include <cmath>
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

// Comparisons and selects lane by lane: each lane answers as the scalar
// comparison, NaN and signed zeros included, and a select takes each lane
// from its own side.
TEST(Lanes, ComparesAndPicksLaneByLane) {
  const std::vector<double> values = {0.0, -0.0, 1.0, -2.5, 320.0, 319.99999999999994, inf, -inf, nan};
  for (const double a : values) {
    for (const double b : values) {
      SCOPED_TRACE(::testing::Message() << a << " and " << b);
      const lanes p(a, b);
      const lanes q(b, a);
      const struct {
        const char* op;
        lanes::mask got;
        bool x, y;
      } cases[] = {
          {">=", p >= q, a >= b, b >= a},
          {">", p > q, a > b, b > a},
          {"!>=", !(p >= q), !(a >= b), !(b >= a)},
          {"> & !>=", (p > lanes::both(0.0)) & !(q >= lanes::both(0.0)), a > 0.0 && !(b >= 0.0), b > 0.0 && !(a >= 0.0)},
          {">= | <", (p >= lanes::both(1.0)) | (lanes::both(0.0) > q), a >= 1.0 || b < 0.0, b >= 1.0 || a < 0.0},
      };
      for (const auto& k : cases) {
        SCOPED_TRACE(k.op);
        EXPECT_EQ(k.got.x(), k.x);
        EXPECT_EQ(k.got.y(), k.y);
        const lanes picked = lanes::pick(k.got, lanes(7.0, 8.0), lanes(-7.0, -8.0));
        EXPECT_EQ(picked.x(), k.x ? 7.0 : -7.0);
        EXPECT_EQ(picked.y(), k.y ? 8.0 : -8.0);
      }
      const lanes n = -p;
      EXPECT_TRUE(same(n.x(), -a));
      EXPECT_TRUE(same(n.y(), -b));
      EXPECT_EQ(std::signbit(n.x()), !std::signbit(a));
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
