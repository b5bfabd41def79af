/*
 * Appends a particle and sets it through the store's setters, so its derived fields follow mass
 * and radius.
 */
#include "sim/body.h"

#include "sim/bodystore.h"

namespace zembrola {

body& body::Create(bodystore& bodies, double mass, double radius, double x, double y) {
  const bodyid id = bodies.append();
  bodies.setpos(id, x, y);
  bodies.setmass(id, mass);
  bodies.setradius(id, radius);
  bodies.extras(id).link = id;
  // The particle just appended is the store's last one.
  return bodies.back();
}

}  // namespace zembrola
