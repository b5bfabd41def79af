// Drawing a frame: the fading overlay first, then the density map and the
// pointer marker at the end.
#pragma once

#include "input/pointer.h"
#include "platform/canvas.h"
#include "sim/densitymap.h"

namespace zembrola {

// Dims the whole picture halfway toward dark red; leaves the alpha at 1.
void drawoverlay(canvas& c);
// Draws every cell with a count above 0 as a 4 x 4 square and sets every
// count back to 0.
void drawdensity(canvas& c, densitymap& densitygrid);
// Two white pixels beside the pointer: side by side while it pulls, one above
// the other while it pushes.
void drawmarker(canvas& c, const pointerstate& p, float pullstrength);

}  // namespace zembrola
