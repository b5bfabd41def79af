// The particle: a disc with mass, radius, position and velocity.
//
// A particle has every field and operation of the particle model, though
// this program reads only some of them: `diameter`, `r2`, `lpos`, `sleep` and
// `link` are kept up to date and read by nothing. Its physics live in files
// of their own: the overlap test and the collision response in
// `sim/collision.h`, the pull toward a point in `sim/pull.h`.
#pragma once

#include <cstdint>
#include <optional>

#include "math/vect2d.h"

namespace zembrola {

// Particles are named by their index in `bodies`; cell lists link them by it.
using bodyid = std::int32_t;
inline constexpr bodyid nobody = -1;
inline constexpr std::int32_t nocell = -1;

class bodystore;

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
// its `bodyrest` and `bodyextras`.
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

  // Defined inline in sim/collision.h, for the collision walk to inline.
  inline bool overlaps(const body& other) const;
  inline void handlecollision(body& other);
  // Defined inline in sim/pull.h, for the pull loop to inline.
  static inline void applygravity(body& b, vect2d& point, double strength, float pullstrength);
};
static_assert(sizeof(body) == 64);

// Wall bounce: 0.9f, weakened for particles heavier than 3. The bounce itself
// is the update's (sim/update.cpp); the factor is worked out once, with the
// mass.
inline constexpr double wallrestitution = static_cast<double>(0.9f);
inline double wallfactorfor(double mass) {
  constexpr double massscale = 3.0;
  const double q = mass / massscale;
  return wallrestitution / (q >= 1.0 ? q : 1.0);
}

// The fields of a particle that no other particle's collision walk reads
// and its own update and filing do: the update passes over them in order.
struct bodyrest {
  double wallfactor = wallrestitution;  // the wall bounce for the mass (setmass keeps it)
  std::optional<vect2d> lpos;  // pos at the start of the latest update
  // The grid slot whose list holds `indexlink`, or `nocell` before the first
  // filing, and the raw indices it was filed under then.
  std::int32_t indexcell = nocell;
  std::int32_t filedix = 0;
  std::int32_t filediy = 0;
};

// The fields of a particle that this program keeps up to date and never
// reads, in an array of their own, so that the update's pass carries none
// of them through the cache.
struct bodyextras {
  double diameter = 0.0;  // radius + radius
  double r2 = 0.0;        // radius * radius
  std::int32_t sleep = 0;
  bodyid link = nobody;  // this particle's place in `bodies`
};

}  // namespace zembrola
