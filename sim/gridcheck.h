// A validation pass over the whole grid, run once a frame after the update
// of all the particles in the sanitizer build, so a broken grid is caught in
// the frame that broke it rather than frames later as a wrong picture.
#pragma once

#include <string>

#include "sim/densitymap.h"
#include "sim/world.h"

namespace zembrola {

// What is wrong with the grid after a full update pass that started from
// the counts `before` and left `after`; empty when nothing is. It checks that
//  - every cell list is a sound doubly linked list: the head has no
//    predecessor, the tail no successor, every link is mirrored, no cycle;
//  - every particle is listed exactly once, in the list of the cell that the
//    raw indices it was last filed under fold to, and in no other;
//  - each count rose by the number of particles filed under raw indices
//    inside the grid, in that cell, and no other count changed.
std::string gridfault(const world& w, const densitymap& before, const densitymap& after);

}  // namespace zembrola
