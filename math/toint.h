// Double to 32-bit integer, defined for every input.
#pragma once

#include <cmath>
#include <cstdint>

namespace zembrola {

// Truncation toward zero; NaN, or a value whose truncation does not fit in 32
// bits, gives INT32_MIN. One test on the magnitude suffices: the values from
// -2^31 - 1 (exclusive) to -2^31 that it also turns away truncate to
// INT32_MIN themselves.
inline std::int32_t toint(double v) {
  if (!(std::fabs(v) < 2147483648.0)) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

}  // namespace zembrola
