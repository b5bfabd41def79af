/*
 * Checks how applypointerforces turns a pointerstate into a moved anchor, changed velocities and a
 * changed pull strength, and how pointertarget maps a pointer to world coordinates. Expected
 * values are rebuilt through pulled and the lerp in the same order, because expectvec compares
 * doubles exactly. The cases show a press frame that only places the anchor, a held left or right
 * button that eases the anchor a quarter of the way to the target and then pulls each particle in
 * turn, gravity of 1.0 on the y velocity unless the right button is held, and a middle press that
 * flips the strength's sign after the frame's pull.
 */
#include "input/pointerforces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "sim/pull.h"
#include "tests/support/testsupport.h"

namespace zembrola {
namespace {

using testsupport::pointerat;

// A small world whose particles are easy to follow.
world twobodies() {
  world w;
  // The first particle sits at offset (6, 8) from (30, 25), exactly 10 away, which the hand-worked
  // test relies on.
  body::Create(w.bodies, 10.0, 3.0, 30.0 + 6.0, 25.0 + 8.0);
  body::Create(w.bodies, 4.0, 2.5, 30.0, 5.0);
  w.bodies[0].vel.set(0.5, -0.25);
  w.bodies[1].vel.set(-1.0, 2.0);
  return w;
}

// What the pull of one particle does (its arithmetic is the particle's own,
// worked out in the particle's tests): moves `point` and returns the new
// velocity. The forces must hand it the weight and the strength, and the
// anchor as the particles before left it.
vect2d pulled(body b, vect2d& point, float weight) {
  // b is a copy, so the caller's world is untouched; point moves in place, so feeding the same
  // point to successive calls follows the anchor as each particle leaves it.
  body::applygravity(b, point, pullfactor, weight);
  return b.vel;
}

void expectvec(const vect2d& actual, double x, double y) {
  EXPECT_EQ(actual.x, x);
  EXPECT_EQ(actual.y, y);
}

TEST(PointerTarget, CellCornerOfThePointer) {
  struct targetcase {
    std::int32_t px, py;
    double x, y;
  };
  // Each coordinate is divided by 4, truncating toward zero, then scaled by 2.5: 5 and 9 give
  // cells 1 and 2, so (2.5, 5.0); -7 gives cell -1, so -2.5, while -1 to -3 give cell 0.
  const targetcase cases[] = {
      {0, 0, 0.0, 0.0},
      {3, 3, 0.0, 0.0},
      {0, 3, 0.0, 0.0},
      {3, 0, 0.0, 0.0},
      {4, 7, 2.5, 2.5},
      {5, 9, 2.5, 5.0},
      {511, 511, 127 * 2.5, 127 * 2.5},
      {-1, -2, 0.0, 0.0},
      {-3, 0, 0.0, 0.0},
      {-4, -5, -2.5, -2.5},
      {-7, -8, -2.5, -5.0},
      {520, 600, 130 * 2.5, 150 * 2.5},
      {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(),
       536870911 * 2.5, -536870912 * 2.5},
  };
  for (const targetcase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pointer (" << c.px << "," << c.py << ")");
    expectvec(pointertarget(pointerat(c.px, c.py)), c.x, c.y);
  }
  // 511 / 4 = 127 and 127 * 2.5 = 317.5; past 511 the mapping just continues, 520 giving 130 * 2.5
  // = 325.
  EXPECT_EQ(pointertarget(pointerat(511, 0)).x, 317.5);
  EXPECT_EQ(pointertarget(pointerat(520, 0)).x, 325.0);
}

TEST(PointerForces, PressFrameOnlyMovesTheAnchor) {
  struct presscase {
    std::int32_t hit1, hit2, down1, down2, hit3;
  };
  const presscase cases[] = {
      {1, 0, 1, 0, 0},
      {0, 1, 0, 1, 0},
      {1, 1, 1, 1, 0},
      {1, 0, 1, 1, 0},  // left goes down while right is already held
      {0, 1, 1, 1, 0},
      {1, 0, 1, 0, 1},  // with a middle press in the same frame
  };
  for (const presscase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "hit " << c.hit1 << c.hit2 << c.hit3 << " down "
                                      << c.down1 << c.down2);
    world w = twobodies();
    vect2d anchor = vect2d::Create(300.0, 300.0);
    pointerstate p = pointerat(100, 41);
    p.ptrhit1 = c.hit1;
    p.ptrhit2 = c.hit2;
    p.ptrhit3 = c.hit3;
    p.ptrdown1 = c.down1;
    p.ptrdown2 = c.down2;
    p.ptrdown3 = c.hit3;
    applypointerforces(w, anchor, p);
    // The anchor jumps straight to the target: pointer (100, 41) is cell (25, 10), so (62.5, 25),
    // with no lerp from (300, 300).
    expectvec(anchor, 25 * 2.5, 10 * 2.5);
    // Neither pull nor gravity touches velocities on a press frame.
    expectvec(w.bodies[0].vel, 0.5, -0.25);
    expectvec(w.bodies[1].vel, -1.0, 2.0);
    EXPECT_EQ(w.pullstrength, c.hit3 ? -30000.0f : 30000.0f);
  }
}

// Left held, right held, both held: pull with gravity only for the left alone.
TEST(PointerForces, PullAndGravityByButtons) {
  struct holdcase {
    std::int32_t down1, down2;
    bool gravity;
  };
  const holdcase cases[] = {{1, 0, true}, {0, 1, false}, {1, 1, false}};
  for (const float weight : {30000.0f, -30000.0f}) {
    for (const holdcase& c : cases) {
      SCOPED_TRACE(::testing::Message() << "down " << c.down1 << c.down2 << " weight "
                                        << weight);
      world w = twobodies();
      w.pullstrength = weight;
      vect2d anchor = vect2d::Create(25.0, 25.0);
      // Pointer cell (20, 10): target (50, 25); the lerp gives (31.25, 25).
      pointerstate p = pointerat(80, 40);
      p.ptrdown1 = c.down1;
      p.ptrdown2 = c.down2;
      applypointerforces(w, anchor, p);

      // Each particle is pulled toward the anchor as the ones before it left it.
      vect2d expected = vect2d::Create(25.0 * 0.75 + 50.0 * 0.25, 25.0 * 0.75 + 25.0 * 0.25);
      world fresh = twobodies();
      // Gravity adds exactly 1.0 to the y velocity after the pull, and only with the left button
      // alone.
      const double extra = c.gravity ? 1.0 : 0.0;
      vect2d v0 = pulled(fresh.bodies[0], expected, weight);
      // expected has already been moved by the first particle's pull, the order the forces use.
      vect2d v1 = pulled(fresh.bodies[1], expected, weight);
      expectvec(w.bodies[0].vel, v0.x, v0.y + extra);
      expectvec(w.bodies[1].vel, v1.x, v1.y + extra);
      expectvec(anchor, expected.x, expected.y);
      // Positions are left for the update step.
      expectvec(w.bodies[0].pos, 36.0, 33.0);
      expectvec(w.bodies[1].pos, 30.0, 5.0);
      EXPECT_EQ(w.pullstrength, weight);
    }
  }
}

TEST(PointerForces, SecondParticleSeesTheAnchorMovedByTheFirst) {
  world w = twobodies();
  vect2d anchor = vect2d::Create(30.0, 25.0);
  // Pointer (50, 40) is cell (12, 10), target (30, 25), equal to the anchor, so the lerp leaves it
  // exactly in place.
  pointerstate p = pointerat(50, 40);  // target (30, 25): the lerp keeps the anchor
  p.ptrdown2 = 1;
  applypointerforces(w, anchor, p);

  // First particle: offset (6, 8), d2 = 100, u = (0.6, 0.8).
  const double f0 = (10.0 * 30000.0) / (100.0 * 4.0) * pullfactor;
  // The share g0 of the force moves the anchor toward the particle and 1 - g0 moves the particle
  // toward the anchor, both along the unit offset.
  const double g0 = 10.0 / (10.0 + 30000.0);
  const double ax = 30.0 + (6.0 / 10.0) * (f0 * g0);
  const double ay = 25.0 + (8.0 / 10.0) * (f0 * g0);
  expectvec(w.bodies[0].vel, 0.5 - (6.0 / 10.0) * (f0 * (1.0 - g0)),
            -0.25 - (8.0 / 10.0) * (f0 * (1.0 - g0)));

  // Second particle, from the moved anchor.
  const double dx = 30.0 - ax;
  const double dy = 5.0 - ay;
  const double d2 = dx * dx + dy * dy;
  const double l = std::sqrt(d2);
  // Same formula with the second particle's 4.0 and the distance squared from the moved anchor.
  const double f1 = (4.0 * 30000.0) / (d2 * 4.0) * pullfactor;
  const double g1 = 4.0 / (4.0 + 30000.0);
  expectvec(w.bodies[1].vel, -1.0 - (dx / l) * (f1 * (1.0 - g1)),
            2.0 - (dy / l) * (f1 * (1.0 - g1)));
  expectvec(anchor, ax + (dx / l) * (f1 * g1), ay + (dy / l) * (f1 * g1));
}

TEST(PointerForces, AnchorTrailsTheTargetByAQuarter) {
  world w;  // no particles: only the lerp moves the anchor
  vect2d anchor = vect2d::Create(10.0, 300.0);
  pointerstate p = pointerat(400, 40);  // target (250, 25)
  p.ptrdown1 = 1;
  double x = 10.0, y = 300.0;
  for (int frame = 0; frame < 4; ++frame) {
    applypointerforces(w, anchor, p);
    // Each frame the anchor keeps three quarters of itself and takes a quarter of the target, so
    // after four frames it is still short of (250, 25).
    x = x * 0.75 + 250.0 * 0.25;
    y = y * 0.75 + 25.0 * 0.25;
    expectvec(anchor, x, y);
  }
}

TEST(PointerForces, NearParticleIsNotPulledButStillFalls) {
  for (const bool right : {false, true}) {
    SCOPED_TRACE(right ? "right" : "left");
    world w;
    // d2 = 0.36 + 0.49 < 1 from the anchor (25, 25).
    body::Create(w.bodies, 10.0, 3.0, 25.6, 25.7);
    body::Create(w.bodies, 10.0, 3.0, 25.0, 26.0);  // exactly 1 away: pulled
    w.bodies[0].vel.set(0.5, 0.5);
    vect2d anchor = vect2d::Create(25.0, 25.0);
    pointerstate p = pointerat(40, 40);  // target (25, 25)
    (right ? p.ptrdown2 : p.ptrdown1) = 1;
    applypointerforces(w, anchor, p);
    // The near particle gets no pull, only gravity when the left button is held: 0.5 + 1.0.
    expectvec(w.bodies[0].vel, 0.5, right ? 0.5 : 1.5);

    vect2d expected = vect2d::Create(25.0, 25.0);
    world fresh;
    body::Create(fresh.bodies, 10.0, 3.0, 25.0, 26.0);
    const vect2d v1 = pulled(fresh.bodies[0], expected, 30000.0f);
    expectvec(w.bodies[1].vel, v1.x, v1.y + (right ? 0.0 : 1.0));
    expectvec(anchor, expected.x, expected.y);
    // The pulled particle drags the anchor off its target in y.
    EXPECT_NE(anchor.y, 25.0);
  }
}

TEST(PointerForces, NoButtonOrMiddleAloneGivesGravityOnly) {
  for (const std::int32_t middle : {0, 1}) {
    SCOPED_TRACE(middle ? "middle held" : "no button");
    world w = twobodies();
    vect2d anchor = vect2d::Create(7.0, 9.0);
    pointerstate p = pointerat(300, 300);
    p.ptrdown3 = middle;
    // Two frames of gravity only: the anchor never moves and y velocities gain 2.0.
    for (int frame = 0; frame < 2; ++frame) applypointerforces(w, anchor, p);
    expectvec(anchor, 7.0, 9.0);
    expectvec(w.bodies[0].vel, 0.5, -0.25 + 1.0 + 1.0);
    expectvec(w.bodies[1].vel, -1.0, 2.0 + 1.0 + 1.0);
  }
}

TEST(PointerForces, MiddlePressesFlipTheSign) {
  world w = twobodies();
  vect2d anchor;
  pointerstate p = pointerat(300, 300);
  const struct {
    std::int32_t hit3, down3;
    float after;
  } frames[] = {
      {1, 1, -30000.0f}, {0, 1, -30000.0f}, {0, 0, -30000.0f}, {1, 1, 30000.0f}, {0, 0, 30000.0f},
  };
  for (const auto& f : frames) {
    p.ptrhit3 = f.hit3;
    p.ptrdown3 = f.down3;
    applypointerforces(w, anchor, p);
    EXPECT_EQ(w.pullstrength, f.after);
  }
  expectvec(anchor, 0.0, 0.0);
  // Five frames without left or right button, so five gravity steps.
  expectvec(w.bodies[0].vel, 0.5, -0.25 + 5.0);
}

TEST(PointerForces, MiddlePressDuringPullActsFromTheNextFrame) {
  world w = twobodies();
  vect2d anchor = vect2d::Create(30.0, 25.0);
  pointerstate p = pointerat(50, 40);
  p.ptrdown1 = 1;
  p.ptrhit3 = 1;
  p.ptrdown3 = 1;
  // This frame's pull still uses 30000; the flipped sign only shows in pullstrength afterwards.
  applypointerforces(w, anchor, p);

  vect2d expected = vect2d::Create(30.0, 25.0);
  world fresh = twobodies();
  const vect2d v0 = pulled(fresh.bodies[0], expected, 30000.0f);
  const vect2d v1 = pulled(fresh.bodies[1], expected, 30000.0f);
  expectvec(w.bodies[0].vel, v0.x, v0.y + 1.0);
  expectvec(w.bodies[1].vel, v1.x, v1.y + 1.0);
  expectvec(anchor, expected.x, expected.y);
  EXPECT_EQ(w.pullstrength, -30000.0f);
}

}  // namespace
}  // namespace zembrola
