#include "sim/body.h"

#include "sim/bodystore.h"
#include "sim/collision.h"
#include "sim/pull.h"

#include <gtest/gtest.h>

#include "tests/support/testsupport.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace zembrola {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

using testsupport::samebits;

// Bit-for-bit equality of every field the physics can reach, so that a NaN
// or a -0 that crept in is caught too.
testing::AssertionResult identical(const body& a, const body& b) {
  const double fa[] = {a.mass, a.imass, a.radius, a.vel.x, a.vel.y, a.pos.x, a.pos.y};
  const double fb[] = {b.mass, b.imass, b.radius, b.vel.x, b.vel.y, b.pos.x, b.pos.y};
  const char* names[] = {"mass", "imass", "radius", "vel.x", "vel.y", "pos.x", "pos.y"};
  for (int i = 0; i < 7; ++i) {
    if (!samebits(fa[i], fb[i])) {
      return testing::AssertionFailure() << names[i] << ": " << fa[i] << " vs " << fb[i];
    }
  }
  if (a.indexlink.prev != b.indexlink.prev || a.indexlink.next != b.indexlink.next) {
    return testing::AssertionFailure() << "indexlink";
  }
  return testing::AssertionSuccess();
}

// A particle made as start-up makes them, taken out of its store.
body make(double mass, double radius, double x, double y, double vx = 0.0, double vy = 0.0) {
  bodystore bodies;
  body::Create(bodies, mass, radius, x, y).vel.set(vx, vy);
  return bodies[0];
}

TEST(BodyCreate, SetsEveryFieldAndAppendsToBodies) {
  bodystore bodies;
  body::Create(bodies, 4.0, 2.5, 1.0, 2.0);
  const body& b = body::Create(bodies, 10.0, 3.0, 50.0, 60.0);
  const bodyrest& rest = bodies.rest(1);
  const bodyextras& extras = bodies.extras(1);

  ASSERT_EQ(bodies.size(), 2);
  EXPECT_EQ(&b, &bodies.back());
  EXPECT_EQ(extras.link, 1);
  EXPECT_EQ(bodies.extras(0).link, 0);
  EXPECT_EQ(bodies[0].pos.x, 1.0);  // the earlier particle keeps its place

  EXPECT_EQ(b.mass, 10.0);
  EXPECT_EQ(b.imass, 1.0 / 10.0);
  EXPECT_EQ(b.radius, 3.0);
  EXPECT_EQ(extras.diameter, 6.0);
  EXPECT_EQ(extras.r2, 9.0);
  EXPECT_EQ(b.pos.x, 50.0);
  EXPECT_EQ(b.pos.y, 60.0);
  EXPECT_TRUE(samebits(b.vel.x, 0.0));
  EXPECT_TRUE(samebits(b.vel.y, 0.0));
  EXPECT_FALSE(rest.lpos.has_value());
  EXPECT_EQ(extras.sleep, 0);
  EXPECT_EQ(rest.indexcell, nocell);
  EXPECT_EQ(b.indexlink.prev, nobody);
  EXPECT_EQ(b.indexlink.next, nobody);
}

TEST(BodyCreate, PlainConstructionIsAllZeroAndUnlisted) {
  const body b;
  const bodyrest rest;
  const bodyextras extras;
  EXPECT_TRUE(samebits(b.mass, 0.0) && samebits(b.imass, 0.0) && samebits(b.radius, 0.0));
  EXPECT_TRUE(samebits(extras.diameter, 0.0) && samebits(extras.r2, 0.0) && extras.sleep == 0);
  EXPECT_TRUE(samebits(b.vel.x, 0.0) && samebits(b.vel.y, 0.0));
  EXPECT_TRUE(samebits(b.pos.x, 0.0) && samebits(b.pos.y, 0.0));
  EXPECT_EQ(extras.link, nobody);
  EXPECT_EQ(rest.indexcell, nocell);
  EXPECT_EQ(b.indexlink.prev, nobody);
  EXPECT_EQ(b.indexlink.next, nobody);
  EXPECT_FALSE(rest.lpos.has_value());
}

TEST(BodySetters, MassAndRadiusDeriveTheirFields) {
  struct Case {
    double value;
    double imass;
    double diameter;
    double r2;
    double wallfactor;  // 0.9f / max(1, mass / 3), fixed when the mass is set
  };
  constexpr double restitution = wallrestitution;
  const Case cases[] = {
      {10.0, 1.0 / 10.0, 10.0 + 10.0, 10.0 * 10.0, restitution / (10.0 / 3.0)},
      {3.0, 1.0 / 3.0, 3.0 + 3.0, 3.0 * 3.0, restitution},
      {2.25, 1.0 / 2.25, 2.25 + 2.25, 2.25 * 2.25, restitution},
      {28.0, 1.0 / 28.0, 28.0 + 28.0, 28.0 * 28.0, restitution / (28.0 / 3.0)},
      {0.0, inf, 0.0, 0.0, restitution},  // a zero mass weighs infinitely in a collision
  };
  for (const Case& c : cases) {
    bodystore bodies;
    const bodyid id = bodies.append();
    bodies.setmass(id, c.value);
    bodies.setradius(id, c.value);
    const body& b = bodies[0];
    EXPECT_EQ(b.mass, c.value);
    EXPECT_EQ(b.imass, c.imass) << c.value;
    EXPECT_EQ(b.radius, c.value);
    EXPECT_EQ(bodies.extras(0).diameter, c.diameter);
    EXPECT_EQ(bodies.extras(0).r2, c.r2);
    EXPECT_TRUE(samebits(bodies.rest(0).wallfactor, c.wallfactor)) << c.value;
  }
  // A particle that never had its mass set bounces as one of mass 0 does.
  EXPECT_TRUE(samebits(bodyrest{}.wallfactor, restitution));
}

TEST(BodyOverlaps, TouchingIsNotOverlappingAndNanIs) {
  struct Case {
    double ra, ax, ay, rb, bx, by;
    bool overlap;
  };
  const Case cases[] = {
      {1.0, 0.0, 0.0, 2.0, 3.0, 0.0, false},  // exactly touching
      {1.0, 0.0, 0.0, 2.0, 2.999, 0.0, true},
      {1.0, 0.0, 0.0, 2.0, 0.0, -3.0, false},
      {2.0, 10.0, 10.0, 3.0, 13.0, 14.0, false},  // touching along a diagonal
      {2.0, 10.0, 10.0, 3.0, 13.0, 13.99, true},
      {1.0, 0.0, 0.0, 2.0, 3.5, 0.0, false},
      {1.0, 5.0, 5.0, 2.0, 5.0, 5.0, true},  // same centre
      {1.0, nan, 0.0, 2.0, 3.0, 0.0, true},  // a NaN distance counts as overlapping
      {1.0, 0.0, 0.0, 2.0, 100.0, nan, true},
      {1.0, inf, 0.0, 2.0, 0.0, 0.0, false},
      // Radius sums whose square would mislead: negative, tiny, huge.
      {-5.0, 0.0, 0.0, 1.0, 1.0, 0.0, false},
      {1e-200, 0.0, 0.0, 1e-200, 1e-150, 0.0, false},
      {1e-200, 0.0, 0.0, 1e-200, 1e-201, 0.0, true},
      {1e200, 0.0, 0.0, 1e200, 1e150, 0.0, true},
      {1e200, 0.0, 0.0, 1.0, inf, 0.0, false},
  };
  for (const Case& c : cases) {
    const body a = make(1.0, c.ra, c.ax, c.ay);
    const body b = make(1.0, c.rb, c.bx, c.by);
    EXPECT_EQ(a.overlaps(b), c.overlap) << c.ax << "," << c.ay << " " << c.bx << "," << c.by;
    EXPECT_EQ(b.overlaps(a), c.overlap) << "reversed " << c.bx << "," << c.by;
  }
}

// The overlap test skips the square root when the squared distance decides
// clearly; it must agree with comparing the rounded distance everywhere,
// above all at the last bits around touching.
TEST(BodyOverlaps, AgreesWithTheRoundedDistanceNearTouching) {
  std::mt19937_64 engine(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int disagreements = 0;
  for (int i = 0; i < 200000; ++i) {
    const double ra = 2.25 + 1.75 * unit(engine);
    const double rb = i % 7 == 0 ? 1e-120 : 2.25 + 1.75 * unit(engine);
    const double angle = 6.283185307179586 * unit(engine);
    const double reach = ra + rb;
    // Distances within a few ulps of the sum, and a wider spread.
    const double d = i % 2 ? std::nextafter(reach, (i & 2) ? 0.0 : 1e9) : reach * (0.99 + 0.02 * unit(engine));
    const body a = make(1.0, ra, 100.0 * unit(engine), 100.0 * unit(engine));
    const body b = make(1.0, rb, a.pos.x + d * std::cos(angle), a.pos.y + d * std::sin(angle));
    const bool expected = !(a.pos.dist(b.pos) >= ra + rb);
    if (a.overlaps(b) != expected) ++disagreements;
  }
  EXPECT_EQ(disagreements, 0);
}

// The walk tests and responds in one step, on the particle it holds apart,
// reusing the test's distance and radius sum; it must end exactly where the
// test and then the response end, near touching (where the root decides),
// with tiny radii, coinciding centres and NaN positions.
TEST(BodyCollision, CollideEqualsTheTestThenTheResponse) {
  std::mt19937_64 engine(11);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int mismatches = 0;
  for (int i = 0; i < 50000; ++i) {
    const double ra = i % 11 == 0 ? 1e-120 : 2.25 + 1.75 * unit(engine);
    const double rb = 2.25 + 1.75 * unit(engine);
    const double angle = 6.283185307179586 * unit(engine);
    const double reach = ra + rb;
    const double d = i % 2 ? std::nextafter(reach, (i & 2) ? 0.0 : 1e9) : reach * (0.5 + unit(engine));
    const double ax = i % 13 == 0 ? nan : 100.0 * unit(engine);
    const body a0 = make(2.0 + 26.0 * unit(engine), ra, ax, 100.0 * unit(engine), unit(engine) - 0.5, 0.25);
    const double bx = i % 17 == 0 ? a0.pos.x : a0.pos.x + d * std::cos(angle);
    const double by = i % 17 == 0 ? a0.pos.y : a0.pos.y + d * std::sin(angle);
    const body b0 = make(2.0 + 26.0 * unit(engine), rb, bx, by, -0.5, unit(engine) - 0.5);

    body ta = a0, tb = b0;
    const bool tested = ta.overlaps(tb);
    if (tested) ta.handlecollision(tb);
    body ca = a0, cb = b0;
    mover held(ca);
    const bool collided = collide(held, cb);
    held.storeto(ca);
    if (tested != collided || !identical(ta, ca) || !identical(tb, cb)) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0);
}

// The head-on layout: a at (0, 0) and b at (1.5, 0), both of radius 1, so
// l = 1.5 and sep = (-1.5, 0) * (0.5 / 1.5), n = (-1, 0). The pair is pushed
// apart in inverse-mass shares; only an approaching pair (dv <= 0) also
// exchanges momentum. Each case is the arithmetic of the response written
// out, and its rounded velocities as a check on that arithmetic.
TEST(BodyCollision, HeadOnCasesAreExact) {
  struct Case {
    const char* what;
    double ma, mb, avx, avy, bvx, bvy;
    bool approaching;
    double roundax, roundbx;  // a.vel.x and b.vel.x afterwards, to 1e-8
  };
  const Case cases[] = {
      {"equal masses, a runs into b", 1.0, 1.0, 1.0, 0.0, 0.0, 0.0, true, 0.945, 0.055},
      {"two to one, closing", 2.0, 1.0, 1.0, 0.0, -0.5, 0.0, true, 0.945, -0.39},
      {"one to six: M is no power of two", 1.0, 6.0, 1.0, 0.0, -0.5, 0.0, true, 0.858571423,
       -0.476428571},
      {"28 to 3", 28.0, 3.0, 0.25, 0.0, -2.0, 0.0, true, 0.226048386, -1.776451605},
      {"at rest: the lighter moves two thirds of the depth", 2.0, 1.0, 0.0, 0.0, 0.0, 0.0, true,
       0.0, 0.0},
      // dv = 0 counts as approaching: the zero impulse shows in the sign of
      // a zero component (-0 + 0 is +0).
      {"no approach speed", 1.0, 1.0, -0.0, 1.0, 0.0, 1.0, true, 0.0, 0.0},
      {"a moving away", 1.0, 1.0, -1.0, 0.0, 0.0, 0.0, false, -1.0, 0.0},
      {"both moving apart", 1.0, 1.0, -0.5, 0.25, 0.5, -0.1, false, -0.5, 0.5},
      {"barely separating: dv just above 0", 1.0, 1.0, 0.0, 7.0, 1e-9, -3.0, false, 0.0, 1e-9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    body a = make(c.ma, 1.0, 0.0, 0.0, c.avx, c.avy);
    body b = make(c.mb, 1.0, 1.5, 0.0, c.bvx, c.bvy);
    a.handlecollision(b);

    const double l = 1.5;
    const double sepx = (0.0 - 1.5) * ((1.0 + 1.0 - l) / l);
    const double sepy = 0.0 * ((1.0 + 1.0 - l) / l);
    const double m = 1.0 / c.ma + 1.0 / c.mb;
    EXPECT_TRUE(samebits(a.pos.x, 0.0 + sepx * ((1.0 / c.ma) / m)));
    EXPECT_TRUE(samebits(b.pos.x, 1.5 - sepx * ((1.0 / c.mb) / m)));
    EXPECT_TRUE(samebits(a.pos.y, 0.0 + sepy * ((1.0 / c.ma) / m)));
    EXPECT_TRUE(samebits(b.pos.y, 0.0 - sepy * ((1.0 / c.mb) / m)));
    EXPECT_NEAR(0.0 - a.pos.x, 0.5 * (1.0 / c.ma) / m, 1e-15);  // share of the depth 0.5
    EXPECT_NEAR(b.pos.x - 1.5, 0.5 * (1.0 / c.mb) / m, 1e-15);

    const double dv = (c.avx - c.bvx) * -1.0 + (c.avy - c.bvy) * 0.0;
    const double j = dv * impulsefactor / m * impulsescale;
    const double ex = c.approaching ? c.avx + sepx * j * (1.0 / c.ma) : c.avx;
    const double ey = c.approaching ? c.avy + sepy * j * (1.0 / c.ma) : c.avy;
    const double fx = c.approaching ? c.bvx - sepx * j * (1.0 / c.mb) : c.bvx;
    const double fy = c.approaching ? c.bvy - sepy * j * (1.0 / c.mb) : c.bvy;
    EXPECT_TRUE(samebits(a.vel.x, ex)) << a.vel.x << " vs " << ex;
    EXPECT_TRUE(samebits(a.vel.y, ey)) << a.vel.y << " vs " << ey;
    EXPECT_TRUE(samebits(b.vel.x, fx)) << b.vel.x << " vs " << fx;
    EXPECT_TRUE(samebits(b.vel.y, fy)) << b.vel.y << " vs " << fy;
    EXPECT_NEAR(a.vel.x, c.roundax, 1e-8);
    EXPECT_NEAR(b.vel.x, c.roundbx, 1e-8);
  }
}

TEST(BodyCollision, ApproachingPairConservesMomentumAndEndsTouching) {
  struct Case {
    double ma, ra, ax, ay, avx, avy;
    double mb, rb, bx, by, bvx, bvy;
  };
  const Case cases[] = {
      {1.0, 1.0, 0.0, 0.0, 1.0, 0.0, 1.0, 1.0, 1.5, 0.0, 0.0, 0.0},
      {2.0, 2.5, 10.0, 10.0, 1.0, 0.5, 28.0, 4.0, 14.0, 13.0, -2.0, -1.0},
      {5.0, 3.0, 0.0, 0.0, 0.0, 1.0, 7.0, 2.25, -1.0, 4.0, 0.3, -0.2},
      {3.0, 1.5, 0.0, 0.0, 1.0, 0.0, 11.0, 1.5, -2.0, 0.0, 3.0, 0.0},  // caught up from behind
      {13.0, 3.5, 200.0, 300.0, -0.7, 2.0, 2.0, 2.25, 201.0, 305.0, 0.1, -4.0},
      {1.0, 1.0, 1e-150, 0.0, -1.0, 0.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0},  // tiny but usable distance
  };
  for (const Case& c : cases) {
    body a = make(c.ma, c.ra, c.ax, c.ay, c.avx, c.avy);
    body b = make(c.mb, c.rb, c.bx, c.by, c.bvx, c.bvy);
    ASSERT_TRUE(a.overlaps(b));
    const double px = c.ma * c.avx + c.mb * c.bvx;
    const double py = c.ma * c.avy + c.mb * c.bvy;

    a.handlecollision(b);

    const std::string at = "case at " + std::to_string(c.ax) + "," + std::to_string(c.ay);
    EXPECT_NEAR(c.ma * a.vel.x + c.mb * b.vel.x, px, 1e-12 * (1.0 + std::fabs(px))) << at;
    EXPECT_NEAR(c.ma * a.vel.y + c.mb * b.vel.y, py, 1e-12 * (1.0 + std::fabs(py))) << at;
    EXPECT_NEAR(a.pos.dist(b.pos), c.ra + c.rb, 1e-12) << at;
    // The impulse did act.
    EXPECT_FALSE(a.vel.x == c.avx && a.vel.y == c.avy) << at;
    EXPECT_FALSE(b.vel.x == c.bvx && b.vel.y == c.bvy) << at;
  }
}

// Without a usable push direction both particles stay exactly as they were,
// instead of turning into NaN.
TEST(BodyCollision, NoDirectionLeavesBothParticlesUntouched) {
  struct Case {
    const char* what;
    double ra, ax, ay, rb, bx, by;
  };
  const Case cases[] = {
      {"coinciding centres", 1.0, 5.0, 5.0, 2.0, 5.0, 5.0},
      {"coinciding at the origin", 1.0, 0.0, 0.0, 2.0, -0.0, 0.0},
      {"centres too close to measure", 1.0, 1e-200, 0.0, 2.0, 0.0, 0.0},
      {"touching", 1.0, 0.0, 0.0, 2.0, 3.0, 0.0},
      {"touching on a diagonal", 2.0, 10.0, 10.0, 3.0, 13.0, 14.0},
      {"NaN position of this", 1.0, nan, 5.0, 2.0, 5.0, 5.0},
      {"NaN position of the other", 1.0, 5.0, 5.0, 2.0, 6.0, nan},
      {"infinite position of the other", 1.0, 5.0, 5.0, 2.0, inf, 5.0},
  };
  for (const Case& c : cases) {
    const body a0 = make(3.0, c.ra, c.ax, c.ay, 1.0, -0.5);
    const body b0 = make(5.0, c.rb, c.bx, c.by, -2.0, 0.25);
    body a = a0;
    body b = b0;
    a.handlecollision(b);
    EXPECT_TRUE(identical(a, a0)) << c.what;
    EXPECT_TRUE(identical(b, b0)) << c.what;
  }
}

TEST(BodyGravity, ExampleIsExact) {
  body b = make(10.0, 3.0, 0.0, 0.0);
  vect2d point = vect2d::Create(0.0, 10.0);
  body::applygravity(b, point, 1.0, 30000.0f);

  const double d2 = (0.0 - 0.0) * (0.0 - 0.0) + (0.0 - 10.0) * (0.0 - 10.0);
  const double f = (10.0 * 30000.0) / (d2 * 4.0) * 1.0;
  const double l = std::sqrt(0.0 * 0.0 + (0.0 - 10.0) * (0.0 - 10.0));
  const double uy = (0.0 - 10.0) / l;
  const double g = 10.0 / (10.0 + 30000.0);

  EXPECT_EQ(point.y, 10.0 + uy * (f * g));
  EXPECT_EQ(b.vel.y, 0.0 - uy * (f * (1.0 - g)));
  EXPECT_EQ(point.x, 0.0);
  EXPECT_EQ(b.vel.x, 0.0);
  EXPECT_EQ(b.pos.x, 0.0);
  EXPECT_EQ(b.pos.y, 0.0);

  EXPECT_NEAR(point.y, 9.750083306, 1e-9);
  EXPECT_NEAR(b.vel.y, 749.750083306, 1e-9);
}

TEST(BodyGravity, ActsFromDistanceOneOnward) {
  struct Case {
    double py;
    bool acts;
  };
  const Case cases[] = {
      {0.9, false},
      {0.9999999, false},
      {1.0, true},
      {nan, false},
  };
  for (const Case& c : cases) {
    body b = make(10.0, 3.0, 0.0, 0.0, 0.5, -0.25);
    const body b0 = b;
    vect2d point = vect2d::Create(0.0, c.py);
    body::applygravity(b, point, 0.5, 30000.0f);
    if (!c.acts) {
      EXPECT_TRUE(identical(b, b0)) << c.py;
      EXPECT_TRUE(samebits(point.x, 0.0) && samebits(point.y, c.py)) << c.py;
      continue;
    }
    // d2 = 1 exactly, and u = (0, -1).
    const double f = (10.0 * 30000.0) / (1.0 * 4.0) * 0.5;
    const double g = 10.0 / (10.0 + 30000.0);
    EXPECT_EQ(point.y, 1.0 + -1.0 * (f * g));
    EXPECT_EQ(b.vel.y, -0.25 - -1.0 * (f * (1.0 - g)));
    EXPECT_EQ(b.vel.x, 0.5);
    EXPECT_EQ(point.x, 0.0);
  }
}

TEST(BodyGravity, NegativeWeightPushesTheParticleAndStillPullsThePoint) {
  body b = make(10.0, 3.0, 0.0, 0.0);
  vect2d point = vect2d::Create(0.0, 10.0);
  body::applygravity(b, point, 1.0, -30000.0f);

  const double f = (10.0 * -30000.0) / (100.0 * 4.0) * 1.0;
  const double g = 10.0 / (10.0 + -30000.0);
  EXPECT_EQ(point.y, 10.0 + -1.0 * (f * g));
  EXPECT_EQ(b.vel.y, 0.0 - -1.0 * (f * (1.0 - g)));

  EXPECT_LT(point.y, 10.0);   // toward the particle
  EXPECT_LT(b.vel.y, -750.0);  // away from the point, a little more than 750
}

}  // namespace
}  // namespace zembrola
