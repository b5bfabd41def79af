#include "sim/cellgrid.h"
#include "sim/densitymap.h"
#include "sim/cellindex.h"

#include <gtest/gtest.h>

#include "tests/support/testsupport.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace zembrola {
namespace {

using testsupport::total;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr std::int32_t imin = INT32_MIN;
constexpr std::int32_t imax = INT32_MAX;

TEST(GridCellindex, DividesByTheCellSizeAndCapsOnlyTheRowFromAbove) {
  struct Case {
    double x, y;
    std::int32_t ix, iy;
  };
  const Case cases[] = {
      {0.0, 0.0, 0, 0},
      {2.4999, 2.5, 0, 1},
      {319.9, 319.9, 127, 127},
      {320.0, 320.0, 128, 127},
      {100.0, 325.0, 40, 127},  // iy 130, capped
      {325.0, 100.0, 130, 40},  // ix is never capped
      {1e6, 1e6, 400000, 127},
      {-1.0, -1.0, 0, 0},  // truncation toward zero
      {-2.5, -2.5, -1, -1},
      {-3.0, 100.0, -1, 40},
      {100.0, -3.0, 40, -1},
      {-1000.0, -1000.0, -400, -400},  // no lower cap on either
      {5368709117.5, 5368709117.5, imax, 127},  // 2147483647 cells
      {-5368709120.0, -5368709120.0, imin, imin},
      {1e10, 1e10, imin, imin},  // beyond 32 bits the row is not capped either
      {nan, nan, imin, imin},
      {nan, 50.0, imin, 20},
      {50.0, nan, 20, imin},
      {inf, inf, imin, imin},
  };
  for (const Case& c : cases) {
    const rawcell r = cellindex(vect2d::Create(c.x, c.y));
    EXPECT_EQ(r.ix, c.ix) << c.x << "," << c.y;
    EXPECT_EQ(r.iy, c.iy) << c.x << "," << c.y;
  }
}

TEST(GridGridcell, MirrorsColumnsAndWrapsRows) {
  struct Case {
    std::int32_t ix, iy;
    std::int32_t column, row;
  };
  const Case cases[] = {
      {0, 0, 0, 0},
      {127, 127, 127, 127},
      {128, 128, 0, 0},
      {130, 130, 2, 2},
      {255, 255, 127, 127},
      {256, 256, 0, 0},
      {-1, -1, 1, 127},
      {-127, -127, 127, 1},
      {-128, -128, 0, 0},
      {-129, -129, 1, 127},
      {-400, -400, 16, 112},
      {imax, imax, 127, 127},
      {imin, imin, 0, 0},
      {imin + 1, imin + 1, 127, 1},
  };
  for (const Case& c : cases) {
    const gridcellpos g = gridcell(c.ix, c.iy);
    EXPECT_EQ(g.column, c.column) << c.ix;
    EXPECT_EQ(g.row, c.row) << c.iy;
  }
  // The folding as written with remainders, over a sweep and both ends.
  const auto check = [](std::int32_t i) {
    const std::int32_t rem = i % 128;
    const gridcellpos g = gridcell(i, i);
    return g.column == (rem < 0 ? -rem : rem) && g.row == (rem + 128) % 128;
  };
  for (std::int32_t i = -70000; i <= 70000; ++i) ASSERT_TRUE(check(i)) << i;
  for (std::int32_t i = 0; i < 300; ++i) {
    ASSERT_TRUE(check(imin + i)) << i;
    ASSERT_TRUE(check(imax - i)) << i;
  }
}

TEST(GridCountcell, CountsOnlyIndicesInsideTheGrid) {
  auto d = std::make_unique<densitymap>();
  const rawcell inside[] = {{0, 0}, {127, 0}, {0, 127}, {127, 127}, {40, 20}, {40, 20}};
  for (const rawcell& r : inside) countcell(*d, r.ix, r.iy);
  EXPECT_EQ((*d)(0, 0), 1);
  EXPECT_EQ((*d)(127, 0), 1);
  EXPECT_EQ((*d)(0, 127), 1);
  EXPECT_EQ((*d)(127, 127), 1);
  EXPECT_EQ((*d)(40, 20), 2);
  EXPECT_EQ((*d)(20, 40), 0);  // [column, row], not transposed
  EXPECT_EQ(total(*d), 6);

  const rawcell outside[] = {{-1, 0}, {0, -1}, {128, 0}, {0, 128}, {130, 40},
                             {-1, -1}, {imin, imin}, {imax, 5}, {5, imax}, {imin, 5}};
  for (const rawcell& r : outside) countcell(*d, r.ix, r.iy);
  EXPECT_EQ(total(*d), 6);
  EXPECT_EQ((*d)(0, 0), 1);
  EXPECT_EQ((*d)(2, 40), 0);
}

// The drawing visits only the cells written since it last ran: each once, in
// the order of a column-by-column scan, whatever order they were written in.
TEST(GridDensitymap, HandsOverWrittenCellsInScanOrderOnce) {
  auto d = std::make_unique<densitymap>();
  // Across the 64-cell words of the marks: the last and first rows of
  // columns, the grid's last cell, a cell written twice, one set to 0.
  const rawcell written[] = {{127, 127}, {3, 64}, {0, 0}, {3, 63}, {1, 127}, {2, 0}, {3, 64}, {90, 5}};
  for (const rawcell& r : written) countcell(*d, r.ix, r.iy);
  (*d)(50, 50) = 0;
  const auto taken = [&d] {
    std::vector<std::int32_t> cells;
    d->takemarked([&cells](std::int32_t column, std::int32_t row, std::int32_t& n) {
      cells.push_back(column * 1000 + row);
      cells.push_back(n);
    });
    return cells;
  };
  EXPECT_EQ(taken(), (std::vector<std::int32_t>{0, 1, 1127, 1, 2000, 1, 3063, 1, 3064, 2, 50050, 0,
                                                90005, 1, 127127, 1}));
  EXPECT_TRUE(taken().empty());
  EXPECT_EQ(std::as_const(*d)(3, 64), 2);  // taking the marks leaves the counts alone

  // A copy carries its marks along; a fresh map has none.
  countcell(*d, 7, 8);
  densitymap copy = *d;
  EXPECT_EQ(taken(), (std::vector<std::int32_t>{7008, 1}));
  *d = copy;
  EXPECT_EQ(taken(), (std::vector<std::int32_t>{7008, 1}));
  *d = densitymap{};
  EXPECT_TRUE(taken().empty());
}

class Filing : public testing::Test {
 protected:
  Filing() {
    for (int i = 0; i < 6; ++i) body::Create(bodies, 1.0, 1.0, 0.0, 0.0);
  }

  std::vector<bodyid> listed(std::int32_t ix, std::int32_t iy) const {
    return testsupport::listed(*grid, bodies, ix, iy);
  }

  void file(bodyid id, std::int32_t ix, std::int32_t iy) { grid->filebody(bodies, id, ix, iy); }

  bodystore bodies;
  std::unique_ptr<cellgrid> grid = std::make_unique<cellgrid>();
};

using ids = std::vector<bodyid>;

TEST_F(Filing, CellsHaveNoListUntilTheFirstFiling) {
  EXPECT_EQ(grid->celllist(40, 20), nullptr);
  EXPECT_FALSE(grid->haslist(40, 20));
  file(3, 40, 20);
  ASSERT_NE(grid->celllist(40, 20), nullptr);
  EXPECT_TRUE(grid->haslist(40, 20));
  EXPECT_EQ(listed(40, 20), ids{3});
  EXPECT_EQ(grid->celllist(20, 40), nullptr);
  EXPECT_FALSE(grid->haslist(0, 0));
}

TEST_F(Filing, ListsKeepFilingOrderAndRefilingMovesToTheEnd) {
  file(0, 7, 9);
  file(1, 7, 9);
  file(2, 7, 9);
  EXPECT_EQ(listed(7, 9), (ids{0, 1, 2}));

  file(0, 7, 9);  // the head, same cell
  EXPECT_EQ(listed(7, 9), (ids{1, 2, 0}));
  file(2, 7, 9);  // the middle, same cell
  EXPECT_EQ(listed(7, 9), (ids{1, 0, 2}));
  file(2, 7, 9);  // already the tail
  EXPECT_EQ(listed(7, 9), (ids{1, 0, 2}));

  file(0, 8, 9);  // the middle, to another cell
  EXPECT_EQ(listed(7, 9), (ids{1, 2}));
  EXPECT_EQ(listed(8, 9), (ids{0}));
  file(2, 8, 9);  // the tail
  file(1, 8, 9);  // the last one
  EXPECT_EQ(listed(8, 9), (ids{0, 2, 1}));

  // The emptied list stays, and is reused.
  ASSERT_NE(grid->celllist(7, 9), nullptr);
  EXPECT_TRUE(grid->haslist(7, 9));
  EXPECT_EQ(grid->celllist(7, 9)->head, nobody);
  EXPECT_EQ(grid->celllist(7, 9)->tail, nobody);
  const bodylist* before = grid->celllist(7, 9);
  file(4, 7, 9);
  EXPECT_EQ(grid->celllist(7, 9), before);
  EXPECT_EQ(listed(7, 9), (ids{4}));
  EXPECT_EQ(listed(8, 9), (ids{0, 2, 1}));
}

TEST_F(Filing, LoneParticleRefiledInPlaceStaysListedOnce) {
  file(5, 0, 0);
  file(5, 0, 0);
  file(5, 0, 0);
  EXPECT_EQ(listed(0, 0), ids{5});
  EXPECT_EQ(bodies[5].indexlink.prev, nobody);
  EXPECT_EQ(bodies[5].indexlink.next, nobody);
}

TEST_F(Filing, RawIndicesFoldLikeLookup) {
  file(0, 128, 40);   // column 0
  file(1, -1, 300);   // column 1; rows are not capped here, 300 wraps to 44
  file(2, 40, -1);    // row 127
  file(3, imin, imin);
  EXPECT_EQ(grid->celllist(128, 40), grid->celllist(0, 40));
  EXPECT_EQ(listed(0, 40), ids{0});
  EXPECT_EQ(listed(1, 44), ids{1});
  EXPECT_EQ(listed(40, 127), ids{2});
  EXPECT_EQ(listed(0, 0), ids{3});
  EXPECT_EQ(grid->celllist(-128, 256), grid->celllist(0, 0));
}

// Where a particle at a given position is filed and whether it is counted,
// as the update step does it: cellindex, then countcell and filebody.
TEST_F(Filing, PositionsLandInTheirCellsAndOnlyInsideOnesCount) {
  struct Case {
    double x, y;
    std::int32_t column, row;
    bool counted;
  };
  const Case cases[] = {
      {320.0, 100.0, 0, 40, false},
      {321.0, 100.0, 0, 40, false},
      {100.0, -3.0, 40, 127, false},
      {100.0, -1.0, 40, 0, true},
      {-3.0, 100.0, 1, 40, false},
      {-1.0, 100.0, 0, 40, true},
      {100.0, 325.0, 40, 127, true},
      {325.0, 100.0, 2, 40, false},
      {nan, nan, 0, 0, false},
      {nan, 100.0, 0, 40, false},
  };
  for (const Case& c : cases) {
    auto d = std::make_unique<densitymap>();
    bodies[0].setpos(c.x, c.y);
    const rawcell r = cellindex(bodies[0].pos);
    countcell(*d, r.ix, r.iy);
    file(0, r.ix, r.iy);
    EXPECT_EQ(listed(c.column, c.row), ids{0}) << c.x << "," << c.y;
    EXPECT_EQ((*d)(c.column, c.row), c.counted ? 1 : 0) << c.x << "," << c.y;
    EXPECT_EQ(total(*d), c.counted ? 1 : 0) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace zembrola
