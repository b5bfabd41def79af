// A pointer script: one frame a line, "x y left right middle wheel ms".
#pragma once

#include <vector>

#include "platform/pointersample.h"
#include "tools/headless/lines.h"

namespace zembrola::headless {

// One sample per line, in order. Positions and the wheel are 32-bit signed,
// the three buttons 0 or 1, the clock 0..4294967295. Throws a bad-input
// failure naming the line that is wrong.
std::vector<pointersample> readscript(linereader& in);

}  // namespace zembrola::headless
