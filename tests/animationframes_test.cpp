#include "app/animationframes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zembrola {
namespace {

// The clock readings (offsets from the opening) of the display refreshes at
// which a frame runs, for refreshes at `hz` over `ms` milliseconds. The clock
// reads whole milliseconds, as the page's does.
std::vector<std::uint32_t> framesat(std::uint32_t opened, double hz, double ms) {
  animationframes frames(opened);
  std::vector<std::uint32_t> run;
  for (int k = 1; k * 1000.0 / hz <= ms; ++k) {
    const auto offset = static_cast<std::uint32_t>(k * 1000.0 / hz);
    if (frames.due(opened + offset)) run.push_back(offset);
  }
  return run;
}

// Whatever the screen, the liquid moves at the same pace; a slow screen slows
// it as a slow frame does on the desktop.
TEST(AnimationFrames, SixtyFramesASecondOnFastScreens) {
  const struct {
    double hz;
    std::size_t perten;  // frames in 10 s
  } cases[] = {{60, 600}, {59.94, 599}, {120, 600}, {144, 600}, {240, 600}, {30, 300}};
  for (const std::uint32_t opened : {0u, 0xFFFFFFFFu - 5000u}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.hz << " Hz, opened at " << opened);
      const std::vector<std::uint32_t> run = framesat(opened, c.hz, 10000.5);
      EXPECT_NEAR(static_cast<double>(run.size()), static_cast<double>(c.perten), 2.0);
      // Evenly: never two frames in one 16 ms due period.
      for (std::size_t i = 1; i < run.size(); ++i) ASSERT_GE(run[i] - run[i - 1], 12u) << i;
    }
  }
}

// At 60 Hz the refreshes and the due times drift against each other by a
// fraction of a millisecond, and a busy browser calls a little early or late:
// every refresh still shows a frame.
TEST(AnimationFrames, EveryRefreshAtSixtyHertz) {
  const std::vector<std::uint32_t> run = framesat(1000, 60, 2000);
  ASSERT_EQ(run.size(), 120u);
  for (std::size_t i = 0; i < run.size(); ++i) EXPECT_EQ(run[i], static_cast<std::uint32_t>((i + 1) * 1000.0 / 60));

  animationframes frames(0);
  for (int k = 1; k <= 600; ++k) {
    const int jitter = (k * 5) % 7 - 3;  // -3 .. 3 ms
    const auto now = static_cast<std::uint32_t>(k * 1000 / 60 + jitter);
    EXPECT_TRUE(frames.due(now)) << k;
  }
}

// A hidden tab gets no refreshes. When it shows again the first refresh runs
// a frame at once and the schedule starts from there: no burst of frames to
// catch up.
TEST(AnimationFrames, PauseRestartsTheSchedule) {
  animationframes frames(0);
  std::uint32_t now = 0;
  for (int k = 1; k <= 60; ++k) frames.due(now = static_cast<std::uint32_t>(k * 1000 / 60));
  now += 5000;
  EXPECT_TRUE(frames.due(now));
  int shown = 0;
  for (int k = 1; k <= 60; ++k) shown += frames.due(now + static_cast<std::uint32_t>(k * 1000 / 60)) ? 1 : 0;
  EXPECT_EQ(shown, 60);
  // Refreshes at 120 Hz after the pause: every second one.
  now += 6000;
  EXPECT_TRUE(frames.due(now));
  EXPECT_FALSE(frames.due(now + 8));
  EXPECT_TRUE(frames.due(now + 16));
}

}  // namespace
}  // namespace zembrola
