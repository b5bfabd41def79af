// The final state as exact text: every floating-point number in C99 hex-float
// form.
//
//   anchor X Y
//   pullstrength P          (the float widened to double)
//   body PX PY VX VY        one per particle, in the order of `bodies`
//   cell C R N              every cell counted above 0, column-major
//
// NaN is printed as "nan" whatever its sign bit: which NaN an operation
// passes on is not fixed across compilers, and nothing in the simulation
// tells NaNs apart.
#pragma once

#include <cstdio>
#include <string>

#include "math/vect2d.h"
#include "sim/densitymap.h"
#include "sim/world.h"

namespace zembrola::headless {

// v as glibc's printf "%a" writes it ("0x1.8p+1", "-0x0p+0", subnormals as
// "0x0.0000000000001p-1022", "inf", "nan"), made from the bits so that
// every C library gives the same text.
std::string hexfloat(double v);

// Errors show in the stream's error flag.
void writedump(std::FILE* out, const world& w, const vect2d& anchor, const densitymap& counted);

}  // namespace zembrola::headless
