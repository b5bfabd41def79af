// The versions of the canvas's translucent blend that this build holds, each
// callable on its own, so that a test can hold every one the processor runs
// against the plain one. The canvas itself uses the last one that runs.
#pragma once

#include <cstdint>
#include <vector>

namespace zembrola {

struct blendversion {
  const char* name;
  // Whether this processor has the instructions the version needs.
  bool runs;
  // Blends `bytes` bytes of picture words at p toward `colour` (0xffRRGGBB)
  // with the alpha alpha256 / 256, as a translucent fill of one row does;
  // whether any byte changed.
  bool (*blend)(std::uint8_t* p, int bytes, std::uint32_t colour, int alpha256);
};

// The plain version first, then the wider ones in the order of preference.
std::vector<blendversion> blendversions();

}  // namespace zembrola
