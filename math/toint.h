// Double to 32-bit integer, defined for every input.
#pragma once

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zembrola {

// Truncation toward zero; NaN, or a value whose truncation does not fit in 32
// bits, gives INT32_MIN.
//
// On SSE2 that is what the truncating conversion itself answers: it gives
// 0x80000000 for every NaN and out-of-range input, so no test is needed (the
// cell index converts four times a particle update).
//
// Elsewhere one test on the magnitude suffices: the values from -2^31 - 1
// (exclusive) to -2^31 that it also turns away truncate to INT32_MIN
// themselves.
inline std::int32_t toint(double v) {
#if defined(__SSE2__)
  return _mm_cvttsd_si32(_mm_set_sd(v));
#else
  if (!(std::fabs(v) < 2147483648.0)) return INT32_MIN;
  return static_cast<std::int32_t>(v);
#endif
}

}  // namespace zembrola
