/*
 * Checks the grid after a frame's update and returns the first fault found as a message, or an
 * empty string. Every cell list is walked in slot order, recording for each particle the slot that
 * listed it. Each particle is then checked against that slot, and its filed raw indices are
 * tallied into a fresh density map, which must equal each cell's rise from `before` to `after`.
 */
#include "sim/gridcheck.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zembrola {

namespace {
std::string particle(bodyid id) { return "particle " + std::to_string(id); }
std::string slotname(std::int32_t slot) {
  return "cell " + std::to_string(slot / gridsize) + "," + std::to_string(slot % gridsize);
}
}  // namespace

std::string gridfault(const world& w, const densitymap& before, const densitymap& after) {
  const bodystore& bodies = w.bodies;
  const bodyid n = bodies.size();
  const auto at = [&bodies](bodyid id) -> const body& { return bodies[id]; };
  // Every entry starts at nocell, so a particle met a second time, whether by a duplicate or a
  // cycle, is caught and the walk ends.
  std::vector<std::int32_t> listedin(static_cast<std::size_t>(n), nocell);

  for (std::int32_t slot = 0; slot < gridsize * gridsize; ++slot) {
    const bodylist* list = w.cellgrid.listat(slot);
    if (list == nullptr) continue;
    bodyid prev = nobody;
    for (bodyid id = list->head; id != nobody; id = at(id).indexlink.next) {
      // The id is checked before `at` indexes the store with it.
      if (id < 0 || id >= n) return slotname(slot) + " lists an unknown particle " + std::to_string(id);
      std::int32_t& seen = listedin[static_cast<std::size_t>(id)];
      if (seen != nocell) return particle(id) + " is listed twice (or the list has a cycle), in " + slotname(slot);
      seen = slot;
      if (at(id).indexlink.prev != prev) return particle(id) + "'s backward link is wrong in " + slotname(slot);
      prev = id;
    }
    // Here prev is the last id walked, or nobody for an empty list.
    if (list->tail != prev) return slotname(slot) + " has the wrong tail";
  }

  // On the heap: the map holds 16,384 counts plus the marks.
  const auto added = std::make_unique<densitymap>();
  for (bodyid id = 0; id < n; ++id) {
    const bodyrest& rest = bodies.rest(id);
    const std::int32_t slot = listedin[static_cast<std::size_t>(id)];
    if (slot == nocell) return particle(id) + " is in no list after its update";
    if (rest.indexcell != slot) return particle(id) + " is listed in " + slotname(slot) + " but says another";
    if (cellgrid::slotof(rest.filedix, rest.filediy) != slot) {
      return particle(id) + " is listed in " + slotname(slot) + ", not where its indices put it";
    }
    // Indices outside the grid add nothing here.
    countcell(*added, rest.filedix, rest.filediy);
  }
  for (std::int32_t c = 0; c < gridsize; ++c) {
    for (std::int32_t r = 0; r < gridsize; ++r) {
      if (after(c, r) - before(c, r) != (*added)(c, r)) {
        return "the count of " + slotname(c * gridsize + r) + " rose by " +
               std::to_string(after(c, r) - before(c, r)) + " for " + std::to_string((*added)(c, r)) +
               " particles";
      }
    }
  }
  return {};
}

}  // namespace zembrola
