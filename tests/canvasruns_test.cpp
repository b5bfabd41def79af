#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zembrola {
namespace {

using runs = std::vector<std::pair<int, int>>;

runs changedruns(const canvas& c, bool all) {
  runs r;
  c.forchangedruns(all, [&r](int first, int end) { r.emplace_back(first, end); });
  return r;
}

// The runs that a present sends: neighbouring changed rows go in one run,
// the picture's first and last rows included.
TEST(CanvasRuns, OneRunPerStretchOfChangedRows) {
  const struct {
    std::vector<int> drawn;  // rows plotted into
    runs expected;
  } cases[] = {
      {{}, {}},
      {{0}, {{0, 1}}},
      {{511}, {{511, 512}}},
      {{0, 1, 2, 511}, {{0, 3}, {511, 512}}},
      {{10, 12, 13, 300}, {{10, 11}, {12, 14}, {300, 301}}},
  };
  for (const auto& c : cases) {
    canvas picture;
    picture.forgetchanges();
    for (const int y : c.drawn) picture.plot(7, y);
    EXPECT_EQ(changedruns(picture, false), c.expected) << c.drawn.size() << " rows drawn";
    EXPECT_EQ(changedruns(picture, true), (runs{{0, canvas::height}}));
  }
  EXPECT_EQ(changedruns(canvas(), false), (runs{{0, canvas::height}}));  // all new at first
}

}  // namespace
}  // namespace zembrola
