// A pointer script: one frame a line, "x y left right middle wheel ms".
#pragma once

#include <string>
#include <vector>

#include "platform/pointersample.h"

namespace zembrola::headless {

// One sample per line, in order. Positions and the wheel are 32-bit signed,
// the three buttons 0 or 1, the clock 0..4294967295.
std::vector<pointersample> readscript(const std::string& path);

}  // namespace zembrola::headless
