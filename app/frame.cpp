/*
 * Runs each half of a frame as a fixed sequence of calls over the shared loop state; the density
 * counts written by the simulation half are what the drawing half reads.
 */
#include "app/frame.h"

#include "input/pointerforces.h"
#include "render/draw.h"
#include "sim/update.h"

namespace zembrola {

void simulateframe(world& w, loopstate& loop, const pointersample& sample) {
  updatepointer(loop.pointer, sample);
  applypointerforces(w, loop.anchor, loop.pointer);
  updatebodies(w, loop.densitygrid);
}

void drawframe(canvas& picture, loopstate& loop, float pullstrength) {
  drawoverlay(picture);
  drawdensity(picture, loop.densitygrid);
  drawmarker(picture, loop.pointer, pullstrength);
}

}  // namespace zembrola
