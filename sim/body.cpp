#include "sim/body.h"

#include <cmath>

namespace zembrola {

body& body::Create(std::vector<body>& bodies, double mass, double radius, double x, double y) {
  body b;
  b.setpos(x, y);
  b.setmass(mass);
  b.setradius(radius);
  b.link = static_cast<bodyid>(bodies.size());
  bodies.push_back(b);
  return bodies.back();
}

void body::setradius(double r) {
  radius = r;
  diameter = radius + radius;
  r2 = radius * radius;
}

void body::setmass(double m) {
  mass = m;
  imass = 1.0 / m;
}

void body::setpos(double x, double y) { pos.set(x, y); }

void body::applygravity(body& b, vect2d& point, double strength, float pullstrength) {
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
