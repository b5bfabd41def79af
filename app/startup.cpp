/*
 * Draws four values per particle from the given source, so a fixed seed rebuilds the same world. A
 * zero or negative count reserves nothing and makes no particles.
 */
#include "app/startup.h"

namespace zembrola {

std::unique_ptr<world> makeworld(randomsource& random, int count) {
  auto w = std::make_unique<world>();
  w->bodies.reserve(count > 0 ? count : 0);
  for (int i = 0; i < count; ++i) {
    const double y = random.uniform(0.0, worldsize);
    const double x = random.uniform(0.0, worldsize);
    const double radius = random.uniform(2.25, 4.0);
    const double mass = random.uniform(2.0, 28.0);
    body::Create(w->bodies, mass, radius, x, y);
  }
  return w;
}

}  // namespace zembrola
