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

}  // namespace zembrola
