// The drawing and simulation phases of one frame, shared by the desktop
// program and the headless driver so both draw exactly the same picture.
#pragma once

#include "input/pointer.h"
#include "math/vect2d.h"
#include "platform/canvas.h"
#include "platform/pointersample.h"
#include "sim/densitymap.h"
#include "sim/world.h"

namespace zembrola {

// The state that belongs to the frame loop and lives from frame to frame.
struct loopstate {
  vect2d anchor;  // the pull point, (0, 0) at the start
  densitymap densitygrid;
  pointerstate pointer;
};

// Phases 1 to 6: overlay, pointer, pointer forces, particle update, density
// map, marker. When `counted` is given it receives this frame's counts before
// the density pass clears them.
void runframe(world& w, loopstate& loop, canvas& picture, const pointersample& sample,
              densitymap* counted = nullptr);

}  // namespace zembrola
