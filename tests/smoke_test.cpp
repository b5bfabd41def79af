/*
 * Builds the start-up world from seed 1, runs three updates and checks all 8000 particles remain.
 */
#include <gtest/gtest.h>

#include "app/startup.h"
#include "sim/update.h"

namespace zembrola {
namespace {

TEST(Smoke, WorldRuns) {
  seededrandom random(1);
  auto w = makeworld(random);
  densitymap d;
  for (int i = 0; i < 3; ++i) updatebodies(*w, d);
  EXPECT_EQ(w->bodies.size(), 8000u);
}

}  // namespace
}  // namespace zembrola
