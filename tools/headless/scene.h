// A scene file: one particle a line, "mass radius x y".
#pragma once



#include "sim/bodystore.h"
#include "tools/headless/lines.h"

namespace zembrola::headless {

// The input's particles in file order, as `Create` makes them. Any value strtod
// reads is taken as it is, NaN and inf included: the simulation lets them
// flow. Throws a bad-input failure naming the line that is wrong.
bodystore readscene(linereader& in);

}  // namespace zembrola::headless
