// Double to 32-bit integer, defined for every input.
#pragma once

#include <cstdint>

namespace zembrola {

// Truncation toward zero; NaN, or a value whose truncation does not fit in 32
// bits, gives INT32_MIN.
inline std::int32_t toint(double v) {
  if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

}  // namespace zembrola
