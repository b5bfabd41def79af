// Walks in lanes: up to L::width consecutive updates that cannot reach each
// other (the pairs' test, for every two of them) worked together, one walk
// a lane, each step testing one listed particle in every lane. Nothing
// branches on a test's outcome: each lane's push, its count and its stop are
// selects. Then the particles settle in order, and each walk first tests the
// particles that earlier lanes filed into its list, as the plain order's
// walk meets them at the end of it. Why the result is the plain order's, bit
// for bit: docs/design.md, "Why walks in lanes give the plain order".
//
// One source for every width: a file per width includes this one after
// defining ZEMBROLA_LANES_TARGET as the target attribute of that width's
// instructions, so that only its functions use them (sim/lanes4.cpp,
// sim/lanes8.cpp).
#pragma once

#ifndef ZEMBROLA_LANES_TARGET
#error "define ZEMBROLA_LANES_TARGET before including sim/lanewalk.h"
#endif

#include <cstdint>
#include <limits>

#include "sim/collision.h"
#include "sim/lanes.h"
#include "sim/walk.h"

namespace zembrola::inlanes {

static_assert(sizeof(body) == 64, "a particle's record is found at its id times 64");

// The walks of one group, lane by lane in vectors: the moved particle
// (position, velocity, radius, weight), the particle the lane reads next,
// and how many overlaps the walk resolved. A step works the overlap test
// and the push of every lane, and the exchange of momentum of the step
// before: no position of a walk depends on a velocity, so the divisions of
// the exchange need not hold up the next push. The listed particle's
// velocity is read with its position, and nothing else changes it before
// its exchange.
//
// Which particle a lane reads next follows the list's links alone, never a
// test's outcome, so the loads of the next step need not wait for this one:
// a walk stopped after three overlaps reads on along its list, and a lane
// whose list has ended reads its own particle, writing each back unchanged.
// Neither is seen: the lane's list and its particle are no other lane's,
// and its own particle is written from the lane when it settles. So every
// lane reads and writes in every step, without masks.
template <class L>
struct group {
  using reals = typename L::reals;
  using ids = typename L::ids;
  using mask = typename L::mask;
  static constexpr int width = L::width;

  body* bodies;
  reals x, y, vx, vy, radius, imass;
  ids cursor, self, afterself, resolved;
  mask going;  // the lanes whose walk goes on

  // The exchange still to be made: the push along (sx, sy), its squared
  // length, the pair's weights, the listed particle's velocity and where it
  // is, in the lanes that pushed.
  reals sx, sy, length2, weights, otherimass, othervx, othervy;
  alignas(64) std::int64_t otherat[width];
  mask pushed;

  // Starts the walks of particles `first` to `first` + `count` - 1, whose
  // searched slots are `searched`: keeps each old position, moves the
  // particles and bounces them off the walls, as `moveandbounce` does, lane
  // by lane, and finds where each walk begins. A lane without a particle
  // holds the first lane's and is over from the start.
  ZEMBROLA_LANES_TARGET void start(world& w, bodyid first, int count, const std::int32_t* searched) {
    bodies = w.bodies.begin();
    bodyrest* const rests = w.bodies.restdata();
    alignas(64) std::int64_t at[width];
    alignas(64) std::int64_t n[3][width];  // where each walk begins, its particle, the one after
    alignas(64) double wallfactor[width];
    for (int k = 0; k < width; ++k) {
      const bodyid id = k < count ? first + k : first;
      at[k] = std::int64_t{id} * static_cast<std::int64_t>(sizeof(body));
      n[1][k] = id;
      wallfactor[k] = rests[id].wallfactor;
      n[0][k] = id;
      n[2][k] = nobody;
      if (k < count) {
        rests[id].lpos.emplace(bodies[id].pos.copy());
        const bodylist* list = w.cellgrid.listat(searched[k]);
        const bodyid head = list ? list->head : nobody;
        const bodyid after = bodies[id].indexlink.next;
        const bodyid begin = head == id ? after : head;
        if (begin != nobody) n[0][k] = begin;
        n[2][k] = after;
      }
    }
    reals ox, oy;
    L::loadpairs(&bodies->pos, at, ox, oy);
    L::loadpairs(&bodies->vel, at, othervx, othervy);
    L::loadpairs(&bodies->radius, at, radius, imass);  // adjacent fields
    for (int k = 0; k < width; ++k) otherat[k] = at[k];

    const reals far = L::all(worldsize);
    const reals near = L::all(0.0);
    const reals k = L::load(wallfactor);
    const reals mx = L::add(ox, L::mul(othervx, L::all(motionfactor)));
    const reals my = L::add(oy, L::mul(othervy, L::all(motionfactor)));
    const mask outx = L::either(L::both(L::greaterequal(mx, far), L::greater(othervx, near)),
                                L::butnot(L::butnot(L::every(), L::greater(mx, near)), L::greaterequal(othervx, near)));
    const mask outy = L::either(L::both(L::greaterequal(my, far), L::greater(othervy, near)),
                                L::butnot(L::butnot(L::every(), L::greater(my, near)), L::greaterequal(othervy, near)));
    vx = L::pick(outx, L::mul(L::negate(othervx), k), othervx);
    vy = L::pick(outy, L::mul(L::negate(othervy), k), othervy);
    x = mx;
    y = L::pick(L::greater(my, far), far, my);

    cursor = L::loadids(n[0]);
    self = L::loadids(n[1]);
    afterself = L::loadids(n[2]);
    resolved = L::allids(0);
    going = L::butnot(L::every(), L::equal(cursor, self));
    pushed = L::none();
    const reals zero = L::all(0.0);
    sx = sy = length2 = weights = otherimass = zero;
  }

  // The walks as plain walks again, to go on or to settle.
  ZEMBROLA_LANES_TARGET void storeto(walk* walks, int count) const {
    alignas(64) double v[6][width];
    alignas(64) std::int64_t n[4][width];
    L::store(v[0], x);
    L::store(v[1], y);
    L::store(v[2], vx);
    L::store(v[3], vy);
    L::store(v[4], radius);
    L::store(v[5], imass);
    L::storeids(n[0], L::pickids(going, cursor, L::allids(nobody)));
    L::storeids(n[1], resolved);
    L::storeids(n[2], self);
    L::storeids(n[3], afterself);
    for (int k = 0; k < count; ++k) {
      walk& w = walks[k];
      w.self = static_cast<bodyid>(n[2][k]);
      w.next = static_cast<bodyid>(n[0][k]);
      w.afterself = static_cast<bodyid>(n[3][k]);
      w.resolved = static_cast<int>(n[1][k]);
      w.held.pos = lanes(v[0][k], v[1][k]);
      w.held.vel = lanes(v[2][k], v[3][k]);
      w.held.radius = v[4][k];
      w.held.imass = v[5][k];
    }
  }

  // The lanes still walking.
  ZEMBROLA_LANES_TARGET int walking() const { return __builtin_popcount(L::bits(going)); }

  // One listed particle tested, and pushed where it overlaps, in every lane
  // still walking; then the exchange of the step before.
  ZEMBROLA_LANES_TARGET void step() {
    const ids offset = L::template shiftup<6>(cursor);
    alignas(64) std::int64_t at[width];
    L::storeids(at, offset);
    reals ox, oy, oradius, oimass, ovx, ovy;
    L::loadpairs(&bodies->pos, at, ox, oy);
    L::loadpairs(&bodies->radius, at, oradius, oimass);  // adjacent fields
    L::loadpairs(&bodies->vel, at, ovx, ovy);
    const ids link = L::gatherint(&bodies->indexlink.next, offset);

    // The overlap test as `overlapping` makes it: the squared distance
    // decides where it lies clearly to one side of the squared radius sum,
    // the root elsewhere. The root is needed for the push anyway.
    const reals dx = L::sub(x, ox);
    const reals dy = L::sub(y, oy);
    const reals q = L::add(L::mul(dx, dx), L::mul(dy, dy));
    const reals s = L::add(radius, oradius);
    const reals l = L::sqrt(q);
    const reals s2 = L::mul(s, s);
    const mask byroot = L::butnot(L::every(), L::greaterequal(l, s));
    const mask inside = L::less(q, L::mul(s2, L::all(1.0 - 0x1p-40)));
    const mask outside = L::greater(q, L::mul(s2, L::all(1.0 + 0x1p-40)));
    const mask bysquares = L::greater(s, L::all(1e-100));
    const mask overlap = L::either(L::both(bysquares, L::either(inside, L::butnot(byroot, outside))),
                                   L::butnot(byroot, bysquares));
    const mask hit = L::both(going, overlap);

    // The push, where it has a direction: positive and finite squared
    // length, as its root is.
    const reals t = L::div(L::sub(s, l), l);
    const reals px = L::mul(dx, t);
    const reals py = L::mul(dy, t);
    const reals p2 = L::add(L::mul(px, px), L::mul(py, py));
    const mask push = L::both(hit, L::both(L::greater(p2, L::all(0.0)),
                                          L::less(p2, L::all(std::numeric_limits<double>::infinity()))));
    const reals m = L::add(imass, oimass);
    x = L::pick(push, L::add(x, L::mul(px, L::div(imass, m))), x);
    y = L::pick(push, L::add(y, L::mul(py, L::div(imass, m))), y);
    const reals oshare = L::div(oimass, m);
    L::storepairs(&bodies->pos, at, L::pick(push, L::sub(ox, L::mul(px, oshare)), ox),
                  L::pick(push, L::sub(oy, L::mul(py, oshare)), oy));

    exchange();
    sx = px;
    sy = py;
    length2 = p2;
    weights = m;
    otherimass = oimass;
    othervx = ovx;
    othervy = ovy;
    for (int k = 0; k < width; ++k) otherat[k] = at[k];
    pushed = push;

    // The walk steps over its own particle, and stops after three overlaps.
    const ids after = L::pickids(L::equal(link, self), afterself, link);
    const mask ended = L::equal(after, L::allids(nobody));
    resolved = L::pickids(hit, L::addids(resolved, L::allids(1)), resolved);
    const mask stop = L::both(hit, L::equal(resolved, L::allids(collisionsperupdate)));
    going = L::butnot(L::butnot(going, stop), ended);
    cursor = L::pickids(L::either(ended, L::equal(cursor, self)), self, after);
  }

  // The exchange of momentum of the last step, as `respond` makes it: along
  // the push normalised, where the pair approaches.
  ZEMBROLA_LANES_TARGET void exchange() {
    const reals depth = L::sqrt(length2);
    const reals nx = L::div(sx, depth);
    const reals ny = L::div(sy, depth);
    const reals dv = L::add(L::mul(L::sub(vx, othervx), nx), L::mul(L::sub(vy, othervy), ny));
    const mask approaching = L::butnot(pushed, L::greater(dv, L::all(0.0)));
    const reals j = L::mul(L::div(L::mul(dv, L::all(impulsefactor)), weights), L::all(impulsescale));
    const reals jx = L::mul(sx, j);
    const reals jy = L::mul(sy, j);
    vx = L::pick(approaching, L::add(vx, L::mul(jx, imass)), vx);
    vy = L::pick(approaching, L::add(vy, L::mul(jy, imass)), vy);
    L::storepairs(&bodies->vel, otherat, L::pick(approaching, L::sub(othervx, L::mul(jx, otherimass)), othervx),
                  L::pick(approaching, L::sub(othervy, L::mul(jy, otherimass)), othervy));
    pushed = L::none();
  }
};

// Updates `count` consecutive particles from `first` (2 to L::width), whose
// walks cannot reach each other, and whose searched slots are `searched`.
template <class L>
ZEMBROLA_LANES_TARGET void updategroup(world& w, densitymap& densitygrid, bodyid first, int count,
                                       const std::int32_t* searched) {
  constexpr int width = L::width;
  // When two lanes are left, they go on as two plain walks in lockstep: a
  // step of the vectors costs as much with two lanes as with all. (Four
  // lanes measured faster so than with one plain walk left.)
  constexpr int plainwalks = 2;
  body* const bodies = w.bodies.begin();

  group<L> g;
  g.start(w, first, count, searched);
  while (g.walking() > plainwalks) g.step();
  g.exchange();
  walk walks[width];
  g.storeto(walks, count);
  L::leave();  // the plain code after this one runs without the wide registers

  walk* left[plainwalks];
  int nleft = 0;
  for (int k = 0; k < count; ++k) {
    if (walks[k].next != nobody) left[nleft++] = &walks[k];
  }
  if (nleft == 2) {
    walk a = *left[0];
    walk b = *left[1];
    lockstep(bodies, a, b);
    *left[0] = a;
    *left[1] = b;
  } else if (nleft == 1) {
    walk a = *left[0];
    while (a.next != nobody) walkstep(bodies, a);
    *left[0] = a;
  }

  std::int32_t filed[width];
  for (int k = 0; k < count; ++k) {
    for (int j = 0; j < k; ++j) {
      if (filed[j] == searched[k]) replay(bodies, walks[k], first + j);
    }
    filed[k] = settle(w, densitygrid, walks[k]);
  }
}

// The whole pass: from each particle on, the longest run of consecutive
// updates up to L::width that are independent two by two goes in lanes; a
// particle that can go with none after it goes alone.
template <class L>
ZEMBROLA_LANES_TARGET std::int32_t updatebodies(world& w, densitymap& densitygrid) {
  constexpr int width = L::width;
  const bodyid n = w.bodies.size();
  const body* const bodies = w.bodies.begin();
  const bodyrest* const rests = w.bodies.restdata();
  std::int32_t together = 0;
  bodyid id = 0;
  while (id < n) {
    std::int32_t searched[width];
    std::int32_t listed[width];
    int count = 0;
    while (count < width && id + count < n) {
      const std::int32_t s = searchedslot(bodies[id + count]);
      const std::int32_t l = rests[id + count].indexcell;
      bool clash = false;
      for (int j = 0; j < count; ++j) clash |= !independent(searched[j], listed[j], s, l);
      if (clash) break;
      searched[count] = s;
      listed[count] = l;
      ++count;
    }
    if (count == 1) {
      updatealone(w, densitygrid, id, searched[0]);
    } else {
      updategroup<L>(w, densitygrid, id, count, searched);
      together += count;
    }
    id += count;
  }
  return together;
}

}  // namespace zembrola::inlanes
