#include "app/frame.h"

#include "input/pointerforces.h"
#include "render/draw.h"
#include "sim/update.h"

namespace zembrola {

void runframe(world& w, loopstate& loop, canvas& picture, const pointersample& sample,
              densitymap* counted) {
  drawoverlay(picture);
  updatepointer(loop.pointer, sample);
  applypointerforces(w, loop.anchor, loop.pointer);
  updatebodies(w, loop.densitygrid);
  if (counted) *counted = loop.densitygrid;
  drawdensity(picture, loop.densitygrid);
  drawmarker(picture, loop.pointer, w.pullstrength);
}

}  // namespace zembrola
