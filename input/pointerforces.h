// How the pointer stirs the particles: a pull toward the anchor while the left
// or right button is held, gravity unless the right button is held, and a
// middle click that turns the pull into a push and back.
#pragma once

#include "input/pointer.h"
#include "math/vect2d.h"
#include "sim/world.h"

namespace zembrola {

// The strength of the pointer's pull, a single-precision literal widened.
inline constexpr double pullfactor = static_cast<double>(0.1f);

// The pointer's cell corner in world units: pixel coordinates are divided by
// 4 in integer arithmetic (toward zero) and scaled by 2.5.
vect2d pointertarget(const pointerstate& p);

// `anchor` belongs to the frame loop and keeps its value between frames.
void applypointerforces(world& w, vect2d& anchor, const pointerstate& p);

}  // namespace zembrola
