// The update's passes in wide lanes, one a width (sim/lanewalk.h). Each may
// run only where the processor has its instructions (`widestlanes`).
#pragma once

#include <cstdint>

#include "sim/densitymap.h"
#include "sim/lanes.h"
#include "sim/world.h"

namespace zembrola {

#if ZEMBROLA_LANE_WIDTH >= 4
ZEMBROLA_AVX2 std::int32_t updateinlanes4(world& w, densitymap& densitygrid);
#endif
#if ZEMBROLA_LANE_WIDTH >= 8
ZEMBROLA_AVX512 std::int32_t updateinlanes8(world& w, densitymap& densitygrid);
#endif

}  // namespace zembrola
