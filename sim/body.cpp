#include "sim/body.h"

#include <cmath>

namespace zembrola {

namespace {
// Single-precision literals of the collision response, widened to double.
constexpr double impulsefactor = -2.2000000476837158203125;
constexpr double impulsescale = 0.100000001490116119384765625;
}  // namespace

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

bool body::overlaps(const body& other) const {
  const double d = pos.dist(other.pos);
  return !(d >= radius + other.radius);
}

void body::handlecollision(body& other) {
  body& a = *this;
  body& b = other;
  const vect2d d = a.pos.sub(b.pos);
  const double l = d.length();
  vect2d sep = d.scale((a.radius + b.radius - l) / l);

  // Coinciding centres (l = 0) or discs that only touch give no direction to
  // push along; going on would turn both particles into NaN for good.
  const double depth = sep.length();
  if (!(depth > 0.0) || !std::isfinite(depth)) return;

  const double m = a.imass + b.imass;
  a.pos.applyadd(sep.scale(a.imass / m));
  b.pos.applysub(sep.scale(b.imass / m));

  const vect2d rv = a.vel.sub(b.vel);
  const vect2d n = vect2d::Create(sep.x / depth, sep.y / depth);  // sep normalised
  const double dv = rv.dot(n);
  if (dv > 0.0) return;  // already separating

  // The impulse runs along sep itself, so it grows with the overlap depth.
  const double j = dv * impulsefactor / m * impulsescale;
  sep.applyscale(j);
  a.vel.applyadd(sep.scale(a.imass));
  b.vel.applysub(sep.scale(b.imass));
}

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
