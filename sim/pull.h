// The pull between a particle and a point: the pointer's force on the
// particles.
#pragma once

#include "math/vect2d.h"
#include "sim/body.h"

namespace zembrola {

// A two-body pull between b and `point`, which has the weight
// `pullstrength`: both move toward each other (away, for a negative weight).
// Nothing moves while the two are closer than 1, or at a NaN distance.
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
