// One frame, in two halves: the simulation, then the drawing. The desktop
// program, the headless driver and the benchmarks all run a frame as these
// two calls, so they all compute and draw exactly the same thing.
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

// Pointer, pointer forces, particle update. Leaves this frame's counts in
// `loop.densitygrid` for the drawing half, which consumes them.
void simulateframe(world& w, loopstate& loop, const pointersample& sample);

// Overlay, density map (which sets the counts back to 0), marker. The
// overlay is the first phase of a frame, but it only dims the picture, which
// the simulation never reads, so drawing it here gives the same picture.
void drawframe(canvas& picture, loopstate& loop, float pullstrength);

}  // namespace zembrola
