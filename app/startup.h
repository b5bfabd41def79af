// Filling the world at start-up.
#pragma once

#include <memory>

#include "platform/random.h"
#include "sim/world.h"

namespace zembrola {

inline constexpr int particlecount = 8000;

// A world of `count` particles, each from four draws in the order y, x,
// radius, mass; the grid starts with no lists.
std::unique_ptr<world> makeworld(randomsource& random, int count = particlecount);

}  // namespace zembrola
