// The spatial index: for every grid cell, none or a doubly linked list of the
// particles filed there, in filing order.
//
// The links live in the particles (`indexlink`), so appending and removing
// are constant time and never allocate.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "sim/body.h"
#include "sim/grid.h"

namespace zembrola {

struct bodylist {
  bodyid head = nobody;
  bodyid tail = nobody;
};

class spatialgrid {
 public:
  // The list of the cell that the raw indices fold to; null when no particle
  // has ever been filed there.
  const bodylist* celllist(std::int32_t ix, std::int32_t iy) const {
    const gridcellpos g = gridcell(ix, iy);
    const std::optional<bodylist>& list = lists_[slot(g.column, g.row)];
    return list ? &*list : nullptr;
  }

  // Moves particle `id` to the end of the list of the cell that the raw
  // indices fold to, making that list on first use. Lists once made stay.
  void filebody(std::span<body> bodies, bodyid id, std::int32_t ix, std::int32_t iy);

  bool haslist(std::int32_t column, std::int32_t row) const {
    return lists_[slot(column, row)].has_value();
  }

 private:
  static std::size_t slot(std::int32_t column, std::int32_t row) {
    return static_cast<std::size_t>(column * gridsize + row);
  }

  std::array<std::optional<bodylist>, gridsize * gridsize> lists_{};
};

}  // namespace zembrola
