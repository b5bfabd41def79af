// The particle: a disc with mass, radius, position and velocity, and the three
// operations that carry the physics.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "math/vect2d.h"

namespace zembrola {

// Particles are named by their index in `bodies`; cell lists link them by it.
using bodyid = std::int32_t;
inline constexpr bodyid nobody = -1;
inline constexpr std::int32_t nocell = -1;

// A particle's node in the list of the grid cell it is filed in. The node
// lives in the particle itself, so filing never allocates; `cell` is
// `nocell` while the particle is in no list.
struct celllink {
  std::int32_t cell = nocell;
  bodyid prev = nobody;
  bodyid next = nobody;
};

struct body {
  double mass = 0.0;
  double imass = 0.0;     // 1 / mass, the particle's weight in a collision
  double radius = 0.0;
  double diameter = 0.0;  // kept for completeness; nothing reads it
  double r2 = 0.0;        // likewise
  vect2d vel;
  vect2d pos;
  std::optional<vect2d> lpos;  // pos at the start of the latest update
  std::int32_t sleep = 0;
  bodyid link = nobody;  // this particle's place in `bodies`
  celllink indexlink;

  // Makes a particle and appends it to `bodies`. The reference is only good
  // until `bodies` next grows.
  static body& Create(std::vector<body>& bodies, double mass, double radius, double x, double y);

  void setradius(double r);
  void setmass(double m);
  void setpos(double x, double y);

  // Touching discs do not overlap; a NaN distance does.
  bool overlaps(const body& other) const;
  // Pushes an overlapping pair apart in inverse-mass shares and, when the pair
  // approaches, exchanges momentum along the separation.
  void handlecollision(body& other);
  // A two-body pull between b and `point`, which has the weight
  // `pullstrength`: both move toward each other (away, for a negative weight).
  static void applygravity(body& b, vect2d& point, double strength, float pullstrength);
};

}  // namespace zembrola
