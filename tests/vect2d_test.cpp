// Unit tests for vect2d and the axis-line functions.
//
// Results that the formulas fix to the last bit are compared bit for bit, so
// a sign of zero or a reordered sum shows up; only trigonometry gets a margin.
#include "math/vect2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "math/bits.h"

namespace zembrola {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Trigonometry in degrees goes through a rounded pi / 180, so a few ulps.
constexpr double kTrig = 1e-12;

std::uint64_t bits(double d) { return bitsof(d); }

// Bit equality, except that any NaN matches any NaN.
::testing::AssertionResult SameBits(double actual, double expected) {
  if (std::isnan(actual) && std::isnan(expected)) return ::testing::AssertionSuccess();
  if (bits(actual) == bits(expected)) return ::testing::AssertionSuccess();
  char text[128];
  std::snprintf(text, sizeof text, "%.17g (0x%016llx), expected %.17g (0x%016llx)", actual,
                static_cast<unsigned long long>(bits(actual)), expected,
                static_cast<unsigned long long>(bits(expected)));
  return ::testing::AssertionFailure() << text;
}

#define EXPECT_VEC(v, ex, ey)                 \
  do {                                        \
    const vect2d v_ = (v);                    \
    EXPECT_TRUE(SameBits(v_.x, (ex))) << "x"; \
    EXPECT_TRUE(SameBits(v_.y, (ey))) << "y"; \
  } while (0)

#define EXPECT_VEC_NEAR(v, ex, ey)         \
  do {                                     \
    const vect2d v_ = (v);                 \
    EXPECT_NEAR(v_.x, (ex), kTrig) << "x"; \
    EXPECT_NEAR(v_.y, (ey), kTrig) << "y"; \
  } while (0)

vect2d V(double x, double y) { return vect2d::Create(x, y); }

// --- construction and setting ---

TEST(Vect2dConstruction, NewAndCreate) {
  EXPECT_VEC(vect2d::New(), 0.0, 0.0);
  EXPECT_VEC(vect2d{}, 0.0, 0.0);
  const vect2d v = vect2d::Create(3, 4);
  EXPECT_VEC(v, 3.0, 4.0);
  EXPECT_EQ(v.length(), 5.0);
  EXPECT_EQ(v.lengthsq(), 25.0);
  EXPECT_VEC(vect2d::Create(-0.0, kInf), -0.0, kInf);
}

TEST(Vect2dConstruction, SettersChangeTheReceiverAndReturnZero) {
  vect2d v = V(1, 2);
  EXPECT_EQ(v.set(-0.0, 7), 0);
  EXPECT_VEC(v, -0.0, 7.0);
  const vect2d w = V(5, -6);
  EXPECT_EQ(v.setto(w), 0);
  EXPECT_VEC(v, 5.0, -6.0);
  EXPECT_VEC(w, 5.0, -6.0);
  v.set(-0.0, kNaN);
  EXPECT_EQ(v.setzero(), 0);
  EXPECT_VEC(v, 0.0, 0.0);  // positive zeros, not the old signs
}

// --- comparison ---

TEST(Vect2dCompare, IsZeroTreatsMinusZeroAndNaNAsZero) {
  struct Case {
    double x, y;
    int expected;
  } const cases[] = {
      {0.0, 0.0, 1},   {0.0, -0.0, 1},  {-0.0, -0.0, 1}, {kNaN, 0.0, 1},
      {kNaN, kNaN, 1}, {0.0, 1e-300, 0}, {5e-324, 0.0, 0}, {kInf, 0.0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(V(c.x, c.y).iszero(), c.expected) << c.x << "," << c.y;
  }
}

TEST(Vect2dCompare, EqualsExact) {
  struct Case {
    vect2d a, b;
    int expected;
  } const cases[] = {
      {V(1, 2), V(1, 2), 1},
      {V(0.0, -0.0), V(-0.0, 0.0), 1},
      {V(kNaN, 2), V(1, 2), 1},  // a NaN matches anything, on either side
      {V(1, 2), V(1, kNaN), 1},
      {V(1, 2), V(1, std::nextafter(2.0, 3.0)), 0},
      {V(1, 2), V(2, 1), 0},
      {V(1, 2), V(0, 2), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.equalsexact(c.b), c.expected) << c.a.ToString() << " vs " << c.b.ToString();
  }
}

TEST(Vect2dCompare, EqualsIsRelativeToTheReceiverAndStrict) {
  struct Case {
    vect2d a, b;
    double tolerance;
    int expected;
  } const cases[] = {
      {V(10, 10), V(10.5, 9.5), 0.1, 1},
      {V(10, 10), V(10.5, 9.5), 0.01, 0},
      {V(10, 10), V(10.5, 9.5), -0.1, 1},  // sign of the tolerance is ignored
      {V(0, 5), V(0, 5), 0.1, 0},          // zero component: equal to nothing
      {V(5, 0), V(5, 0), 0.1, 0},
      {V(10, 10), V(10, 10), 0, 0},
      // |8 - 9| is exactly |8 * 0.125|: strict, so no; from 9 the margin is 1.125.
      {V(8, 8), V(9, 8), 0.125, 0},
      {V(9, 8), V(8, 8), 0.125, 1},
      {V(8, 8), V(8, 9), 0.125, 0},
      {V(8, 8), V(8.5, 7.5), 0.125, 1},
      {V(8, 8), V(8.5, 20), 0.125, 0},  // x alone passing is not enough
      {V(8, 8), V(20, 8.5), 0.125, 0},
      // A NaN anywhere makes that component pass.
      {V(kNaN, 8), V(100, 8), 0.125, 1},
      {V(8, 8), V(8, kNaN), 0.125, 1},
      {V(8, 8), V(100, 100), kNaN, 1},
      {V(kNaN, 8), V(8, 100), 0.125, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.equals(c.b, c.tolerance), c.expected)
        << c.a.ToString() << " vs " << c.b.ToString() << " tol " << c.tolerance;
  }
}

TEST(Vect2dCompare, ComparevectsOrdersBySquaredLength) {
  struct Case {
    vect2d a, b;
    int expected;
  } const cases[] = {
      {V(3, 4), V(5, 0), 0},     {V(-3, -4), V(4, 3), 0}, {V(1, 0), V(0, 2), -1},
      {V(0, 3), V(2, 2), 1},     {V(kNaN, 0), V(1, 1), 0}, {V(1, 1), V(0, kNaN), 0},
      {V(kInf, 0), V(1e300, 0), 0},  // both squares overflow to infinity
      {V(0, 0), V(5e-324, 0), 0},    // and here both underflow to 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.comparevects(c.b), c.expected) << c.a.ToString() << " vs " << c.b.ToString();
    EXPECT_EQ(c.a.compare(c.b), c.expected);
  }
}

// --- string form ---

TEST(Vect2dToString, SeventeenSignificantDigitsWithPoint) {
  struct Case {
    double x, y;
    const char* text;
  } const cases[] = {
      {1.5, -2, "1.5000000000000000,-2.0000000000000000"},
      {0.1, 0, "0.10000000000000001,0.0000000000000000"},
      {1e17, 1e-5, "1.0000000000000000e+17,1.0000000000000001e-05"},
      {1e16, 0.0001, "10000000000000000.,0.00010000000000000000"},
      {-0.0, -1.7976931348623157e308, "-0.0000000000000000,-1.7976931348623157e+308"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(V(c.x, c.y).ToString(), std::string(c.text));
  }
}

// --- arithmetic ---

// Each value operation against its in-place twin, on operands where the
// receiver must be the left one. The twins also hand back what they are
// declared to: 0, or "no vector" for addx, addy, mult and div, never the
// receiver.
TEST(Vect2dArithmetic, ValueOperationsAndTheirTwins) {
  struct Case {
    const char* name;
    vect2d a, b;
    vect2d (*value)(const vect2d&, const vect2d&);
    bool (*twin)(vect2d&, const vect2d&);  // true: the stated result
    double ex, ey;
  } const cases[] = {
      {"add", V(0.1, 0.7), V(0.2, 0.3), [](const vect2d& a, const vect2d& b) { return a.add(b); },
       [](vect2d& a, const vect2d& b) { return a.applyadd(b) == 0; }, 0.1 + 0.2, 0.7 + 0.3},
      {"addx", V(0.1, 0.7), V(0.2, 0.3),
       [](const vect2d& a, const vect2d& b) { return a.addx(b); },
       [](vect2d& a, const vect2d& b) { return a.applyaddx(b) == nullptr; }, 0.1 + 0.2, 0.7},
      {"addy", V(0.1, 0.7), V(0.2, 0.3),
       [](const vect2d& a, const vect2d& b) { return a.addy(b); },
       [](vect2d& a, const vect2d& b) { return a.applyaddy(b) == nullptr; }, 0.1, 0.7 + 0.3},
      {"sub", V(5, 5), V(2, 1), [](const vect2d& a, const vect2d& b) { return a.sub(b); },
       [](vect2d& a, const vect2d& b) { return a.applysub(b) == 0; }, 3.0, 4.0},
      {"sub rounding", V(0.3, 0.0), V(0.1, 0.0),
       [](const vect2d& a, const vect2d& b) { return a.sub(b); },
       [](vect2d& a, const vect2d& b) { return a.applysub(b) == 0; }, 0.3 - 0.1, 0.0},
      {"mult", V(0.1, -3), V(0.3, 0), [](const vect2d& a, const vect2d& b) { return a.mult(b); },
       [](vect2d& a, const vect2d& b) { return a.applymult(b) == nullptr; }, 0.1 * 0.3, -0.0},
      {"div", V(1, 6), V(3, 2), [](const vect2d& a, const vect2d& b) { return a.div(b); },
       [](vect2d& a, const vect2d& b) { return a.applydiv(b) == nullptr; }, 1.0 / 3.0, 3.0},
      // A zero divisor spoils only its own component.
      {"div by zero x", V(-1, 6), V(0, 2),
       [](const vect2d& a, const vect2d& b) { return a.div(b); },
       [](vect2d& a, const vect2d& b) { return a.applydiv(b) == nullptr; }, -kInf, 3.0},
      {"div zero by zero", V(6, 0), V(2, 0),
       [](const vect2d& a, const vect2d& b) { return a.div(b); },
       [](vect2d& a, const vect2d& b) { return a.applydiv(b) == nullptr; }, 3.0, kNaN},
      {"negate", V(0, -2), {}, [](const vect2d& a, const vect2d&) { return a.negate(); },
       [](vect2d& a, const vect2d&) { return a.applynegate() == 0; }, -0.0, 2.0},
      {"negatex", V(0, -2), {}, [](const vect2d& a, const vect2d&) { return a.negatex(); },
       [](vect2d& a, const vect2d&) { return a.applynegatex() == 0; }, -0.0, -2.0},
      {"negatey", V(0, -2), {}, [](const vect2d& a, const vect2d&) { return a.negatey(); },
       [](vect2d& a, const vect2d&) { return a.applynegatey() == 0; }, 0.0, 2.0},
      {"scale", V(0.1, 0), {}, [](const vect2d& a, const vect2d&) { return a.scale(-0.3); },
       [](vect2d& a, const vect2d&) { return a.applyscale(-0.3) == 0; }, 0.1 * -0.3, -0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_VEC(c.value(c.a, c.b), c.ex, c.ey);
    vect2d r = c.a;
    EXPECT_TRUE(c.twin(r, c.b)) << "result";
    EXPECT_VEC(r, c.ex, c.ey);
  }
}

// The receiver may be its own argument.
TEST(Vect2dArithmetic, InPlaceWithItselfAsArgument) {
  vect2d v = V(3, -4);
  v.applyadd(v);
  EXPECT_VEC(v, 6.0, -8.0);
  v.applymult(v);
  EXPECT_VEC(v, 36.0, 64.0);
  v.applysub(v);
  EXPECT_VEC(v, 0.0, 0.0);
}

TEST(Vect2dProducts, DotCrossLengthsDistances) {
  const vect2d a = V(0.1, 0.2), b = V(0.3, 0.7);
  EXPECT_EQ(a.dot(b), 0.1 * 0.3 + 0.2 * 0.7);
  // Like components, y first: not the usual x * v.y - y * v.x.
  EXPECT_EQ(V(1, 2).cross(V(3, 4)), 2.0 * 4.0 - 1.0 * 3.0);
  EXPECT_EQ(a.cross(b), 0.2 * 0.7 - 0.1 * 0.3);
  EXPECT_EQ(V(3, 4).cross(V(-4, 3)), 4.0 * 3.0 - 3.0 * -4.0);  // perpendicular, still 24
  EXPECT_EQ(a.lengthsq(), 0.1 * 0.1 + 0.2 * 0.2);
  EXPECT_EQ(a.length(), std::sqrt(0.1 * 0.1 + 0.2 * 0.2));
  EXPECT_EQ(V(0, 0).dist(V(3, 4)), 5.0);
  EXPECT_EQ(V(0, 0).distsq(V(3, 4)), 25.0);
  EXPECT_EQ(a.distsq(b), (0.1 - 0.3) * (0.1 - 0.3) + (0.2 - 0.7) * (0.2 - 0.7));
  EXPECT_EQ(a.dist(b), std::sqrt((0.1 - 0.3) * (0.1 - 0.3) + (0.2 - 0.7) * (0.2 - 0.7)));
  // A plain square root of the sum of squares, no overflow guard.
  EXPECT_EQ(V(1e200, 1e200).length(), kInf);
  EXPECT_EQ(V(1e-200, 1e-200).length(), 0.0);
  EXPECT_EQ(V(1e200, 0).dist(V(-1e200, 0)), kInf);
}

// --- normalising ---

TEST(Vect2dNormalize, DividesByTheLengthTakenOnce) {
  struct Case {
    vect2d v;
    double ex, ey;        // normalize / applynormalize
    double safex, safey;  // normalizesafe / applynormalizesafe
  } const cases[] = {
      {V(3, 4), 3.0 / 5.0, 4.0 / 5.0, 3.0 / 5.0, 4.0 / 5.0},
      {V(0, 0), kNaN, kNaN, 0.0, 0.0},
      {V(-0.0, -0.0), kNaN, kNaN, 0.0, 0.0},
      {V(kNaN, 1), kNaN, kNaN, 0.0, 0.0},
      // The squares underflow: length 0, though the vector is not zero.
      {V(1e-200, -1e-200), kInf, -kInf, 0.0, 0.0},
      // An infinite length is divided by like any other.
      {V(1e200, -1e200), 0.0, -0.0, 0.0, -0.0},
      {V(kInf, 1), kNaN, 0.0, kNaN, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v.ToString());
    EXPECT_VEC(c.v.normalize(), c.ex, c.ey);
    EXPECT_VEC(c.v.normalizesafe(), c.safex, c.safey);
    vect2d r = c.v;
    EXPECT_EQ(r.applynormalize(), 0);
    EXPECT_VEC(r, c.ex, c.ey);
    r = c.v;
    EXPECT_EQ(r.applynormalizesafe(), 0);
    EXPECT_VEC(r, c.safex, c.safey);
  }
  const vect2d a = V(0.1, 0.7);
  const double l = std::sqrt(0.1 * 0.1 + 0.7 * 0.7);
  EXPECT_VEC(a.normalize(), 0.1 / l, 0.7 / l);
}

// --- interpolation ---

TEST(Vect2dLerp, SumsTheTwoScaledEnds) {
  struct Case {
    vect2d a, b;
    double t;
    double ex, ey;
  } const cases[] = {
      {V(0, 0), V(10, 20), 0.25, 10 * 0.25, 20 * 0.25},
      {V(0, 0), V(10, 20), 2, 10.0 * 2, 20.0 * 2},
      {V(0, 0), V(10, 20), -1, -10.0, -20.0},
      // Here x * (1 - t) + v.x * t and x + (v.x - x) * t part in the last bit.
      {V(0.1, 0.2), V(0.7, 1.1), 0.3, 0.1 * (1 - 0.3) + 0.7 * 0.3, 0.2 * (1 - 0.3) + 1.1 * 0.3},
      // Not even a fixed point when both ends agree.
      {V(0.1, 0.9), V(0.1, 0.9), 0.3, 0.1 * (1 - 0.3) + 0.1 * 0.3, 0.9 * (1 - 0.3) + 0.9 * 0.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_VEC(c.a.lerp(c.b, c.t), c.ex, c.ey);
  }
  // Guard the rows above: they must really tell the two orders apart.
  EXPECT_NE(0.1 * (1 - 0.3) + 0.7 * 0.3, 0.1 + (0.7 - 0.1) * 0.3);
  EXPECT_NE(0.2 * (1 - 0.3) + 1.1 * 0.3, 0.2 + (1.1 - 0.2) * 0.3);
  EXPECT_NE(0.1 * (1 - 0.3) + 0.1 * 0.3, 0.1);
}

// --- length limit ---

TEST(Vect2dClamp, ComparesSquaredLengths) {
  const double l72 = std::sqrt(0.7 * 0.7 + 0.2 * 0.2);
  struct Case {
    vect2d v;
    double len;
    double ex, ey;
  } const cases[] = {
      {V(3, 4), 10, 3.0, 4.0},
      {V(3, 4), 5, 3.0, 4.0},  // 25 is not above 25: a copy, not a rescale
      {V(3, 4), 3, 3.0 / 5.0 * 3, 4.0 / 5.0 * 3},
      {V(3, 4), -2, 3.0 / 5.0 * -2, 4.0 / 5.0 * -2},  // reversed
      {V(3, 4), -5, 3.0, 4.0},                      // |len| = length: kept
      {V(3, 4), 0, 0.0, 0.0},
      {V(3, 4), kNaN, 3.0, 4.0},
      {V(3, 4), kInf, 3.0, 4.0},
      {V(kNaN, 4), 1, kNaN, 4.0},  // NaN square: copied, y not spoiled
      {V(0, 0), 0, 0.0, 0.0},
      {V(-0.0, 0), -1, -0.0, 0.0},
      // Its own length squared rounds below its squared length, so it is
      // rescaled (and the rescale moves the last bits).
      {V(0.7, 0.2), l72, 0.7 / l72 * l72, 0.2 / l72 * l72},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v.ToString() + " to " + std::to_string(c.len));
    EXPECT_VEC(c.v.clamp(c.len), c.ex, c.ey);
    vect2d r = c.v;
    EXPECT_EQ(r.applyclamp(c.len), 0);
    EXPECT_VEC(r, c.ex, c.ey);
  }
  EXPECT_NE(0.2 / l72 * l72, 0.2);
}

// --- perpendiculars, projection, rotation ---

TEST(Vect2dGeometry, PerpAndRperp) {
  EXPECT_VEC(V(1, 2).perp(), -2.0, 1.0);
  EXPECT_VEC(V(1, 2).rperp(), 2.0, -1.0);
  EXPECT_VEC(V(0, 0).perp(), -0.0, 0.0);
  EXPECT_VEC(V(0, 0).rperp(), 0.0, -0.0);
}

TEST(Vect2dGeometry, Project) {
  EXPECT_VEC(V(2, 3).project(V(1, 0)), 2.0, 0.0);
  EXPECT_VEC(V(2, 3).project(V(2, 2)), 2.5, 2.5);
  EXPECT_VEC(V(2, 3).project(V(0, 0)), kNaN, kNaN);
  const double r = (0.1 * 0.3 + 0.2 * 0.7) / (0.3 * 0.3 + 0.7 * 0.7);
  EXPECT_VEC(V(0.1, 0.2).project(V(0.3, 0.7)), 0.3 * r, 0.7 * r);
}

TEST(Vect2dGeometry, RotateAndUnrotate) {
  EXPECT_VEC(V(1, 0).rotate(V(0, 1)), 0.0, 1.0);
  EXPECT_VEC(V(1, 0).rotate(V(0, 2)), 0.0, 2.0);
  EXPECT_VEC(V(0, 1).unrotate(V(0, 1)), 1.0, 0.0);
  const vect2d a = V(0.1, 0.2), b = V(0.3, 0.7);
  EXPECT_VEC(a.rotate(b), 0.1 * 0.3 - 0.2 * 0.7, 0.1 * 0.7 + 0.2 * 0.3);
  EXPECT_VEC(a.unrotate(b), 0.1 * 0.3 + 0.2 * 0.7, 0.2 * 0.3 - 0.1 * 0.7);
  // By a unit vector of angle a: rotate adds a to the angle, unrotate takes it off.
  const vect2d u = vect2d::forangle(30);
  EXPECT_NEAR(V(1, 1).rotate(u).toangle(), 75.0, kTrig);
  EXPECT_NEAR(V(1, 1).unrotate(u).toangle(), 15.0, kTrig);
}

TEST(Vect2dGeometry, LerpconstStepsAtMostTheSingleStep) {
  struct Case {
    vect2d a, b;
    float step;
    double ex, ey;
  } const cases[] = {
      {V(0, 0), V(10, 0), 3.0f, 3.0, 0.0},
      {V(0, 0), V(10, 0), 20.0f, 10.0, 0.0},
      {V(0, 0), V(10, 0), -3.0f, -3.0, 0.0},
      // The float 0.1 widened, not the double 0.1.
      {V(0, 0), V(10, 0), 0.1f, 1.0 * static_cast<double>(0.1f), 0.0},
      {V(1, 1), V(4, 5), 2.5f, 1 + 3.0 / 5.0 * 2.5, 1 + 4.0 / 5.0 * 2.5},
      // Within reach: the receiver plus the full difference.
      {V(0.1, 0.7), V(0.3, 0.2), 1.0f, 0.1 + (0.3 - 0.1), 0.7 + (0.2 - 0.7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    EXPECT_VEC(c.a.lerpconst(c.b, c.step), c.ex, c.ey);
  }
  EXPECT_NE(static_cast<double>(0.1f), 0.1);
}

// --- angles ---

TEST(Vect2dAngles, AngletoToangleForangle) {
  EXPECT_NEAR(V(0, 0).angleto(V(0, 5)), 90.0, kTrig);
  EXPECT_NEAR(V(1, 1).angleto(V(0, 1)), 180.0, kTrig);  // +0 difference: 180, not -180
  EXPECT_NEAR(V(0, 1).angleto(V(1, 1)), 0.0, kTrig);    // from the receiver to v
  EXPECT_NEAR(V(3, 1).angleto(V(2, 2)), 135.0, kTrig);
  EXPECT_NEAR(V(0, -1).toangle(), -90.0, kTrig);
  EXPECT_EQ(V(0, 0).toangle(), 0.0);
  EXPECT_NEAR(V(1, 1).toangle(), 45.0, kTrig);
  EXPECT_NEAR(V(-1, 0).toangle(), 180.0, kTrig);

  EXPECT_VEC(vect2d::forangle(0), 1.0, 0.0);
  const vect2d up = vect2d::forangle(90);
  EXPECT_VEC_NEAR(up, 0.0, 1.0);
  EXPECT_NE(up.x, 0.0);  // a rounded pi / 180: the cosine is tiny, not zero
  EXPECT_VEC_NEAR(vect2d::forangle(-30), std::sqrt(3.0) / 2, -0.5);
  EXPECT_NEAR(vect2d::forangle(123).length(), 1.0, kTrig);
  EXPECT_NEAR(vect2d::forangle(123).toangle(), 123.0, kTrig);
}

TEST(Vect2dAngles, SlopeIsPlusInfinityWithoutAnX) {
  struct Case {
    double x, y, expected;
  } const cases[] = {
      {2, 4, 2.0},       {-2, 4, -2.0},     {0.3, 0.1, 0.1 / 0.3}, {0, 5, kInf},
      {0, -5, kInf},     {0, 0, kInf},      {-0.0, 3, kInf},       {-0.0, -3, kInf},
      {kNaN, 1, kInf},   {0, kNaN, kInf},   {1, kNaN, kNaN},       {kInf, 1, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameBits(V(c.x, c.y).slope(), c.expected)) << c.x << "," << c.y;
  }
}

TEST(Vect2dAngles, PolarForm) {
  const vect2d p = V(0, 2).recttopolar();
  EXPECT_EQ(p.x, 2.0);
  EXPECT_NEAR(p.y, 90.0, kTrig);
  EXPECT_VEC_NEAR(V(2, 90).polartorect(), 0.0, 2.0);
  EXPECT_VEC_NEAR(V(2, -90).polartorect(), 0.0, -2.0);
  const vect2d q = V(3, -4).recttopolar();
  EXPECT_EQ(q.x, 5.0);
  EXPECT_VEC_NEAR(q.polartorect(), 3.0, -4.0);
  EXPECT_VEC(V(0, 0).recttopolar(), 0.0, 0.0);
}

// --- turning about a point ---

TEST(Vect2dPivot, TurnsOppositeToForangle) {
  EXPECT_VEC_NEAR(V(1, 0).pivotorigin(90), 0.0, -1.0);
  EXPECT_VEC_NEAR(V(2, 1).pivot(V(1, 1), 90), 1.0, 0.0);
  EXPECT_NEAR(V(1, 0).pivotorigin(30).toangle(), -30.0, kTrig);
  // The same products as unrotate by the unit vector of that angle.
  for (const double a : {30.0, -135.0, 90.0, 400.0}) {
    for (const vect2d v : {V(0.1, 0.7), V(-3, 2), V(1, 0)}) {
      const vect2d u = v.unrotate(vect2d::forangle(a));
      EXPECT_VEC(v.pivotorigin(a), u.x, u.y);
    }
  }
}

TEST(Vect2dPivot, InPlaceTwinsUseTheOldComponents) {
  const double c = std::cos(30 * 0.017453292519943295);
  const double s = std::sin(30 * 0.017453292519943295);
  const vect2d v = V(0.1, 0.7), p = V(0.3, 0.2);
  const double dx = 0.1 - 0.3, dy = 0.7 - 0.2;
  const double ex = (dx * c + dy * s) + 0.3, ey = (-dx * s + dy * c) + 0.2;
  EXPECT_VEC(v.pivot(p, 30), ex, ey);
  vect2d r = v;
  EXPECT_EQ(r.applypivot(p, 30), nullptr);
  EXPECT_VEC(r, ex, ey);

  EXPECT_VEC(v.pivotorigin(30), 0.1 * c + 0.7 * s, -0.1 * s + 0.7 * c);
  r = v;
  EXPECT_EQ(r.applypivotorigin(30), nullptr);
  EXPECT_VEC(r, 0.1 * c + 0.7 * s, -0.1 * s + 0.7 * c);
}

// --- axis lines ---

TEST(Vect2dAxisLines, MeetTheMirroredLine) {
  const vect2d p = V(1, 2), d = V(1, 1);
  const std::optional<vect2d> h = intersecthorizontal(p, d, 5);
  ASSERT_TRUE(h.has_value());
  EXPECT_VEC(*h, -2.0, 5.0);
  const std::optional<vect2d> v = intersectvertical(p, d, 5);
  ASSERT_TRUE(v.has_value());
  EXPECT_VEC(*v, 5.0, -2.0);

  // Inputs where dividing last, d.x * (p.y - c) / d.y, would round differently.
  const vect2d q = V(0.1, 0.1), e = V(0.3, 0.7);
  const std::optional<vect2d> h2 = intersecthorizontal(q, e, 0.5);
  ASSERT_TRUE(h2.has_value());
  EXPECT_VEC(*h2, 0.1 + (0.3 / 0.7) * (0.1 - 0.5), 0.5);
  const std::optional<vect2d> v2 = intersectvertical(q, e, 0.5);
  ASSERT_TRUE(v2.has_value());
  EXPECT_VEC(*v2, 0.5, 0.1 + (0.7 / 0.3) * (0.1 - 0.5));
}

TEST(Vect2dAxisLines, NoPointForAParallelDirection) {
  const vect2d p = V(1, 2);
  for (const double zero : {0.0, -0.0, kNaN}) {
    EXPECT_FALSE(intersecthorizontal(p, V(1, zero), 5).has_value()) << zero;
    EXPECT_FALSE(intersectvertical(p, V(zero, 1), 5).has_value()) << zero;
  }
  // Only the component across the axis line matters.
  EXPECT_TRUE(intersecthorizontal(p, V(0, 1), 5).has_value());
  EXPECT_TRUE(intersectvertical(p, V(1, 0), 5).has_value());
}

}  // namespace
}  // namespace zembrola
