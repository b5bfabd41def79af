// One particle's update in parts: the move and the wall bounce, the walk of
// its cell's list that resolves its overlaps, and the settling (damping,
// counting, filing). The plain update, the pairs and the lanes are all made
// of these parts, so they work each particle alike.
#pragma once

#include <cstdint>
#include <limits>

#include "sim/body.h"
#include "sim/cellgrid.h"
#include "sim/collision.h"
#include "sim/densitymap.h"
#include "sim/lanes.h"
#include "sim/update.h"
#include "sim/world.h"

namespace zembrola {

inline constexpr double motionfactor = 1.0;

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
// A walk reads exactly one list, that of the cell searched, and the pairs
// and the lanes rely on it: a change that makes the walk search
// neighbouring cells must revisit `independent` and the tail steps.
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

// Two walks to their ends, in lockstep while both go on: two independent
// chains keep the loads and the divider busy while the other one waits.
inline void lockstep(body* bodies, walk& a, walk& b) {
  while (a.next != nobody && b.next != nobody) {
    walkstep(bodies, a);
    walkstep(bodies, b);
  }
  while (a.next != nobody) walkstep(bodies, a);
  while (b.next != nobody) walkstep(bodies, b);
}

// The test that the plain order's walk makes at the end of its list, of a
// particle `f` filed there by an earlier update worked beside it, unless
// the walk has stopped after three overlaps.
inline void replay(body* bodies, walk& w, bodyid f) {
  if (w.resolved < collisionsperupdate) {
    w.next = f;
    walkstep(bodies, w);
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

// Whether updates a and then b can be worked side by side: neither walk can
// meet what the other update changes, and a's filing, replayed as b's last
// test, is the one cross-effect. Why the result is then the plain order's,
// bit for bit: docs/design.md, "Why two updates side by side give the plain
// order".
inline bool independent(std::int32_t searcheda, std::int32_t listeda, std::int32_t searchedb,
                        std::int32_t listedb) {
  return searcheda != searchedb && listedb != searcheda && listeda != searchedb;
}

// The whole update of one particle on its own, its cell's slot known.
inline void updatealone(world& w, densitymap& densitygrid, bodyid id, std::int32_t searched) {
  walk wk = startwalk(w.cellgrid, w.bodies.begin(), w.bodies.restdata(), id, searched);
  while (wk.next != nobody) walkstep(w.bodies.begin(), wk);
  settle(w, densitygrid, wk);
}

// The slot of the list that a particle's update searches: its cell before
// the move.
inline std::int32_t searchedslot(const body& b) {
  const rawcell before = cellindex(b.pos);
  return cellgrid::slotof(before.ix, before.iy);
}

}  // namespace zembrola
