// The collision rule between two particles: the overlap test, the response
// that pushes an overlapping pair apart and exchanges momentum, and how many
// collisions one particle's update resolves.
#pragma once

#include <cmath>
#include <limits>

#include "sim/body.h"
#include "sim/lanes.h"

namespace zembrola {

// One particle's update resolves at most this many overlaps; overlap tests
// that fail do not count.
inline constexpr int collisionsperupdate = 3;

// Single-precision literals of the collision response, widened to double.
inline constexpr double impulsefactor = static_cast<double>(-2.2f);
inline constexpr double impulsescale = static_cast<double>(0.1f);

// Touching discs do not overlap; a NaN distance does. The answer is that of
// comparing the rounded distance, the root of `q`, with the radius sum `s`;
// the squared distance settles it without the square root whenever it lies
// clearly to one side of the squared sum (by 2^-40, far more than the
// rounding of the squares and the root can move it), which keeps the root
// off the walk's critical path for all but the near-touching pairs. That
// needs a sum whose square keeps its precision: not tiny, negative or NaN. A
// sum so large that its square is infinite still decides right: every finite
// distance is then shorter, and an infinite or NaN one falls through to the
// root.
inline bool overlapping(double q, double s) {
  if (s > 1e-100) {
    const double s2 = s * s;
    if (q < s2 * (1.0 - 0x1p-40)) return true;
    if (q > s2 * (1.0 + 0x1p-40)) return false;
  }
  return !(std::sqrt(q) >= s);
}

// A particle in its own update, with the fields its collision walk reads
// and changes held apart from its record, in registers, from the move to
// the filing: no other particle's update reads or writes the particle
// meanwhile, so each collision of the walk no longer waits for the last
// one's position to go through memory.
struct mover {
  lanes pos;
  lanes vel;
  double radius;
  double imass;

  explicit mover(const body& b) : pos(b.pos), vel(b.vel), radius(b.radius), imass(b.imass) {}
  mover() : pos(0.0, 0.0), vel(0.0, 0.0), radius(0.0), imass(0.0) {}
  void storeto(body& b) const {
    pos.store(b.pos);
    vel.store(b.vel);
  }
};

// Pushes an overlapping pair apart in inverse-mass shares and, when the pair
// approaches, exchanges momentum along the separation. `d` is a.pos - b.pos,
// `q` its squared length and `s` the radius sum, as the overlap test formed
// them: the walk hands them on instead of working them out again.
inline void respond(mover& a, body& b, lanes d, double q, double s) {
  const double l = std::sqrt(q);
  lanes sep = d * ((s - l) / l);

  // Coinciding centres (l = 0) or discs that only touch give no direction to
  // push along; going on would turn both particles into NaN for good.
  // A root is never negative, so positive and below infinity is finite.
  const double depth = sep.length();
  if (!(depth > 0.0 && depth < std::numeric_limits<double>::infinity())) return;

  // Read before b's position is written: the compiler cannot tell that
  // the store leaves its weight and velocity alone.
  const double ia = a.imass;
  const double ib = b.imass;
  const lanes va = a.vel;
  const lanes vb(b.vel);
  const double m = ia + ib;
  a.pos = a.pos + sep * (ia / m);
  (lanes(b.pos) - sep * (ib / m)).store(b.pos);

  const lanes n = sep / depth;  // sep normalised
  const double dv = (va - vb).dot(n);

  // The impulse runs along sep itself, so it grows with the overlap depth.
  // It is worked out whether or not the pair approaches and then kept or
  // dropped by a select: the two cases come about equally often, so a
  // branch here would be mispredicted about every other collision.
  const bool approaching = !(dv > 0.0);
  const double j = dv * impulsefactor / m * impulsescale;
  sep = sep * j;
  a.vel = lanes::pick(approaching, va + sep * ia, va);
  lanes::pick(approaching, vb - sep * ib, vb).store(b.vel);
}

inline bool body::overlaps(const body& other) const {
  return overlapping(pos.distsq(other.pos), radius + other.radius);
}

inline void body::handlecollision(body& other) {
  mover a(*this);
  const lanes d = a.pos - lanes(other.pos);
  respond(a, other, d, d.dot(d), radius + other.radius);
  a.storeto(*this);
}

// The overlap test and, when it holds, the response, sharing the distance
// and the radius sum; whether the pair overlapped.
inline bool collide(mover& a, body& b) {
  const lanes d = a.pos - lanes(b.pos);
  const double q = d.dot(d);
  const double s = a.radius + b.radius;
  if (!overlapping(q, s)) return false;
  respond(a, b, d, q, s);
  return true;
}

}  // namespace zembrola
