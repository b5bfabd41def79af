// The program-wide simulation state, owned in one place so that a test can
// make a fresh world.
#pragma once

#include "math/vect2d.h"
#include "sim/bodystore.h"
#include "sim/cellgrid.h"

namespace zembrola {

struct world {
  bodystore bodies;  // creation order is update order
  zembrola::cellgrid cellgrid;
  vect2d gravity = vect2d::Create(0.0, 1.0);
  float pullstrength = 30000.0f;  // negated by a middle click
  // The widest lanes the update may step its walks in (8, 4, or 0 for the
  // pairs alone); it takes the widest of these that the processor runs.
  // Every width gives the same bits: tests and tools lower it to compare.
  int lanecap = 8;
};

}  // namespace zembrola
