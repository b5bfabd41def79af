#include "sim/update.h"

#include <limits>

#include "sim/collision.h"
#include "sim/lanes.h"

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
  bodyid self;
  bodyid next;  // the next listed particle to test; nobody once over
  // The particle after self in the list walked: the walk steps over self by
  // a select instead of a branch, since no predictor knows where in its list
  // a particle lies. Filing changes no link until the walk is over.
  bodyid afterself;
  int resolved;
  mover held;  // self, moved; written back before its filing

  void moveto(bodyid f) { next = f == self ? afterself : f; }
};

// Everything before the collision walk: keep the old position, move, and
// bounce off the walls. Heavy particles bounce less. Each wall reverses only
// a velocity pointing out of the world; positions are not corrected. The
// tests at 0 are written negated so that a NaN passes them, as it fails
// those at 320.
//
// The x and y walls are lanes of one test, and the reversal is a select: a
// particle of the settled pool crosses the floor line now and then, which
// no predictor can learn. In each lane at most one wall reverses the
// velocity: the far wall's test needs the coordinate at 320 or more, the
// near wall's (on the velocity the far one left) a coordinate not above 0.
// So the near test may read the velocity as it came, and one select does.
inline mover moveandbounce(const body& b, bodyrest& rest) {
  rest.lpos.emplace(b.pos.copy());  // no test whether one is held already
  mover m(b);
  const lanes pos = m.pos + m.vel * motionfactor;
  const lanes far = lanes::both(worldsize);
  const lanes near = lanes::both(0.0);
  const lanes::mask pastfar = (pos >= far) & (m.vel > near);
  const lanes::mask pastnear = (!(pos > near)) & (!(m.vel >= near));
  m.vel = lanes::pick(pastfar | pastnear, -m.vel * rest.wallfactor, m.vel);
  // The floor holds y alone (no x exceeds infinity); a NaN stays.
  const lanes ceiling(std::numeric_limits<double>::infinity(), worldsize);
  m.pos = lanes::pick(pos > ceiling, ceiling, pos);
  return m;
}

// Moves the particle and starts its walk of the list in `slot`.
//
// A walk reads exactly one list, that of the cell searched, and the pairing
// below relies on it: a change that makes the walk search neighbouring cells
// must revisit `independent` and the tail step of `updatepair`.
inline walk startwalk(const cellgrid& grid, body* bodies, bodyrest* rests, bodyid self, std::int32_t slot) {
  const bodylist* list = grid.listat(slot);
  walk w{self, nobody, bodies[self].indexlink.next, 0, moveandbounce(bodies[self], rests[self])};
  w.moveto(list ? list->head : nobody);
  return w;
}

// Tests one listed particle; the walk stops after three resolved overlaps.
inline void walkstep(body* bodies, walk& w) {
  body& other = bodies[w.next];
  w.moveto(other.indexlink.next);
  if (collide(w.held, other)) {
    if (++w.resolved == collisionsperupdate) w.next = nobody;
  }
}

// Everything after the walk: write the particle back, damp, count and file
// at the new position. Returns the slot the particle is filed in.
inline std::int32_t settle(world& w, densitymap& densitygrid, const walk& k) {
  const bodyid id = k.self;
  body& b = w.bodies[id];
  k.held.storeto(b);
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
  walk wa = startwalk(w.cellgrid, bodies, rests, a, searcheda);
  walk wb = startwalk(w.cellgrid, bodies, rests, b, searchedb);

  while (wa.next != nobody && wb.next != nobody) {
    walkstep(bodies, wa);
    walkstep(bodies, wb);
  }
  while (wa.next != nobody) walkstep(bodies, wa);
  while (wb.next != nobody) walkstep(bodies, wb);

  // The tail step: a was appended to the list b walked, where the plain
  // order's walk of b meets it last, unless b stopped after three overlaps.
  if (settle(w, densitygrid, wa) == searchedb && wb.resolved < collisionsperupdate) {
    wb.next = a;
    walkstep(bodies, wb);
  }
  settle(w, densitygrid, wb);
}

}  // namespace

void updatebody(world& w, densitymap& densitygrid, bodyid id) {
  body* const bodies = w.bodies.begin();
  // Only the cell of the position before the move is searched.
  const rawcell before = cellindex(bodies[id].pos);
  walk wk = startwalk(w.cellgrid, bodies, w.bodies.restdata(), id, cellgrid::slotof(before.ix, before.iy));
  while (wk.next != nobody) walkstep(bodies, wk);
  settle(w, densitygrid, wk);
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
