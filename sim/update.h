// One frame of particle motion: move, bounce off the walls, resolve overlaps
// with the particles filed in the same cell, damp, count and refile.
#pragma once

#include "sim/body.h"
#include "sim/densitymap.h"
#include "sim/world.h"

namespace zembrola {

void updatebody(world& w, densitymap& densitygrid, bodyid id);
void updatebodies(world& w, densitymap& densitygrid);

}  // namespace zembrola
