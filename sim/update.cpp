#include "sim/update.h"

namespace zembrola {

namespace {
constexpr double damping = 0.980000019073486328125;  // 0.98f
constexpr double motionfactor = 1.0;
constexpr int collisionsperupdate = 3;
}  // namespace

void updatebody(world& w, densitymap& densitygrid, bodyid id) {
  body* const bodies = w.bodies.begin();
  body& b = bodies[id];
  bodyrest& rest = w.bodies.restdata()[id];
  rest.lpos = b.pos.copy();
  const rawcell before = cellindex(b.pos);

  b.pos.applyadd(b.vel.scale(motionfactor));

  // Heavy particles bounce less. Each wall reverses only a velocity pointing
  // out of the world; positions are not corrected. The tests at 0 are
  // written negated so that a NaN passes them, as it fails those at 320.
  const double k = rest.wallfactor;
  if (b.pos.x >= worldsize && b.vel.x > 0.0) b.vel.x = -b.vel.x * k;
  if (!(b.pos.x > 0.0) && !(b.vel.x >= 0.0)) b.vel.x = -b.vel.x * k;
  if (b.pos.y >= worldsize && b.vel.y > 0.0) b.vel.y = -b.vel.y * k;
  if (!(b.pos.y > 0.0) && !(b.vel.y >= 0.0)) b.vel.y = -b.vel.y * k;
  if (b.pos.y > worldsize) b.pos.y = worldsize;

  // Only the cell of the position before the move is searched, and at most
  // three overlaps are resolved.
  if (const bodylist* list = w.cellgrid.celllist(before.ix, before.iy)) {
    int resolved = 0;
    for (bodyid f = list->head; f != nobody; f = bodies[f].indexlink.next) {
      if (f == id) continue;
      body& other = bodies[f];
      if (b.overlaps(other)) {
        b.handlecollision(other);
        if (++resolved == collisionsperupdate) break;
      }
    }
  }

  b.vel.applyscale(damping);

  const rawcell after = cellindex(b.pos);
  countcell(densitygrid, after.ix, after.iy);
  w.cellgrid.filebody(w.bodies, id, after.ix, after.iy);
}

void updatebodies(world& w, densitymap& densitygrid) {
  const bodyid n = static_cast<bodyid>(w.bodies.size());
  for (bodyid id = 0; id < n; ++id) updatebody(w, densitygrid, id);
}

}  // namespace zembrola
