// The update's pass in four lanes, for processors with AVX2.
#include "sim/lanes.h"
#define ZEMBROLA_LANES_TARGET ZEMBROLA_AVX2
#include "sim/lanepasses.h"
#include "sim/lanewalk.h"

namespace zembrola {

ZEMBROLA_AVX2 std::int32_t updateinlanes4(world& w, densitymap& densitygrid) {
  return inlanes::updatebodies<lanes4>(w, densitygrid);
}

}  // namespace zembrola
