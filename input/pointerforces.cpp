#include "input/pointerforces.h"

#include "sim/cellindex.h"
#include "sim/pull.h"

namespace zembrola {

namespace {
constexpr double anchorfollow = 0.25;
}  // namespace

vect2d pointertarget(const pointerstate& p) {
  // The quotient times 2.5 is exact in double for every 32-bit position.
  return vect2d::Create(static_cast<double>(p.ptrx / cellpixels) * cellsize,
                        static_cast<double>(p.ptry / cellpixels) * cellsize);
}

void applypointerforces(world& w, vect2d& anchor, const pointerstate& p) {
  const vect2d target = pointertarget(p);

  if (p.ptrhit1 || p.ptrhit2) {
    // A press starts the pull from the pointer's own cell; nothing moves yet.
    anchor = target;
  } else if (p.ptrdown2 || p.ptrdown1) {
    // Right wins over left: pull without gravity. Every pull drags the same
    // anchor a little toward its particle, so order matters.
    anchor = anchor.lerp(target, anchorfollow);
    const bool withgravity = !p.ptrdown2;
    for (body& b : w.bodies) {
      body::applygravity(b, anchor, pullfactor, w.pullstrength);
      if (withgravity) b.vel.applyadd(w.gravity);
    }
  } else {
    for (body& b : w.bodies) b.vel.applyadd(w.gravity);
  }

  // After the pull, so the new sign acts from the next frame on.
  if (p.ptrhit3) w.pullstrength = -w.pullstrength;
}

}  // namespace zembrola
