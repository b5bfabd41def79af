// Per-frame particle counts, one per grid cell, indexed [column, row].
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "sim/cellindex.h"

namespace zembrola {

// Besides the counts, the map marks every cell written through it since the
// marks were last taken, one bit per cell in column-major order. A settled
// pool fills some 800 of the 16,384 cells, so the drawing visits the marked
// cells alone, in the order of a full scan. Every cell with a count above 0
// is marked: counts start at 0 and are written only through the map.
class densitymap {
 public:
  // Marks the cell, as it may be written through the reference; a read
  // that should not mark goes through a const map.
  std::int32_t& operator()(std::int32_t column, std::int32_t row) {
    const std::size_t i = index(column, row);
    mark(i);
    return counts_[i];
  }
  std::int32_t operator()(std::int32_t column, std::int32_t row) const { return counts_[index(column, row)]; }
  const std::array<std::int32_t, gridsize * gridsize>& counts() const { return counts_; }
  // Adds one to the cell at index column * 128 + row.
  void countslot(std::int32_t slot) {
    const auto i = static_cast<std::size_t>(slot);
    mark(i);
    ++counts_[i];
  }

  // Calls visit(column, row, count) for every marked cell, column by column
  // and row by row within a column, and clears the marks.
  template <class F>
  void takemarked(F visit) {
    for (std::size_t w = 0; w < marks_.size(); ++w) {
      for (std::uint64_t bits = marks_[w]; bits != 0; bits &= bits - 1) {
        const std::size_t i = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
        visit(static_cast<std::int32_t>(i / gridsize), static_cast<std::int32_t>(i % gridsize), counts_[i]);
      }
      marks_[w] = 0;
    }
  }

 private:
  static std::size_t index(std::int32_t column, std::int32_t row) {
    return static_cast<std::size_t>(column * gridsize + row);
  }
  void mark(std::size_t i) { marks_[i / 64] |= std::uint64_t{1} << (i % 64); }

  std::array<std::int32_t, gridsize * gridsize> counts_{};
  std::array<std::uint64_t, gridsize * gridsize / 64> marks_{};
};

// Counts only raw indices inside the grid; nothing is folded.
inline void countcell(densitymap& density, std::int32_t ix, std::int32_t iy) {
  if (ingrid(ix, iy)) density.countslot(ix * gridsize + iy);
}

}  // namespace zembrola
