#include "sim/update.h"

#include "app/startup.h"
#include "input/pointerforces.h"
#include "platform/random.h"

#include "sim/cellindex.h"
#include "sim/collision.h"
#include "sim/densitymap.h"
#include "sim/world.h"

#include <gtest/gtest.h>

#include "tests/support/testsupport.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace zembrola {
namespace {

using testsupport::samebits;
using testsupport::total;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

constexpr double restitution = wallrestitution;

// The same bits (so +0 and -0 differ), or both NaN.
bool sameval(double a, double b) { return samebits(a, b) || (std::isnan(a) && std::isnan(b)); }

bool samestate(const body& a, const body& b) {
  return samebits(a.pos.x, b.pos.x) && samebits(a.pos.y, b.pos.y) && samebits(a.vel.x, b.vel.x) &&
         samebits(a.vel.y, b.vel.y);
}

// The same, but any NaN for any NaN: which NaN an operation on two NaNs
// gives depends on the order in which the compiler takes the operands, and
// the dump writes every NaN alike.
bool samevalues(const body& a, const body& b) {
  return sameval(a.pos.x, b.pos.x) && sameval(a.pos.y, b.pos.y) && sameval(a.vel.x, b.vel.x) &&
         sameval(a.vel.y, b.vel.y);
}

std::int32_t slotof(std::int32_t column, std::int32_t row) { return column * gridsize + row; }

// 600 random particles, partly outside the walls; one in every `crowding`
// is put in a crowd in the middle.
void addcrowd(world& w, std::uint32_t seed, int crowding) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> pos(-10.0, 330.0);
  std::uniform_real_distribution<double> crowd(150.0, 170.0);
  std::uniform_real_distribution<double> vel(-3.0, 3.0);
  std::uniform_real_distribution<double> mass(2.0, 28.0);
  std::uniform_real_distribution<double> radius(2.25, 4.0);
  for (int i = 0; i < 600; ++i) {
    const bool crowded = i % crowding == 0;
    const double x = crowded ? crowd(gen) : pos(gen);
    const double y = crowded ? crowd(gen) : pos(gen);
    const double m = mass(gen);
    const double r = radius(gen);
    const double vx = vel(gen);
    body::Create(w.bodies, m, r, x, y).vel.set(vx, vel(gen));
  }
}

class Update : public testing::Test {
 protected:
  bodyid add(double mass, double radius, double x, double y, double vx = 0.0, double vy = 0.0) {
    body::Create(w->bodies, mass, radius, x, y).vel.set(vx, vy);
    return w->bodies.extras(w->bodies.size() - 1).link;
  }
  body& at(bodyid id) { return w->bodies[id]; }
  bodyrest& restof(bodyid id) { return w->bodies.rest(id); }

  std::vector<bodyid> listed(std::int32_t ix, std::int32_t iy) const {
    return testsupport::listed(w->cellgrid, w->bodies, ix, iy);
  }

  std::unique_ptr<world> w = std::make_unique<world>();
  std::unique_ptr<densitymap> density = std::make_unique<densitymap>();
};

// The tuning constants that are single-precision literals, each the exact
// double that its float widens to.
TEST(UpdateConstants, SinglePrecisionLiteralsWidenExactly) {
  struct Case {
    const char* name;
    double value, exact;
  };
  const Case cases[] = {
      {"damping", damping, 0.980000019073486328125},
      {"wallrestitution", wallrestitution, 0.89999997615814208984375},
      {"impulsefactor", impulsefactor, -2.2000000476837158203125},
      {"impulsescale", impulsescale, 0.100000001490116119384765625},
      {"pullfactor", pullfactor, 0.100000001490116119384765625},
  };
  for (const Case& c : cases) EXPECT_TRUE(samebits(c.value, c.exact)) << c.name;
}

TEST_F(Update, LoneParticleExamplesAreExact) {
  struct Case {
    const char* what;
    double mass, x, y, vx, vy;
    double px, py, evx, evy;
    std::int32_t ix, iy;
  };
  const Case cases[] = {
      {"floor", 6.0, 100.0, 319.0, 0.0, 2.0,  //
       100.0, 320.0, 0.0 * damping, -(2.0) * (restitution / (6.0 / 3.0)) * damping, 40, 127},
      {"left wall", 2.0, 1.0, 50.0, -3.0, 0.0,  //
       -2.0, 50.0, -(-3.0) * (restitution / 1.0) * damping, 0.0 * damping, 0, 20},
      {"ceiling", 28.0, 200.0, 10.0, 5.0, -12.0,  //
       205.0, -2.0, 5.0 * damping, -(-12.0) * (restitution / (28.0 / 3.0)) * damping, 82, 0},
  };
  for (const Case& c : cases) {
    w = std::make_unique<world>();
    density = std::make_unique<densitymap>();
    const bodyid id = add(c.mass, 3.0, c.x, c.y, c.vx, c.vy);
    updatebodies(*w, *density);

    const body& b = at(id);
    EXPECT_EQ(b.pos.x, c.px) << c.what;
    EXPECT_EQ(b.pos.y, c.py) << c.what;
    EXPECT_EQ(b.vel.x, c.evx) << c.what;
    EXPECT_EQ(b.vel.y, c.evy) << c.what;
    const bodyrest& rest = restof(id);
    ASSERT_TRUE(rest.lpos.has_value()) << c.what;
    EXPECT_EQ(rest.lpos->x, c.x) << c.what;
    EXPECT_EQ(rest.lpos->y, c.y) << c.what;
    EXPECT_EQ((*density)(c.ix, c.iy), 1) << c.what;
    EXPECT_EQ(total(*density), 1) << c.what;
    EXPECT_EQ(listed(c.ix, c.iy), std::vector<bodyid>{id}) << c.what;
  }

  // Rounded values of the three, as a check on the arithmetic above.
  EXPECT_NEAR(-(2.0) * (restitution / (6.0 / 3.0)) * damping, -0.881999994, 1e-9);
  EXPECT_NEAR(-(-3.0) * (restitution / 1.0) * damping, 2.645999981, 1e-9);
  EXPECT_NEAR(-(-12.0) * (restitution / (28.0 / 3.0)) * damping, 1.133999992, 1e-9);
  EXPECT_NEAR(5.0 * damping, 4.900000095, 1e-9);
}

TEST_F(Update, WallsReverseOnlyOutwardVelocities) {
  // Mass 1, so the full restitution applies.
  const double k = restitution / 1.0;
  struct Case {
    const char* what;
    double x, y, vx, vy;     // before the move
    double px, py, evx, evy;  // after the step
  };
  const Case cases[] = {
      {"at x = 320, still", 320.0, 100.0, 0.0, 0.0, 320.0, 100.0, 0.0, 0.0},
      {"reaches x = 320", 319.5, 100.0, 0.5, 0.0, 320.0, 100.0, -(0.5) * k * damping, 0.0},
      {"beyond x = 320, coming back", 330.0, 100.0, -1.0, 0.0, 329.0, 100.0, -1.0 * damping, 0.0},
      {"reaches x = 0", 1.0, 100.0, -1.0, 0.0, 0.0, 100.0, -(-1.0) * k * damping, 0.0},
      {"at x = 0, still", 0.0, 100.0, 0.0, 0.0, 0.0, 100.0, 0.0, 0.0},
      {"below x = 0, coming back", -4.0, 100.0, 1.5, 0.0, -2.5, 100.0, 1.5 * damping, 0.0},
      {"through the floor", 50.0, 320.0, 0.0, 10.0, 50.0, 320.0, 0.0, -(10.0) * k * damping},
      {"below the floor, rising", 50.0, 335.0, 0.0, -5.0, 50.0, 320.0, 0.0, -5.0 * damping},
      {"reaches y = 0", 50.0, 0.5, 0.0, -0.5, 50.0, 0.0, 0.0, -(-0.5) * k * damping},
      {"into a corner", 319.0, 319.0, 2.0, 3.0, 321.0, 320.0, -(2.0) * k * damping,
       -(3.0) * k * damping},
      {"into the other corner", 1.0, 1.0, -2.0, -3.0, -1.0, -2.0, -(-2.0) * k * damping,
       -(-3.0) * k * damping},
      // A NaN coordinate fails the tests at 320 and passes those at 0.
      {"NaN x, moving left", nan, 100.0, -1.0, 0.0, nan, 100.0, -(-1.0) * k * damping, 0.0},
      {"NaN x, moving right", nan, 100.0, 1.0, 0.0, nan, 100.0, 1.0 * damping, 0.0},
      {"NaN y, moving up", 50.0, nan, 0.0, -1.0, 50.0, nan, 0.0, -(-1.0) * k * damping},
      {"NaN y, moving down", 50.0, nan, 0.0, 5.0, 50.0, nan, 0.0, 5.0 * damping},
      {"NaN velocity", 50.0, 50.0, nan, 2.0, nan, 52.0, nan, 2.0 * damping},
  };
  for (const Case& c : cases) {
    w = std::make_unique<world>();
    const bodyid id = add(1.0, 2.25, c.x, c.y, c.vx, c.vy);
    updatebodies(*w, *density);
    const body& b = at(id);
    EXPECT_TRUE(sameval(b.pos.x, c.px)) << c.what << ": " << b.pos.x;
    EXPECT_TRUE(sameval(b.pos.y, c.py)) << c.what << ": " << b.pos.y;
    EXPECT_TRUE(sameval(b.vel.x, c.evx)) << c.what << ": " << b.vel.x;
    EXPECT_TRUE(sameval(b.vel.y, c.evy)) << c.what << ": " << b.vel.y;
  }
}

TEST_F(Update, ParticleBeyondTheRightWallStaysOutAndIsNotCounted) {
  const bodyid id = add(2.0, 2.25, 324.0, 100.0, 1.0, 0.0);
  updatebodies(*w, *density);
  EXPECT_EQ(at(id).pos.x, 325.0);
  EXPECT_EQ(at(id).vel.x, -(1.0) * (restitution / 1.0) * damping);
  EXPECT_EQ(listed(130, 40), std::vector<bodyid>{id});
  EXPECT_EQ(restof(id).indexcell, slotof(2, 40));
  EXPECT_EQ(total(*density), 0);
}

// b is heavy, so the particles it resolves move and it stays nearly put:
// every particle marked 'o' still overlaps it when its turn comes. 'x' is a
// particle that does not overlap, 'b' is b itself in its own cell's list.
TEST_F(Update, CollisionWalkResolvesTheFirstThreeOverlapsInListOrder) {
  const char* const lists[] = {"ooooo", "booooo", "oobooo", "xxxoooo", "oxbxoxox",
                               "b",     "bxx",    "oo",     "oxx"};
  for (const char* list : lists) {
    w = std::make_unique<world>();
    density = std::make_unique<densitymap>();
    const bodyid bid = add(1e9, 1.0, 101.25, 101.25);
    const rawcell cell = cellindex(at(bid).pos);

    std::vector<bodyid> order;
    std::vector<char> kind;
    double offset = 0.1;
    for (const char* p = list; *p != '\0'; ++p) {
      if (*p == 'b') {
        order.push_back(bid);
      } else if (*p == 'o') {
        order.push_back(add(1.0, 0.5, 101.25 + offset, 101.25 + offset / 2.0));
        offset += 0.1;
      } else {
        order.push_back(add(1.0, 0.1, 100.05, 102.45));  // same cell, out of reach
      }
      kind.push_back(*p);
    }
    for (bodyid id : order) w->cellgrid.filebody(w->bodies, id, cell.ix, cell.iy);

    const bodystore before = w->bodies;
    updatebody(*w, *density, bid);

    int resolved = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (kind[i] == 'b') continue;
      const body& f = at(order[i]);
      const body& f0 = before[order[i]];
      const std::string what = std::string(list) + " position " + std::to_string(i);
      if (kind[i] == 'o' && resolved < 3) {
        ++resolved;
        EXPECT_FALSE(samestate(f, f0)) << what << " was not resolved";
        EXPECT_NEAR(f.pos.dist(at(bid).pos), 1.5, 1e-6) << what;
      } else {
        EXPECT_TRUE(samestate(f, f0)) << what << " was touched";
        if (kind[i] == 'o') {
          EXPECT_TRUE(f.overlaps(at(bid))) << what;
        }
      }
    }
    const body& b = at(bid);
    EXPECT_TRUE(std::isfinite(b.pos.x) && std::isfinite(b.pos.y)) << list;
    if (resolved == 0) {
      EXPECT_EQ(b.pos.x, 101.25) << list;
      EXPECT_EQ(b.pos.y, 101.25) << list;
    }
    // b was filed again at the end of its cell's list.
    EXPECT_EQ(listed(cell.ix, cell.iy).back(), bid) << list;
  }
}

TEST_F(Update, CollisionsAreLookedUpInTheCellBeforeTheMove) {
  // b moves from cell (40, 40) into cell (41, 40); p is listed in the old
  // cell and q in the new one, and both overlap b's moved position.
  const bodyid bid = add(1e9, 1.0, 101.25, 101.25, 2.5, 0.0);
  const bodyid p = add(1.0, 1.0, 104.5, 101.25);
  const bodyid q = add(1.0, 1.0, 103.0, 101.25);
  w->cellgrid.filebody(w->bodies, p, 40, 40);
  w->cellgrid.filebody(w->bodies, q, 41, 40);
  const body q0 = at(q);

  updatebody(*w, *density, bid);

  EXPECT_NEAR(at(p).pos.dist(at(bid).pos), 2.0, 1e-6);
  EXPECT_TRUE(samestate(at(q), q0));
  EXPECT_EQ(listed(41, 40), (std::vector<bodyid>{q, bid}));
  EXPECT_EQ(listed(40, 40), std::vector<bodyid>{p});
}

TEST_F(Update, FirstPassSeesOnlyParticlesFiledEarlierInThePass) {
  const bodyid a = add(2.0, 2.0, 50.0, 50.0, 0.0, 0.0);
  const bodyid b = add(5.0, 3.0, 51.0, 51.0, -0.25, 0.0);
  // By hand: a finds no list, is damped and filed; then b moves, is damped
  // after resolving its overlap with a, and is filed.
  body ea = at(a);
  body eb = at(b);
  eb.pos.applyadd(eb.vel.scale(1.0));
  ea.vel.applyscale(damping);
  ASSERT_TRUE(eb.overlaps(ea));
  eb.handlecollision(ea);
  eb.vel.applyscale(damping);

  EXPECT_EQ(w->cellgrid.celllist(20, 20), nullptr);
  updatebodies(*w, *density);

  EXPECT_TRUE(samestate(at(a), ea));
  EXPECT_TRUE(samestate(at(b), eb));
  EXPECT_EQ(listed(20, 20), (std::vector<bodyid>{a, b}));
  EXPECT_EQ((*density)(20, 20), 2);
}

TEST_F(Update, LoneListedParticleNeverCollidesWithItself) {
  const bodyid id = add(4.0, 3.0, 100.0, 100.0);
  for (int frame = 0; frame < 3; ++frame) updatebodies(*w, *density);
  EXPECT_EQ(at(id).pos.x, 100.0);
  EXPECT_EQ(at(id).pos.y, 100.0);
  EXPECT_TRUE(samebits(at(id).vel.x, 0.0) && samebits(at(id).vel.y, 0.0));
  EXPECT_EQ(listed(40, 40), std::vector<bodyid>{id});
  EXPECT_EQ((*density)(40, 40), 3);
}

// A crowded world, partly outside the walls. The pass must be the same as
// updating each particle in turn; each particle ends listed once, in the
// cell of its position at the end of its own update, lists in update order,
// and the counts add up to those of them inside the grid.
TEST_F(Update, FullPassFilesEveryParticleOnceAndCountsTheInsideOnes) {
  addcrowd(*w, 12345, 2);

  for (int frame = 0; frame < 4; ++frame) {
    auto stepped = std::make_unique<world>(*w);
    auto stepdensity = std::make_unique<densitymap>();
    std::vector<rawcell> filed;
    for (bodyid id = 0; id < stepped->bodies.size(); ++id) {
      updatebody(*stepped, *stepdensity, id);
      filed.push_back(cellindex(stepped->bodies[id].pos));
    }

    *density = densitymap{};
    updatebodies(*w, *density);

    std::int64_t inside = 0;
    std::vector<int> seen(static_cast<std::size_t>(w->bodies.size()), 0);
    for (bodyid id = 0; id < w->bodies.size(); ++id) {
      const rawcell r = filed[static_cast<std::size_t>(id)];
      ASSERT_TRUE(samestate(at(id), stepped->bodies[id])) << id;
      if (ingrid(r.ix, r.iy)) ++inside;
      const gridcellpos g = gridcell(r.ix, r.iy);
      EXPECT_EQ(restof(id).indexcell, slotof(g.column, g.row)) << id;
    }
    for (std::int32_t column = 0; column < gridsize; ++column) {
      for (std::int32_t row = 0; row < gridsize; ++row) {
        const std::vector<bodyid> list = listed(column, row);
        for (std::size_t i = 0; i < list.size(); ++i) {
          ++seen[static_cast<std::size_t>(list[i])];
          if (i > 0) {
            EXPECT_LT(list[i - 1], list[i]) << "cell " << column << "," << row;
          }
        }
      }
    }
    for (int n : seen) {
      EXPECT_EQ(n, 1);
    }
    EXPECT_EQ(total(*density), inside) << "frame " << frame;
    EXPECT_EQ(density->counts(), stepdensity->counts()) << "frame " << frame;
    EXPECT_GT(inside, 0);
    EXPECT_LT(inside, static_cast<std::int64_t>(w->bodies.size()));
  }
}

// A NaN particle sits in cell (0, 0), is never counted, and leaves the
// particles it meets there exactly as they would be without it.
TEST_F(Update, NanParticleStaysInTheCornerCellAndSpreadsNothing) {
  auto build = [](world& into, bool withnan) {
    if (withnan) body::Create(into.bodies, 5.0, 3.0, nan, nan).vel.set(nan, 1.0);
    body::Create(into.bodies, 4.0, 3.0, 1.0, 1.5).vel.set(0.5, 0.25);
    body::Create(into.bodies, 6.0, 2.5, 2.0, 1.0).vel.set(-0.5, 0.1);
  };
  build(*w, true);
  auto plain = std::make_unique<world>();
  build(*plain, false);
  auto plaindensity = std::make_unique<densitymap>();

  for (int frame = 0; frame < 6; ++frame) {
    updatebodies(*w, *density);
    updatebodies(*plain, *plaindensity);
    for (bodyid i = 0; i < plain->bodies.size(); ++i) {
      EXPECT_TRUE(samestate(w->bodies[i + 1], plain->bodies[i])) << "frame " << frame << " particle " << i;
      EXPECT_TRUE(std::isfinite(w->bodies[i + 1].pos.x)) << "frame " << frame;
    }
    EXPECT_TRUE(std::isnan(at(0).pos.x) && std::isnan(at(0).pos.y));
    EXPECT_EQ(restof(0).indexcell, slotof(0, 0));
    EXPECT_EQ(density->counts(), plaindensity->counts()) << "frame " << frame;
  }
  EXPECT_EQ(listed(0, 0).front(), 0);
  EXPECT_GT(total(*density), 0);
}

// The pairs' one cross-effect, pinned: a and b update side by side, and a
// moves into the cell that b searches, where the plain order's walk of b
// meets it at the end of the list. b is heavy, so every particle listed
// ahead of it still overlaps it when b's walk comes to it, and a, landing
// beside b, overlaps it too; once b has resolved three, a is not tested.
TEST(UpdateSideBySide, ParticleFiledIntoTheListTheOtherWalksIsMetThereLast) {
  enum class searched { withb, emptied, nolist };
  struct Case {
    const char* what;
    int ahead;  // overlapping particles listed ahead of b
    searched list;
    bool meetsa;  // b's walk reaches a and pushes it
  };
  const Case cases[] = {
      {"b has resolved none", 0, searched::withb, true},
      {"b has resolved one", 1, searched::withb, true},
      {"b has resolved two", 2, searched::withb, true},
      {"b has resolved three and stopped", 3, searched::withb, false},
      {"a lands in an emptied list", 0, searched::emptied, true},
      {"a lands where no list was made yet", 0, searched::nolist, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = std::make_unique<world>();
    // a: listed and searching in cell (50, 50), moving into cell (40, 40).
    const bodyid a = 0;
    body::Create(w->bodies, 3.0, 1.0, 126.25, 126.25).vel.set(-24.5, -24.0);
    // b: in cell (40, 40), listed there or, when that list is to be empty,
    // in cell (41, 40).
    const bodyid b = 1;
    body::Create(w->bodies, 1e9, 1.0, 101.25, 101.25);
    w->cellgrid.filebody(w->bodies, a, 50, 50);
    for (int i = 1; i <= c.ahead; ++i) {
      const bodyid o = w->bodies.size();
      body::Create(w->bodies, 1.0, 0.5, 101.25 + 0.1 * i, 101.25 + 0.05 * i);
      w->cellgrid.filebody(w->bodies, o, 40, 40);
    }
    if (c.list == searched::withb) {
      w->cellgrid.filebody(w->bodies, b, 40, 40);
    } else {
      if (c.list == searched::emptied) w->cellgrid.filebody(w->bodies, b, 40, 40);
      w->cellgrid.filebody(w->bodies, b, 41, 40);
    }
    ASSERT_EQ(w->cellgrid.listat(slotof(40, 40)) == nullptr, c.list == searched::nolist);

    auto plain = std::make_unique<world>(*w);
    auto plaincounts = std::make_unique<densitymap>();
    for (bodyid id = 0; id < plain->bodies.size(); ++id) updatebody(*plain, *plaincounts, id);
    // Where a's own update leaves it: its walk finds only itself.
    const vect2d& pa = plain->bodies[a].pos;
    EXPECT_EQ(!(pa.x == 126.25 - 24.5 && pa.y == 126.25 - 24.0), c.meetsa);

    auto counts = std::make_unique<densitymap>();
    // Only a and b can pair: the particles ahead of b all search one cell.
    ASSERT_EQ(updatebodies(*w, *counts), 2);
    for (bodyid id = 0; id < plain->bodies.size(); ++id) {
      EXPECT_TRUE(samestate(w->bodies[id], plain->bodies[id])) << "particle " << id;
      EXPECT_EQ(w->bodies.rest(id).indexcell, plain->bodies.rest(id).indexcell) << "particle " << id;
    }
    EXPECT_EQ(testsupport::listed(w->cellgrid, w->bodies, 40, 40),
              testsupport::listed(plain->cellgrid, plain->bodies, 40, 40));
    EXPECT_EQ(counts->counts(), plaincounts->counts());
  }
}

// The pass at each width of the lanes it may take: 0 is the pairs alone. A
// width the processor does not run is skipped.
class UpdateWidth : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (lanesfor(GetParam()) != GetParam()) {
      GTEST_SKIP() << "this processor does not run lanes of width " << GetParam();
    }
  }
  std::unique_ptr<world> fresh() const {
    auto w = std::make_unique<world>();
    w->lanecap = GetParam();
    return w;
  }
};

INSTANTIATE_TEST_SUITE_P(Widths, UpdateWidth, testing::Values(0, 4, 8), [](const testing::TestParamInfo<int>& i) {
  return i.param == 0 ? std::string("pairs") : std::to_string(i.param) + "lanes";
});

// Particles that keep to cells of their own in row 64, each listed alone
// there, so that they go in lanes with the particle after them.
void addcompanions(world& w, int n) {
  for (int i = 0; i < n; ++i) {
    const bodyid id = w.bodies.size();
    body::Create(w.bodies, 1.0, 1.0, 11.25 + 20.0 * i, 161.25);
    const rawcell c = cellindex(w.bodies[id].pos);
    w.cellgrid.filebody(w.bodies, id, c.ix, c.iy);
  }
}

// The walls' cases, each particle in the last lane of its group, whose
// start moves and bounces all lanes at once.
TEST_P(UpdateWidth, WallsReverseOnlyOutwardVelocitiesInEveryLane) {
  const double k = restitution / 1.0;
  struct Case {
    const char* what;
    double x, y, vx, vy;
    double px, py, evx, evy;
  };
  const Case cases[] = {
      {"reaches x = 320", 319.5, 100.0, 0.5, 0.0, 320.0, 100.0, -(0.5) * k * damping, 0.0},
      {"at x = 320, still", 320.0, 100.0, 0.0, 0.0, 320.0, 100.0, 0.0, 0.0},
      {"beyond x = 320, coming back", 330.0, 100.0, -1.0, 0.0, 329.0, 100.0, -1.0 * damping, 0.0},
      {"reaches x = 0", 1.0, 100.0, -1.0, 0.0, 0.0, 100.0, -(-1.0) * k * damping, 0.0},
      {"below x = 0, coming back", -4.0, 100.0, 1.5, 0.0, -2.5, 100.0, 1.5 * damping, 0.0},
      {"through the floor", 50.0, 320.0, 0.0, 10.0, 50.0, 320.0, 0.0, -(10.0) * k * damping},
      {"below the floor, rising", 50.0, 335.0, 0.0, -5.0, 50.0, 320.0, 0.0, -5.0 * damping},
      {"into a corner", 319.0, 319.0, 2.0, 3.0, 321.0, 320.0, -(2.0) * k * damping, -(3.0) * k * damping},
      {"into the other corner", 1.0, 1.0, -2.0, -3.0, -1.0, -2.0, -(-2.0) * k * damping, -(-3.0) * k * damping},
      {"NaN x, moving left", nan, 100.0, -1.0, 0.0, nan, 100.0, -(-1.0) * k * damping, 0.0},
      {"NaN x, moving right", nan, 100.0, 1.0, 0.0, nan, 100.0, 1.0 * damping, 0.0},
      {"NaN y, moving up", 50.0, nan, 0.0, -1.0, 50.0, nan, 0.0, -(-1.0) * k * damping},
      {"NaN velocity", 50.0, 50.0, nan, 2.0, nan, 52.0, nan, 2.0 * damping},
  };
  for (int companions = 1; companions < 8; companions += 3) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", after " << companions << " companions");
      auto w = fresh();
      addcompanions(*w, companions);
      const bodyid id = w->bodies.size();
      body::Create(w->bodies, 1.0, 2.25, c.x, c.y).vel.set(c.vx, c.vy);
      auto counts = std::make_unique<densitymap>();
      updatebodies(*w, *counts);
      const body& b = w->bodies[id];
      EXPECT_TRUE(sameval(b.pos.x, c.px)) << b.pos.x;
      EXPECT_TRUE(sameval(b.pos.y, c.py)) << b.pos.y;
      EXPECT_TRUE(sameval(b.vel.x, c.evx)) << b.vel.x;
      EXPECT_TRUE(sameval(b.vel.y, c.evy)) << b.vel.y;
      ASSERT_TRUE(w->bodies.rest(id).lpos.has_value());
      EXPECT_TRUE(sameval(w->bodies.rest(id).lpos->x, c.x));
      for (bodyid i = 0; i < id; ++i) {
        EXPECT_EQ(w->bodies[i].pos.y, 161.25) << "companion " << i;
      }
    }
  }
}

// Runs `frames` passes of `w` at the width under test and, on a copy, the
// plain order, one particle after another. Every particle, list and count
// must agree to the bit after each pass (NaN for NaN).
void expectplainorder(world& w, int frames) {
  auto plain = std::make_unique<world>(w);
  for (int frame = 0; frame < frames; ++frame) {
    auto counts = std::make_unique<densitymap>();
    auto plaincounts = std::make_unique<densitymap>();
    updatebodies(w, *counts);
    for (bodyid id = 0; id < plain->bodies.size(); ++id) updatebody(*plain, *plaincounts, id);
    for (bodyid i = 0; i < w.bodies.size(); ++i) {
      const body& a = w.bodies[i];
      const body& b = plain->bodies[i];
      ASSERT_TRUE(samevalues(a, b)) << "frame " << frame << " particle " << i << ": " << a.pos.x << " " << a.pos.y
                                   << " " << a.vel.x << " " << a.vel.y << " against " << b.pos.x << " " << b.pos.y
                                   << " " << b.vel.x << " " << b.vel.y;
      ASSERT_EQ(a.indexlink.prev, b.indexlink.prev) << "frame " << frame << " particle " << i;
      ASSERT_EQ(a.indexlink.next, b.indexlink.next) << "frame " << frame << " particle " << i;
      ASSERT_EQ(w.bodies.rest(i).indexcell, plain->bodies.rest(i).indexcell) << "frame " << frame << " particle " << i;
      const vect2d& l = *w.bodies.rest(i).lpos;
      const vect2d& pl = *plain->bodies.rest(i).lpos;
      ASSERT_TRUE(sameval(l.x, pl.x) && sameval(l.y, pl.y)) << "frame " << frame << " particle " << i;
    }
    for (std::int32_t column = 0; column < gridsize; ++column) {
      for (std::int32_t row = 0; row < gridsize; ++row) {
        const bodylist* list = w.cellgrid.listat(slotof(column, row));
        const bodylist* plainlist = plain->cellgrid.listat(slotof(column, row));
        ASSERT_EQ(list == nullptr, plainlist == nullptr) << "cell " << column << "," << row;
        if (list) {
          ASSERT_EQ(list->head, plainlist->head) << "cell " << column << "," << row;
          ASSERT_EQ(list->tail, plainlist->tail) << "cell " << column << "," << row;
        }
      }
    }
    ASSERT_EQ(counts->counts(), plaincounts->counts()) << "frame " << frame;
  }
}

// Consecutive heavy particles, each in a cell of its own, each walking a
// list of another kind: 'o' overlaps it when tested, 'x' is out of reach,
// 'b' is the particle itself. The walks end at the list's end or after
// three overlaps, at every step of the lanes.
void listsofeverykind(world& w) {
  const char* const lists[] = {"ooooo", "booooo", "oobooo",   "xxxoooo", "oxbxoxox",
                               "b",     "bxx",    "oo",       "oxx",     "",
                               "xo",    "obo",    "oooooooo", "xxxxxxb", "bo"};
  constexpr int n = sizeof(lists) / sizeof(lists[0]);
  const auto centre = [](int k) { return vect2d::Create(101.25 + 5.0 * (k % 8), 101.25 + 5.0 * (k / 8)); };
  for (int k = 0; k < n; ++k) body::Create(w.bodies, 1e9, 1.0, centre(k).x, centre(k).y);
  for (int k = 0; k < n; ++k) {
    const vect2d c = centre(k);
    const rawcell cell = cellindex(c);
    double offset = 0.1;
    for (const char* p = lists[k]; *p != '\0'; ++p) {
      bodyid id = k;
      if (*p == 'o') {
        id = w.bodies.size();
        body::Create(w.bodies, 1.0, 0.5, c.x + offset, c.y + offset / 2.0);
        offset += 0.1;
      } else if (*p == 'x') {
        id = w.bodies.size();
        body::Create(w.bodies, 1.0, 0.1, c.x - 1.2, c.y + 1.2);
      }
      w.cellgrid.filebody(w.bodies, id, cell.ix, cell.iy);
    }
  }
}

// Eight consecutive particles, of which the second and the fourth move into
// the cell that the seventh searches and land beside it, after `ahead`
// particles listed there that overlap it (or, for -1, where no list was made
// yet): the plain order's walk of the seventh meets them at its list's end.
void filedintoalaterlist(world& w, int ahead) {
  const vect2d c = vect2d::Create(151.25, 151.25);  // cell (60, 60)
  for (int k = 0; k < 8; ++k) {
    if (k == 6) {
      body::Create(w.bodies, 1e9, 1.0, c.x, c.y);
    } else if (k == 1 || k == 3) {
      const vect2d from = vect2d::Create(c.x + 25.0 * (k + 1), c.y - 25.0);
      body::Create(w.bodies, 2.0, 1.0, from.x, from.y).vel.set(c.x + 0.3 * k - from.x, c.y + 0.2 - from.y);
    } else {
      body::Create(w.bodies, 2.0, 1.0, 20.0 + 12.5 * k, 300.0);
    }
  }
  for (int i = 0; i < ahead; ++i) {
    const bodyid id = w.bodies.size();
    body::Create(w.bodies, 1.0, 0.5, c.x + 0.1 * (i + 1), c.y + 0.05 * (i + 1));
    w.cellgrid.filebody(w.bodies, id, 60, 60);
  }
  for (bodyid k = 0; k < 8; ++k) {
    const rawcell cell = cellindex(w.bodies[k].pos);
    if (k == 6 && ahead < 0) {
      w.cellgrid.filebody(w.bodies, k, 61, 60);
    } else {
      w.cellgrid.filebody(w.bodies, k, cell.ix, cell.iy);
    }
  }
}

// Consecutive particles, each in a cell of its own with a partner listed
// there, the pair arranged so that a step meets an awkward case: centres
// that coincide (no direction to push), discs that just touch, radii too
// small for the squared test, NaN, infinite and huge values, zero and
// infinite masses.
void awkwardpairs(world& w) {
  struct Pair {
    double mass, radius, vx, vy;                 // the walking particle
    double pmass, pradius, dx, dy, pvx, pvy;  // its partner, placed at dx, dy from it
  };
  const Pair pairs[] = {
      {2.0, 1.0, 0.0, 0.0, 3.0, 1.0, 0.0, 0.0, 0.0, 0.0},
      {2.0, 1.0, 0.0, 0.0, 3.0, 1.0, 2.0, 0.0, 0.0, 0.0},
      {2.0, 1e-120, 0.0, 0.0, 3.0, 1e-120, 1e-121, 0.0, 0.0, 0.0},
      {2.0, 1.0, nan, 0.0, 3.0, 1.0, 0.5, 0.5, 0.0, 0.0},
      {2.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.5, 0.0, 1.0, 0.0},
      {2.0, 1.0, 1e300, 0.0, 3.0, 1.0, 0.5, 0.0, 0.0, 0.0},
      {2.0, 1.0, 0.0, -std::numeric_limits<double>::infinity(), 3.0, 1.0, 0.5, 0.5, 0.0, 0.0},
      {2.0, 1.0, 0.25, 0.0, 3.0, 1.0, 1.0, 0.0, -0.25, 0.0},
      {std::numeric_limits<double>::infinity(), 1.0, 0.0, 0.1, 3.0, 1.0, 0.0, 1.5, 0.0, -0.1},
      {2.0, 1e200, 0.0, 0.0, 3.0, 1e200, 0.5, 0.5, 0.0, 0.0},
      {2.0, 1.0, 0.1, 0.1, 3.0, 1.0, 1.0, 1.0, 0.0, 0.0},
  };
  constexpr int n = sizeof(pairs) / sizeof(pairs[0]);
  const auto centre = [](int k) { return vect2d::Create(51.25 + 10.0 * k, 201.25); };
  for (int k = 0; k < n; ++k) {
    body::Create(w.bodies, pairs[k].mass, pairs[k].radius, centre(k).x, centre(k).y).vel.set(pairs[k].vx, pairs[k].vy);
  }
  for (int k = 0; k < n; ++k) {
    const Pair& p = pairs[k];
    const rawcell cell = cellindex(centre(k));
    const bodyid partner = w.bodies.size();
    body::Create(w.bodies, p.pmass, p.pradius, centre(k).x + p.dx, centre(k).y + p.dy).vel.set(p.pvx, p.pvy);
    w.cellgrid.filebody(w.bodies, partner, cell.ix, cell.iy);
    w.cellgrid.filebody(w.bodies, k, cell.ix, cell.iy);
  }
}

TEST_P(UpdateWidth, EveryKindOfWalkGivesThePlainOrder) {
  struct Scene {
    const char* what;
    void (*build)(world&, int);
    int arg;
    int frames;
  };
  const Scene scenes[] = {
      {"lists of every kind", [](world& w, int) { listsofeverykind(w); }, 0, 4},
      {"filed into a later lane's list that has resolved none", filedintoalaterlist, 0, 3},
      {"filed into a later lane's list that has resolved one", filedintoalaterlist, 1, 3},
      {"filed into a later lane's list that has resolved two", filedintoalaterlist, 2, 3},
      {"filed into a later lane's list that has stopped", filedintoalaterlist, 3, 3},
      {"filed where no list was made yet", filedintoalaterlist, -1, 3},
      {"awkward pairs", [](world& w, int) { awkwardpairs(w); }, 0, 4},
      {"a crowded world", [](world& w, int) { addcrowd(w, 54321, 3); }, 0, 6},
  };
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.what);
    auto w = fresh();
    scene.build(*w, scene.arg);
    expectplainorder(*w, scene.frames);
  }
}

// The pass works independent consecutive updates side by side. On a long
// run of the start-up scene, stirred by every kind of pointer force until the
// particles crowd into a ball, it must stay the plain order's, bit for bit,
// with the same lists and counts, while both ways of updating are used.
TEST_P(UpdateWidth, LongStirredRunIsThePlainOrderBitForBit) {
  seededrandom random(20261216);
  const std::unique_ptr<world> together = makeworld(random, 4000);
  together->lanecap = GetParam();
  const auto plain = std::make_unique<world>(*together);
  auto togethercounts = std::make_unique<densitymap>();
  auto plaincounts = std::make_unique<densitymap>();
  vect2d anchor;
  vect2d plainanchor;
  std::int64_t sidebyside = 0;
  std::int64_t alone = 0;

  for (int frame = 0; frame < 400; ++frame) {
    // Settle, pull with gravity (left), without (right), push after a middle
    // click, then let go; the pointer circles while a button is held.
    pointerstate p = testsupport::pointerat(256 + (frame % 40) * 4, 300 - (frame % 25) * 6);
    const int phase = frame / 80;
    p.ptrdown1 = phase == 1 || phase == 3;
    p.ptrdown2 = phase == 2;
    p.ptrhit1 = frame == 80 || frame == 240;
    p.ptrhit2 = frame == 160;
    p.ptrhit3 = frame == 239;
    applypointerforces(*together, anchor, p);
    applypointerforces(*plain, plainanchor, p);

    const std::int32_t n = updatebodies(*together, *togethercounts);
    for (bodyid id = 0; id < plain->bodies.size(); ++id) {
      updatebody(*plain, *plaincounts, id);
    }
    sidebyside += n;
    alone += static_cast<std::int64_t>(plain->bodies.size()) - n;

    for (bodyid i = 0; i < plain->bodies.size(); ++i) {
      const body& a = together->bodies[i];
      const body& b = plain->bodies[i];
      ASSERT_TRUE(samestate(a, b)) << "frame " << frame << " particle " << i;
      ASSERT_EQ(a.indexlink.prev, b.indexlink.prev) << "frame " << frame << " particle " << i;
      ASSERT_EQ(a.indexlink.next, b.indexlink.next) << "frame " << frame << " particle " << i;
      ASSERT_EQ(together->bodies.rest(i).indexcell, plain->bodies.rest(i).indexcell);
    }
    ASSERT_EQ(togethercounts->counts(), plaincounts->counts()) << "frame " << frame;
    *togethercounts = densitymap{};
    *plaincounts = densitymap{};
  }
  EXPECT_GT(sidebyside, 0);
  EXPECT_GT(alone, 0);
}

}  // namespace
}  // namespace zembrola
