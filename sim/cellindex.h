// The uniform grid over the world: 128 x 128 cells of 2.5 x 2.5 world units,
// indexed [column, row] with the column along x and the row along y.
//
// Raw cell indices come from positions and may lie outside the grid. Filing
// and lookup fold every raw index into the grid; counting drops what lies
// outside.
#pragma once

#include <cstdint>

#include "math/toint.h"
#include "math/vect2d.h"

namespace zembrola {

inline constexpr std::int32_t gridsize = 128;
inline constexpr double cellsize = 2.5;
inline constexpr double worldsize = 320.0;
// On the picture a cell is a square of 4 x 4 pixels.
inline constexpr std::int32_t cellpixels = 4;

struct rawcell {
  std::int32_t ix;
  std::int32_t iy;
};

struct gridcellpos {
  std::int32_t column;
  std::int32_t row;
};

// The row is capped at 127 from above only; nothing else is bounded.
inline rawcell cellindex(const vect2d& p) {
  const std::int32_t ix = toint(p.x / cellsize);
  std::int32_t iy = toint(p.y / cellsize);
  if (iy >= gridsize) iy = gridsize - 1;
  return {ix, iy};
}

// Columns mirror (-1 gives 1), rows wrap (-1 gives 127): the column is the
// absolute value of (ix rem 128), the row ((iy rem 128) + 128) rem 128,
// with remainders truncated toward zero. Every 32-bit input lands in 0..127.
// As 128 is a power of two, both are low bits: |ix rem 128| is the low seven
// bits of |ix| (taken unsigned, so INT32_MIN gives 0), and the wrapped row
// is the low seven bits of iy in two's complement.
inline gridcellpos gridcell(std::int32_t ix, std::int32_t iy) {
  static_assert(gridsize == 128);
  const auto ux = static_cast<std::uint32_t>(ix);
  const std::uint32_t magnitude = ix < 0 ? 0u - ux : ux;
  return {static_cast<std::int32_t>(magnitude & 127u),
          static_cast<std::int32_t>(static_cast<std::uint32_t>(iy) & 127u)};
}

inline bool ingrid(std::int32_t ix, std::int32_t iy) {
  return ix >= 0 && ix < gridsize && iy >= 0 && iy < gridsize;
}

}  // namespace zembrola
