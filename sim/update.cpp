#include "sim/update.h"

#include "sim/collision.h"

#ifdef ZEMBROLA_CHECKGRID
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "sim/gridcheck.h"
#endif

namespace zembrola {

namespace {
constexpr double motionfactor = 1.0;

// One particle's collision walk in progress.
struct walk {
  bodyid self = nobody;
  bodyid next = nobody;  // the next listed particle to test; nobody once over
  int resolved = 0;
};

// Everything before the collision walk: keep the old position, move, and
// bounce off the walls. Heavy particles bounce less. Each wall reverses only
// a velocity pointing out of the world; positions are not corrected. The
// tests at 0 are written negated so that a NaN passes them, as it fails
// those at 320.
inline void moveandbounce(body& b, bodyrest& rest) {
  rest.lpos.emplace(b.pos.copy());  // no test whether one is held already
  b.pos.applyadd(b.vel.scale(motionfactor));
  const double k = rest.wallfactor;
  if (b.pos.x >= worldsize && b.vel.x > 0.0) b.vel.x = -b.vel.x * k;
  if (!(b.pos.x > 0.0) && !(b.vel.x >= 0.0)) b.vel.x = -b.vel.x * k;
  if (b.pos.y >= worldsize && b.vel.y > 0.0) b.vel.y = -b.vel.y * k;
  if (!(b.pos.y > 0.0) && !(b.vel.y >= 0.0)) b.vel.y = -b.vel.y * k;
  if (b.pos.y > worldsize) b.pos.y = worldsize;
}

// A walk reads exactly one list, that of the cell searched, and the pairing
// below relies on it: a change that makes the walk search neighbouring cells
// must revisit `independent` and the tail step of `updatepair`.
inline walk startwalk(const cellgrid& grid, bodyid self, std::int32_t slot) {
  const bodylist* list = grid.listat(slot);
  return {self, list ? list->head : nobody, 0};
}

// Tests one listed particle: the walk skips the particle itself and stops
// after three resolved overlaps.
inline void walkstep(body* bodies, walk& w) {
  const bodyid f = w.next;
  body& other = bodies[f];
  w.next = other.indexlink.next;
  if (f == w.self) return;
  body& b = bodies[w.self];
  if (collide(b, other)) {
    if (++w.resolved == collisionsperupdate) w.next = nobody;
  }
}

// Everything after the walk: damp, count and file at the new position.
// Returns the slot the particle is filed in.
inline std::int32_t settle(world& w, densitymap& densitygrid, bodyid id) {
  body& b = w.bodies[id];
  b.vel.applyscale(damping);
  const rawcell after = cellindex(b.pos);
  // Inside the grid a cell's slot is its index in the counts too, so the
  // count and the filing share one index.
  const std::int32_t slot = cellgrid::slotof(after.ix, after.iy);
  if (ingrid(after.ix, after.iy)) densitygrid.countslot(slot);
  w.cellgrid.fileinslot(w.bodies, id, slot, after);
  return slot;
}

// Two consecutive updates worked side by side. The walk is one long chain
// of dependent loads, square roots and divisions; two independent chains in
// lockstep keep the loads and the divider busy while the other one waits.
//
// Invariant: a and b go side by side only when neither walk can meet what the
// other update changes; a's filing, replayed as b's last test, is the one cross-effect.
// Why the result is then the plain order's, bit for bit: docs/design.md,
// "Why two updates side by side give the plain order".
bool independent(std::int32_t searcheda, std::int32_t listeda, std::int32_t searchedb,
                 std::int32_t listedb) {
  return searcheda != searchedb && listedb != searcheda && listeda != searchedb;
}

// Updates a and the particle after it side by side; the caller has checked
// that they are independent.
void updatepair(world& w, densitymap& densitygrid, bodyid a, std::int32_t searcheda,
                std::int32_t searchedb) {
  body* const bodies = w.bodies.begin();
  bodyrest* const rests = w.bodies.restdata();
  const bodyid b = a + 1;
  moveandbounce(bodies[a], rests[a]);
  moveandbounce(bodies[b], rests[b]);
  walk wa = startwalk(w.cellgrid, a, searcheda);
  walk wb = startwalk(w.cellgrid, b, searchedb);

  while (wa.next != nobody && wb.next != nobody) {
    walkstep(bodies, wa);
    walkstep(bodies, wb);
  }
  while (wa.next != nobody) walkstep(bodies, wa);
  while (wb.next != nobody) walkstep(bodies, wb);

  // The tail step: a was appended to the list b walked, where the plain
  // order's walk of b meets it last, unless b stopped after three overlaps.
  if (settle(w, densitygrid, a) == searchedb && wb.resolved < collisionsperupdate) {
    wb.next = a;
    walkstep(bodies, wb);
  }
  settle(w, densitygrid, b);
}

}  // namespace

void updatebody(world& w, densitymap& densitygrid, bodyid id) {
  body* const bodies = w.bodies.begin();
  body& b = bodies[id];
  // Only the cell of the position before the move is searched.
  const rawcell before = cellindex(b.pos);
  moveandbounce(b, w.bodies.restdata()[id]);
  walk wk = startwalk(w.cellgrid, id, cellgrid::slotof(before.ix, before.iy));
  while (wk.next != nobody) walkstep(bodies, wk);
  settle(w, densitygrid, id);
}

std::int32_t updatebodies(world& w, densitymap& densitygrid) {
#ifdef ZEMBROLA_CHECKGRID
  const auto countsbefore = std::make_unique<densitymap>(densitygrid);
#endif
  const bodyid n = w.bodies.size();
  const body* const bodies = w.bodies.begin();
  const bodyrest* const rests = w.bodies.restdata();
  bodyid id = 0;
  std::int32_t together = 0;
  while (id + 1 < n) {
    const rawcell ca = cellindex(bodies[id].pos);
    const rawcell cb = cellindex(bodies[id + 1].pos);
    const std::int32_t searcheda = cellgrid::slotof(ca.ix, ca.iy);
    const std::int32_t searchedb = cellgrid::slotof(cb.ix, cb.iy);
    if (independent(searcheda, rests[id].indexcell, searchedb, rests[id + 1].indexcell)) {
      updatepair(w, densitygrid, id, searcheda, searchedb);
      id += 2;
      together += 2;
    } else {
      updatebody(w, densitygrid, id);
      ++id;
    }
  }
  if (id < n) updatebody(w, densitygrid, id);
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
