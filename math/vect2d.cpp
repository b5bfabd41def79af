#include "math/vect2d.h"

#include <cstdio>

namespace zembrola {

std::string vect2d::ToString() const {
  // 17 significant digits with a kept decimal point: "-1.7976931348623157e+308"
  // is the longest a double can print, well inside the buffer.
  char buffer[96];
  const int n = std::snprintf(buffer, sizeof buffer, "%#.17lg,%#.17lg", x, y);
  return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

}  // namespace zembrola
