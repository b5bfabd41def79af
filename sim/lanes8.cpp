// The update's pass in eight lanes, for processors with AVX-512.
#include "sim/lanes.h"
#define ZEMBROLA_LANES_TARGET ZEMBROLA_AVX512
#include "sim/lanepasses.h"
#include "sim/lanewalk.h"

namespace zembrola {

ZEMBROLA_AVX512 std::int32_t updateinlanes8(world& w, densitymap& densitygrid) {
  return inlanes::updatebodies<lanes8>(w, densitygrid);
}

}  // namespace zembrola
