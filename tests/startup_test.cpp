/*
 * Checks makeworld, which fills a world from a random source: the seeded default gives 8000
 * resting, unlisted particles inside fixed ranges over an empty grid, with set gravity and pull. A
 * scripted source pins how many draws each particle takes, their ranges and their order, and shows
 * that a count of zero or less takes none; two sources of one seed give the same world.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace zembrola {
namespace {

// Hands out chosen values in turn and records what it was asked for.
class scriptedrandom final : public randomsource {
 public:
  explicit scriptedrandom(std::vector<double> values) : values_(std::move(values)) {}
  double uniform(double a, double b) override {
    calls.emplace_back(a, b);
    // Wraps around the script, so one value can answer any number of draws; the script needs at
    // least one value.
    const double v = values_[next_ % values_.size()];
    ++next_;
    return v;
  }
  std::vector<std::pair<double, double>> calls;

 private:
  std::vector<double> values_;
  std::size_t next_ = 0;
};

TEST(Startup, DefaultWorldIsFilledWithinTheRanges) {
  seededrandom random(20240611u);
  const auto w = makeworld(random);
  ASSERT_EQ(w->bodies.size(), 8000);
  for (bodyid i = 0; i < w->bodies.size(); ++i) {
    const body& b = w->bodies[i];
    SCOPED_TRACE(::testing::Message() << "particle " << i);
    EXPECT_GE(b.pos.x, 0.0);
    EXPECT_LT(b.pos.x, 320.0);
    EXPECT_GE(b.pos.y, 0.0);
    EXPECT_LT(b.pos.y, 320.0);
    EXPECT_GE(b.radius, 2.25);
    EXPECT_LT(b.radius, 4.0);
    EXPECT_GE(b.mass, 2.0);
    EXPECT_LT(b.mass, 28.0);
    EXPECT_EQ(b.imass, 1.0 / b.mass);
    EXPECT_EQ(b.vel.x, 0.0);
    EXPECT_EQ(b.vel.y, 0.0);
    // Before any update each particle links to its own index, is filed in no cell and has no last
    // position.
    EXPECT_EQ(w->bodies.extras(i).link, i);
    EXPECT_EQ(w->bodies.rest(i).indexcell, nocell);
    EXPECT_FALSE(w->bodies.rest(i).lpos.has_value());
  }
  for (std::int32_t column = 0; column < gridsize; ++column) {
    for (std::int32_t row = 0; row < gridsize; ++row) {
      EXPECT_FALSE(w->cellgrid.haslist(column, row)) << "[" << column << "," << row << "]";
    }
  }
  EXPECT_EQ(w->gravity.x, 0.0);
  EXPECT_EQ(w->gravity.y, 1.0);
  EXPECT_EQ(w->pullstrength, 30000.0f);
}

TEST(Startup, DrawsYThenXThenRadiusThenMass) {
  // Each particle takes y, then x, then radius, then mass: so 11 and 22 become the first
  // particle's y and x.
  scriptedrandom random({11.0, 22.0, 3.0, 5.0, 101.0, 202.0, 2.5, 27.0, 0.0, 319.5, 2.25, 2.0});
  const auto w = makeworld(random, 3);
  ASSERT_EQ(w->bodies.size(), 3);
  // Four draws per particle, so three particles make twelve calls and draw i uses range i mod 4.
  const std::pair<double, double> perbody[] = {{0.0, 320.0}, {0.0, 320.0}, {2.25, 4.0}, {2.0, 28.0}};
  ASSERT_EQ(random.calls.size(), 12u);
  for (std::size_t i = 0; i < random.calls.size(); ++i) {
    EXPECT_EQ(random.calls[i], perbody[i % 4]) << "draw " << i;
  }
  const struct {
    double x, y, radius, mass;
  } expected[] = {{22.0, 11.0, 3.0, 5.0}, {202.0, 101.0, 2.5, 27.0}, {319.5, 0.0, 2.25, 2.0}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(::testing::Message() << "particle " << i);
    const body& b = w->bodies[i];
    EXPECT_EQ(b.pos.x, expected[i].x);
    EXPECT_EQ(b.pos.y, expected[i].y);
    EXPECT_EQ(b.radius, expected[i].radius);
    EXPECT_EQ(b.mass, expected[i].mass);
  }
}

TEST(Startup, NoParticlesTakeNoDraws) {
  // A negative count behaves like zero.
  for (const int count : {0, -5}) {
    scriptedrandom random({1.0});
    const auto w = makeworld(random, count);
    EXPECT_TRUE(w->bodies.empty());
    EXPECT_TRUE(random.calls.empty());
  }
}

TEST(Startup, SameSeedSameWorld) {
  seededrandom d(99u), e(99u);
  const auto first = makeworld(d, 50);
  const auto second = makeworld(e, 50);
  for (std::size_t i = 0; i < 50; ++i) {
    EXPECT_EQ(first->bodies[i].pos.x, second->bodies[i].pos.x);
    EXPECT_EQ(first->bodies[i].mass, second->bodies[i].mass);
  }
}

}  // namespace
}  // namespace zembrola
