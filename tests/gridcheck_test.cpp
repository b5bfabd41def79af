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
  while (id < 3000 && sound->bodies[static_cast<std::size_t>(id)].indexlink.prev == nobody) ++id;
  ASSERT_LT(id, 3000) << "every particle is alone in its cell";
  const auto i = static_cast<std::size_t>(id);
  const bodyid head = sound->cellgrid.listat(sound->bodies.rest(i).indexcell)->head;

  struct Case {
    const char* what;
    std::function<void(world&, densitymap&)> breakit;
    const char* says;
  };
  const Case cases[] = {
      {"a backward link", [i](world& w, densitymap&) { w.bodies[i].indexlink.prev = nobody; }, "backward"},
      {"a cycle",
       [head](world& w, densitymap&) { w.bodies[static_cast<std::size_t>(head)].indexlink.next = head; },
       "twice"},
      {"a particle skipped by its list",
       [i](world& w, densitymap&) {
         const celllink& node = w.bodies[i].indexlink;
         w.bodies[static_cast<std::size_t>(node.prev)].indexlink.next = node.next;
         if (node.next != nobody) w.bodies[static_cast<std::size_t>(node.next)].indexlink.prev = node.prev;
       },
       ""},  // "in no list", or a wrong tail when it was the last
      {"the filed cell", [i](world& w, densitymap&) { w.bodies.rest(i).filedix += 1; }, "indices"},
      {"the slot it names", [i](world& w, densitymap&) { w.bodies.rest(i).indexcell ^= 1; }, "says another"},
      {"a count", [](world&, densitymap& d) { d(3, 3) += 1; }, "count"},
  };
  for (const Case& c : cases) {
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
