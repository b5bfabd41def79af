// The update's pass in eight lanes, for processors with AVX-512.
//
// GCC 12's AVX-512 intrinsics start many results from an undefined vector
// and then warn that it may be used uninitialised (GCC bug 105593).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include "sim/lanes.h"
#define ZEMBROLA_LANES_TARGET ZEMBROLA_AVX512
#include "sim/lanepasses.h"
#include "sim/lanewalk.h"

namespace zembrola {

ZEMBROLA_AVX512 std::int32_t updateinlanes8(world& w, densitymap& densitygrid) {
  return inlanes::updatebodies<lanes8>(w, densitygrid);
}

}  // namespace zembrola
