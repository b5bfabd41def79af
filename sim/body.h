// The particle: a disc with mass, radius, position and velocity, and the three
// operations that carry the physics.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "math/bits.h"
#include "math/vect2d.h"
#include "sim/lanes.h"

namespace zembrola {

// Particles are named by their index in `bodies`; cell lists link them by it.
using bodyid = std::int32_t;
inline constexpr bodyid nobody = -1;
inline constexpr std::int32_t nocell = -1;

class bodystore;

// Single-precision literals of the collision response, widened to double.
inline constexpr double impulsefactor = static_cast<double>(-2.2f);
inline constexpr double impulsescale = static_cast<double>(0.1f);

// A particle's node in the list of the grid cell it is filed in: its
// neighbours there. Which list that is, is kept with the particle's cold
// fields (`bodyrest::indexcell`): no walk needs it.
struct celllink {
  bodyid prev = nobody;
  bodyid next = nobody;
};

// What the collision walk and the pull loop read, in one cache line: the
// walk jumps between particles that lie far apart in `bodies`, so each
// neighbour it tests costs one line, and the lines of 8000 particles fit the
// cache where twice as many would not. Everything else a particle has is in
// its `bodyrest`.
struct alignas(64) body {
  vect2d pos;
  vect2d vel;
  double radius = 0.0;
  double imass = 0.0;  // 1 / mass, the particle's weight in a collision
  double mass = 0.0;
  celllink indexlink;

  // Makes a particle and appends it to `bodies`. The reference is only good
  // until `bodies` next grows.
  static body& Create(bodystore& bodies, double mass, double radius, double x, double y);

  // The mass is set through `bodystore::setmass`, with the fields that
  // follow from it, the wall factor among them.
  void setpos(double x, double y) { pos.set(x, y); }

  // Touching discs do not overlap; a NaN distance does. The answer is that of
  // comparing the rounded distance with the radius sum; the squared distance
  // settles it without the square root whenever it lies clearly to one side
  // of the squared sum (by 2^-40, far more than the rounding of the squares
  // and the root can move it), which keeps the root off the walk's critical
  // path for all but the near-touching pairs. That needs a sum whose square
  // keeps its precision: not tiny, negative or NaN. A sum so large that its
  // square is infinite still decides right: every finite distance is then
  // shorter, and an infinite or NaN one falls through to the root.
  bool overlaps(const body& other) const {
    const double q = pos.distsq(other.pos);
    const double s = radius + other.radius;
    if (s > 1e-100) {
      const double s2 = s * s;
      if (q < s2 * (1.0 - 0x1p-40)) return true;
      if (q > s2 * (1.0 + 0x1p-40)) return false;
    }
    return !(std::sqrt(q) >= s);
  }

  // Pushes an overlapping pair apart in inverse-mass shares and, when the pair
  // approaches, exchanges momentum along the separation.
  void handlecollision(body& other);
  // A two-body pull between b and `point`, which has the weight
  // `pullstrength`: both move toward each other (away, for a negative weight).
  static void applygravity(body& b, vect2d& point, double strength, float pullstrength);
};
static_assert(sizeof(body) == 64);

// Wall bounce: 0.9f, weakened for particles heavier than 3.
inline constexpr double wallrestitution = static_cast<double>(0.9f);
inline double wallfactorfor(double mass) {
  constexpr double massscale = 3.0;
  const double q = mass / massscale;
  return wallrestitution / (q >= 1.0 ? q : 1.0);
}

// The fields of a particle that no other particle's collision walk reads:
// used in the particle's own update and filing, or by nothing.
struct bodyrest {
  double diameter = 0.0;    // radius + radius; nothing reads it
  double r2 = 0.0;          // radius * radius; likewise
  double wallfactor = wallrestitution;  // the wall bounce for the mass, 0 so far
  std::optional<vect2d> lpos;  // pos at the start of the latest update
  std::int32_t sleep = 0;
  bodyid link = nobody;  // this particle's place in `bodies`
  // The grid slot whose list holds `indexlink`, or `nocell` before the first
  // filing, and the raw indices it was filed under then.
  std::int32_t indexcell = nocell;
  std::int32_t filedix = 0;
  std::int32_t filediy = 0;
};

// The two innermost operations are defined here, so that the collision walk
// and the pull loop can inline them.
inline void body::handlecollision(body& other) {
  body& a = *this;
  body& b = other;
  const lanes d = lanes(a.pos) - lanes(b.pos);
  const double l = d.length();
  lanes sep = d * ((a.radius + b.radius - l) / l);

  // Coinciding centres (l = 0) or discs that only touch give no direction to
  // push along; going on would turn both particles into NaN for good.
  const double depth = sep.length();
  if (!(depth > 0.0) || !std::isfinite(depth)) return;

  const double m = a.imass + b.imass;
  (lanes(a.pos) + sep * (a.imass / m)).store(a.pos);
  (lanes(b.pos) - sep * (b.imass / m)).store(b.pos);

  const lanes va(a.vel);
  const lanes vb(b.vel);
  const lanes n = sep / depth;  // sep normalised
  const double dv = (va - vb).dot(n);

  // The impulse runs along sep itself, so it grows with the overlap depth.
  // It is worked out whether or not the pair approaches and then kept or
  // dropped by a select: the two cases come about equally often, so a
  // branch here would be mispredicted about every other collision.
  const bool approaching = !(dv > 0.0);
  const double j = dv * impulsefactor / m * impulsescale;
  sep = sep * j;
  lanes::pick(approaching, va + sep * a.imass, va).store(a.vel);
  lanes::pick(approaching, vb - sep * b.imass, vb).store(b.vel);
}

inline void body::applygravity(body& b, vect2d& point, double strength, float pullstrength) {
  const double d2 = b.pos.distsq(point);
  if (!(d2 >= 1.0)) return;
  const double weight = pullstrength;
  const double f = (b.mass * weight) / (d2 * 4.0) * strength;
  vect2d u = b.pos.sub(point);
  u.applynormalize();  // safe: the distance is at least 1
  const double g = b.mass / (b.mass + weight);
  point.applyadd(u.scale(f * g));
  b.vel.applysub(u.scale(f * (1.0 - g)));
}

}  // namespace zembrola
