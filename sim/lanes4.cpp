// The update's pass in four lanes, for processors with AVX2.
#include "sim/lanes.h"
#define ZEMBROLA_LANES_TARGET ZEMBROLA_AVX2
#include "sim/lanepasses.h"
#include "sim/lanewalk.h"

namespace zembrola {

ZEMBROLA_AVX2 std::int32_t updateinlanes4(world& w, densitymap& densitygrid) {
  const int window = w.lanewindow < lanes4::width ? lanes4::width : w.lanewindow > inlanes::widestwindow ? inlanes::widestwindow : w.lanewindow;
  return inlanes::updatebodies<lanes4>(w, densitygrid, window);
}

}  // namespace zembrola
