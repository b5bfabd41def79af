// A scene file: one particle a line, "mass radius x y".
#pragma once

#include <memory>
#include <string>

#include "sim/world.h"

namespace zembrola::headless {

// A fresh world holding the file's particles in file order. Any value strtod
// reads is taken as it is, NaN and inf included: the simulation lets them
// flow.
std::unique_ptr<world> readscene(const std::string& path);

}  // namespace zembrola::headless
