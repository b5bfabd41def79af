#include "sim/update.h"

#include "sim/lanepasses.h"
#include "sim/walk.h"

#ifdef ZEMBROLA_CHECKGRID
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "sim/gridcheck.h"
#endif

namespace zembrola {

namespace {

// Updates a and the particle after it side by side; the caller has checked
// that they are independent. The walk is one long chain of dependent loads,
// square roots and divisions; two independent chains in lockstep keep the
// loads and the divider busy while the other one waits.
void updatepair(world& w, densitymap& densitygrid, bodyid a, std::int32_t searcheda,
                std::int32_t searchedb) {
  body* const bodies = w.bodies.begin();
  bodyrest* const rests = w.bodies.restdata();
  walk wa = startwalk(w.cellgrid, bodies, rests, a, searcheda);
  walk wb = startwalk(w.cellgrid, bodies, rests, a + 1, searchedb);
  lockstep(bodies, wa, wb);
  // The tail step: a was appended to the list b walked, where the plain
  // order's walk of b meets it last, unless b stopped after three overlaps.
  if (settle(w, densitygrid, wa) == searchedb) replay(bodies, wb, a);
  settle(w, densitygrid, wb);
}

// The pass where the processor has no wide lanes: consecutive updates in
// pairs where they are independent, alone where not.
std::int32_t updateinpairs(world& w, densitymap& densitygrid) {
  const bodyid n = w.bodies.size();
  const body* const bodies = w.bodies.begin();
  const bodyrest* const rests = w.bodies.restdata();
  bodyid id = 0;
  std::int32_t together = 0;
  while (id + 1 < n) {
    const std::int32_t searcheda = searchedslot(bodies[id]);
    const std::int32_t searchedb = searchedslot(bodies[id + 1]);
    if (independent(searcheda, rests[id].indexcell, searchedb, rests[id + 1].indexcell)) {
      updatepair(w, densitygrid, id, searcheda, searchedb);
      id += 2;
      together += 2;
    } else {
      updatealone(w, densitygrid, id, searcheda);
      ++id;
    }
  }
  if (id < n) updatealone(w, densitygrid, id, searchedslot(bodies[id]));
  return together;
}

int detectlanes() {
#if ZEMBROLA_LANE_WIDTH >= 4
  __builtin_cpu_init();
#endif
#if ZEMBROLA_LANE_WIDTH >= 8
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
      __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512cd") && __builtin_cpu_supports("popcnt")) {
    return 8;
  }
#endif
#if ZEMBROLA_LANE_WIDTH >= 4
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")) return 4;
#endif
  return 0;
}

}  // namespace

int widestlanes() {
  static const int widest = detectlanes();
  return widest;
}

int lanesfor(int cap) {
  const int widest = widestlanes();
  if (cap >= 8 && widest >= 8) return 8;
  if (cap >= 4 && widest >= 4) return 4;
  return 0;
}

void updatebody(world& w, densitymap& densitygrid, bodyid id) {
  // Only the cell of the position before the move is searched.
  updatealone(w, densitygrid, id, searchedslot(w.bodies[id]));
}

std::int32_t updatebodies(world& w, densitymap& densitygrid) {
#ifdef ZEMBROLA_CHECKGRID
  const auto countsbefore = std::make_unique<densitymap>(densitygrid);
#endif
  std::int32_t together = 0;
  switch (lanesfor(w.lanecap)) {
#if ZEMBROLA_LANE_WIDTH >= 8
    case 8:
      together = updateinlanes8(w, densitygrid);
      break;
#endif
#if ZEMBROLA_LANE_WIDTH >= 4
    case 4:
      together = updateinlanes4(w, densitygrid);
      break;
#endif
    default:
      together = updateinpairs(w, densitygrid);
  }
#ifdef ZEMBROLA_CHECKGRID
  const std::string fault = gridfault(w, *countsbefore, densitygrid);
  if (!fault.empty()) {
    std::fprintf(stderr, "zembrola: the grid is broken after the particle update: %s\n", fault.c_str());
    std::abort();
  }
#endif
  return together;
}

}  // namespace zembrola
