/*
 * Runs a seeded world for 30 frames, checks that gridfault finds nothing, then breaks one thing at
 * a time in a copy and expects a message naming it. gridfault takes the last two frames' counts,
 * so each case damages a copy of the world or of the newer map and hands over the untouched older
 * one.
 */
#include "sim/gridcheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/startup.h"
#include "platform/random.h"
#include "sim/update.h"

namespace zembrola {
namespace {

// A sound grid after a few frames passes; each way of breaking it is named.
TEST(Gridcheck, FindsEachWayOfBreakingTheGrid) {
  seededrandom random(5);
  const std::unique_ptr<world> sound = makeworld(random, 3000);
  auto before = std::make_unique<densitymap>();
  auto after = std::make_unique<densitymap>();
  for (int frame = 0; frame < 30; ++frame) {
    *before = *after;
    updatebodies(*sound, *after);
  }
  ASSERT_EQ(gridfault(*sound, *before, *after), "");

  // A particle with a predecessor in its list, and that list's head.
  bodyid id = 0;
  while (id < 3000 && sound->bodies[id].indexlink.prev == nobody) ++id;
  // The cases below follow prev, which must name a real particle rather than nobody.
  ASSERT_LT(id, 3000) << "every particle is alone in its cell";
  const bodyid head = sound->cellgrid.listat(sound->bodies.rest(id).indexcell)->head;

  struct Case {
    const char* what;
    std::function<void(world&, densitymap&)> breakit;
    const char* says;
  };
  // An empty says matches any message, since find("") returns 0.
  const Case cases[] = {
      {"a backward link", [id](world& w, densitymap&) { w.bodies[id].indexlink.prev = nobody; }, "backward"},
      {"a cycle",
       [head](world& w, densitymap&) { w.bodies[head].indexlink.next = head; },
       "twice"},
      {"a particle skipped by its list",
       [id](world& w, densitymap&) {
         // Unlinks the particle from its neighbours only; its own links and cell stay as they
         // were.
         const celllink& node = w.bodies[id].indexlink;
         w.bodies[node.prev].indexlink.next = node.next;
         if (node.next != nobody) w.bodies[node.next].indexlink.prev = node.prev;
       },
       ""},  // "in no list", or a wrong tail when it was the last
      {"the filed cell", [id](world& w, densitymap&) { w.bodies.rest(id).filedix += 1; }, "indices"},
      {"the slot it names", [id](world& w, densitymap&) { w.bodies.rest(id).indexcell ^= 1; }, "says another"},
      {"a count", [](world&, densitymap& d) { d(3, 3) += 1; }, "count"},
  };
  for (const Case& c : cases) {
    // Fresh copies per case keep one break from leaking into the next.
    auto w = std::make_unique<world>(*sound);
    auto counts = std::make_unique<densitymap>(*after);
    c.breakit(*w, *counts);
    const std::string fault = gridfault(*w, *before, *counts);
    EXPECT_NE(fault, "") << c.what;
    EXPECT_NE(fault.find(c.says), std::string::npos) << c.what << ": " << fault;
  }
}

}  // namespace
}  // namespace zembrola
