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
// and how many overlaps the walk resolved. A step works the overlap test and the push of
// every lane, and the exchange of momentum of the step before: no position
// of a walk depends on a velocity, so the divisions of the exchange need not
// hold up the next push. The listed particle's velocity is read with its
// position, and nothing else changes it before its exchange.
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
  ids otheroffset;
  mask pushed;

  ZEMBROLA_LANES_TARGET void load(const walk* walks, int count) {
    alignas(64) double v[6][width];
    alignas(64) std::int64_t n[4][width];
    for (int k = 0; k < width; ++k) {
      const walk& w = walks[k];
      v[0][k] = w.held.pos.x();
      v[1][k] = w.held.pos.y();
      v[2][k] = w.held.vel.x();
      v[3][k] = w.held.vel.y();
      v[4][k] = w.held.radius;
      v[5][k] = w.held.imass;
      // A lane without a particle reads the first lane's.
      n[1][k] = k < count ? w.self : walks[0].self;
      n[0][k] = w.next != nobody ? w.next : n[1][k];
      n[2][k] = w.afterself;
      n[3][k] = w.resolved;
    }
    x = L::load(v[0]);
    y = L::load(v[1]);
    vx = L::load(v[2]);
    vy = L::load(v[3]);
    radius = L::load(v[4]);
    imass = L::load(v[5]);
    cursor = L::loadids(n[0]);
    self = L::loadids(n[1]);
    afterself = L::loadids(n[2]);
    resolved = L::loadids(n[3]);
    going = L::butnot(L::every(), L::equal(cursor, self));
    pushed = L::none();
    const reals zero = L::all(0.0);
    sx = sy = length2 = weights = otherimass = zero;
    // Nothing is exchanged before the first step: the lanes write their own
    // particles' velocities back as they are.
    otheroffset = L::template shiftup<6>(self);
    othervx = L::gather(&bodies->vel.x, otheroffset);
    othervy = L::gather(&bodies->vel.y, otheroffset);
  }

  ZEMBROLA_LANES_TARGET void storeto(walk* walks) const {
    alignas(64) double v[4][width];
    alignas(64) std::int64_t n[2][width];
    L::store(v[0], x);
    L::store(v[1], y);
    L::store(v[2], vx);
    L::store(v[3], vy);
    L::storeids(n[0], L::pickids(going, cursor, L::allids(nobody)));
    L::storeids(n[1], resolved);
    for (int k = 0; k < width; ++k) {
      walk& w = walks[k];
      w.held.pos = lanes(v[0][k], v[1][k]);
      w.held.vel = lanes(v[2][k], v[3][k]);
      w.next = static_cast<bodyid>(n[0][k]);
      w.resolved = static_cast<int>(n[1][k]);
    }
  }

  // The lanes still walking.
  ZEMBROLA_LANES_TARGET int walking() const { return __builtin_popcount(L::bits(going)); }

  // One listed particle tested, and pushed where it overlaps, in every lane
  // still walking; then the exchange of the step before.
  ZEMBROLA_LANES_TARGET void step() {
    const ids offset = L::template shiftup<6>(cursor);
    const reals ox = L::gather(&bodies->pos.x, offset);
    const reals oy = L::gather(&bodies->pos.y, offset);
    const reals oradius = L::gather(&bodies->radius, offset);
    const reals oimass = L::gather(&bodies->imass, offset);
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
    L::storepairs(&bodies->pos, offset, L::pick(push, L::sub(ox, L::mul(px, oshare)), ox),
                  L::pick(push, L::sub(oy, L::mul(py, oshare)), oy));
    const reals ovx = L::gather(&bodies->vel.x, offset);
    const reals ovy = L::gather(&bodies->vel.y, offset);

    exchange();
    sx = px;
    sy = py;
    length2 = p2;
    weights = m;
    otherimass = oimass;
    othervx = ovx;
    othervy = ovy;
    otheroffset = offset;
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
    L::storepairs(&bodies->vel, otheroffset, L::pick(approaching, L::sub(othervx, L::mul(jx, otherimass)), othervx),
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
  // When this few lanes are left, they go on as plain walks: a step of the
  // vectors costs as much with one lane as with all.
  constexpr int plainwalks = width / 4;
  static_assert(plainwalks <= 2);
  body* const bodies = w.bodies.begin();
  bodyrest* const rests = w.bodies.restdata();

  walk walks[width];
  for (int k = 0; k < count; ++k) walks[k] = startwalk(w.cellgrid, bodies, rests, first + k, searched[k]);
  for (int k = count; k < width; ++k) walks[k] = walk{nobody, nobody, nobody, 0, mover()};

  group<L> g;
  g.bodies = bodies;
  g.load(walks, count);
  bool stepped = false;
  while (g.walking() > plainwalks) {
    g.step();
    stepped = true;
  }
  if (stepped) {
    g.exchange();
    g.storeto(walks);
  }
  L::leave();  // the plain code after this one runs without the wide registers

  walk* left[2];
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
