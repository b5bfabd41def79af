#include "sim/cellgrid.h"

namespace zembrola {

void spatialgrid::filebody(std::span<body> bodies, bodyid id, std::int32_t ix, std::int32_t iy) {
  celllink& node = bodies[static_cast<std::size_t>(id)].indexlink;

  // Unlink from the current list, even when the cell stays the same: each
  // filing moves the particle to the end of its cell's list.
  if (node.cell != nocell) {
    bodylist& old = *lists_[static_cast<std::size_t>(node.cell)];
    if (node.prev != nobody) {
      bodies[static_cast<std::size_t>(node.prev)].indexlink.next = node.next;
    } else {
      old.head = node.next;
    }
    if (node.next != nobody) {
      bodies[static_cast<std::size_t>(node.next)].indexlink.prev = node.prev;
    } else {
      old.tail = node.prev;
    }
  }

  const gridcellpos g = gridcell(ix, iy);
  const std::size_t s = slot(g.column, g.row);
  std::optional<bodylist>& list = lists_[s];
  if (!list) list.emplace();

  node.cell = static_cast<std::int32_t>(s);
  node.prev = list->tail;
  node.next = nobody;
  if (list->tail != nobody) {
    bodies[static_cast<std::size_t>(list->tail)].indexlink.next = id;
  } else {
    list->head = id;
  }
  list->tail = id;
}

}  // namespace zembrola
