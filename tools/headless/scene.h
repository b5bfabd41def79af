// A scene file: one particle a line, "mass radius x y".
#pragma once

#include <memory>

#include "sim/world.h"
#include "tools/headless/lines.h"

namespace zembrola::headless {

// A fresh world holding the input's particles in file order. Any value strtod
// reads is taken as it is, NaN and inf included: the simulation lets them
// flow. Throws a bad-input failure naming the line that is wrong.
std::unique_ptr<world> readscene(linereader& in);

}  // namespace zembrola::headless
