// The spatial index: for every grid cell, none or a doubly linked list of the
// particles filed there, in filing order.
//
// The links live in the particles (`indexlink`), so appending and removing
// are constant time and never allocate.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "sim/bodystore.h"
#include "sim/cellindex.h"

namespace zembrola {

struct bodylist {
  bodyid head = nobody;
  bodyid tail = nobody;
};

class cellgrid {
 public:
  // Where the list of the cell that the raw indices fold to is kept.
  static std::int32_t slotof(std::int32_t ix, std::int32_t iy) {
    const gridcellpos g = gridcell(ix, iy);
    return g.column * gridsize + g.row;
  }

  // The list of the cell that the raw indices fold to; null when no particle
  // has ever been filed there.
  const bodylist* celllist(std::int32_t ix, std::int32_t iy) const { return listat(slotof(ix, iy)); }
  const bodylist* listat(std::int32_t slot) const {
    const std::optional<bodylist>& list = lists_[static_cast<std::size_t>(slot)];
    return list ? &*list : nullptr;
  }

  // Moves particle `id` to the end of the list of the cell that the raw
  // indices fold to, making that list on first use. Lists once made stay.
  void filebody(bodystore& bodies, bodyid id, std::int32_t ix, std::int32_t iy) {
    fileinslot(bodies, id, slotof(ix, iy), {ix, iy});
  }
  // The same, with the slot of `raw` already worked out.
  void fileinslot(bodystore& bodies, bodyid id, std::int32_t slot, rawcell raw);

  bool haslist(std::int32_t column, std::int32_t row) const {
    return lists_[static_cast<std::size_t>(column * gridsize + row)].has_value();
  }

 private:
  std::array<std::optional<bodylist>, gridsize * gridsize> lists_{};
};

// Defined here, so that the update loop can inline it.
inline void cellgrid::fileinslot(bodystore& bodies, bodyid id, std::int32_t slot, rawcell raw) {
  const auto at = [&bodies](bodyid b) -> body& { return bodies[b]; };
  celllink& node = at(id).indexlink;
  bodyrest& rest = bodies.rest(id);

  // Unlink from the current list, even when the cell stays the same: each
  // filing moves the particle to the end of its cell's list.
  if (rest.indexcell != nocell) {
    bodylist& old = *lists_[static_cast<std::size_t>(rest.indexcell)];
    if (node.prev != nobody) {
      at(node.prev).indexlink.next = node.next;
    } else {
      old.head = node.next;
    }
    if (node.next != nobody) {
      at(node.next).indexlink.prev = node.prev;
    } else {
      old.tail = node.prev;
    }
  }

  std::optional<bodylist>& list = lists_[static_cast<std::size_t>(slot)];
  if (!list) list.emplace();

  rest.indexcell = slot;
  rest.filedix = raw.ix;
  rest.filediy = raw.iy;
  node.prev = list->tail;
  node.next = nobody;
  if (list->tail != nobody) {
    at(list->tail).indexlink.next = id;
  } else {
    list->head = id;
  }
  list->tail = id;
}

}  // namespace zembrola
