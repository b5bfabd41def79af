// One frame of particle motion: move, bounce off the walls, resolve overlaps
// with the particles filed in the same cell, damp, count and refile.
#pragma once

#include <cstdint>

#include "sim/body.h"
#include "sim/densitymap.h"
#include "sim/world.h"

namespace zembrola {

// Every frame's velocity damping, a single-precision literal widened.
inline constexpr double damping = static_cast<double>(0.98f);

// The whole update of one particle, on its own.
void updatebody(world& w, densitymap& densitygrid, bodyid id);
// Updates every particle in the order of `bodies`, in lanes of the width
// `lanesfor(w.lanecap)`. Returns how many of them were updated side by side
// with their neighbours in that order.
std::int32_t updatebodies(world& w, densitymap& densitygrid);

// The widest lanes this build and processor run: 8 (AVX-512), 4 (AVX2), or
// 0, where consecutive updates go only in pairs.
int widestlanes();
// The width the update takes under a cap: the widest of 8, 4 and 0 that is
// at most the cap and that the processor runs.
int lanesfor(int cap);

}  // namespace zembrola
