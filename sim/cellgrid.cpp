#include "sim/cellgrid.h"

namespace zembrola {

void cellgrid::filebody(bodystore& bodies, bodyid id, std::int32_t ix, std::int32_t iy) {
  const auto at = [&bodies](bodyid b) -> body& { return bodies[static_cast<std::size_t>(b)]; };
  celllink& node = at(id).indexlink;
  bodyrest& rest = bodies.rest(static_cast<std::size_t>(id));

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

  const std::int32_t slot = slotof(ix, iy);
  std::optional<bodylist>& list = lists_[static_cast<std::size_t>(slot)];
  if (!list) list.emplace();

  rest.indexcell = slot;
  rest.filedix = ix;
  rest.filediy = iy;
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
