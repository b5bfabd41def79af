// Per-frame particle counts, one per grid cell, indexed [column, row].
#pragma once

#include <array>
#include <cstdint>

#include "sim/cellindex.h"

namespace zembrola {

struct densitymap {
  std::array<std::int32_t, gridsize * gridsize> counts{};

  std::int32_t& operator()(std::int32_t column, std::int32_t row) {
    return counts[static_cast<std::size_t>(column * gridsize + row)];
  }
  std::int32_t operator()(std::int32_t column, std::int32_t row) const {
    return counts[static_cast<std::size_t>(column * gridsize + row)];
  }
};

// Counts only raw indices inside the grid; nothing is folded.
inline void countcell(densitymap& density, std::int32_t ix, std::int32_t iy) {
  if (ingrid(ix, iy)) ++density(ix, iy);
}

}  // namespace zembrola
