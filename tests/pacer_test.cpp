#include "app/pacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zembrola {
namespace {

// The scripted clock: each frame is ready `work` ms after the previous
// present and is shown once its sleep is over. Returns the present times as
// offsets from the opening.
std::vector<std::uint32_t> presents(std::uint32_t opened, const std::vector<std::uint32_t>& work) {
  pacer pace(opened);
  std::uint32_t now = opened;
  std::vector<std::uint32_t> shown;
  for (const std::uint32_t w : work) {
    now += w;
    now += pace.nextsleep(now);
    shown.push_back(now - opened);
  }
  return shown;
}

TEST(Pacer, FramesThatTakeNoTime) {
  const std::vector<std::uint32_t> expected = {16, 33, 50, 66, 83, 100, 116, 133, 150};
  for (const std::uint32_t opened : {0u, 123456u, 0xFFFFFFFFu - 40u, 0xFFFFFFFFu, 0x7FFFFFF0u}) {
    SCOPED_TRACE(::testing::Message() << "opened at " << opened);
    EXPECT_EQ(presents(opened, std::vector<std::uint32_t>(9, 0)), expected);
  }
}

TEST(Pacer, SleepIsTheTimeLeftToTheDueTime) {
  pacer pace(1000);
  EXPECT_EQ(pace.nextsleep(1000), 16u);
  EXPECT_EQ(pace.nextsleep(1020), 13u);  // due at 1033
  EXPECT_EQ(pace.nextsleep(1049), 1u);   // due at 1050
  EXPECT_EQ(pace.nextsleep(1066), 0u);   // exactly on time: no sleep
  EXPECT_EQ(pace.nextsleep(1066), 17u);  // due at 1083
}

TEST(Pacer, LateFrameRestartsTheSchedule) {
  // The due time the accumulator leads to is 16 or 17 ms; a frame 30 ms past
  // it is shown at once and the lost time is not made up.
  for (std::size_t late = 0; late < 3; ++late) {
    SCOPED_TRACE(::testing::Message() << "late frame " << late);
    for (const std::uint32_t opened : {5000u, 0xFFFFFFFFu - 60u}) {
      pacer pace(opened);
      std::uint32_t now = opened;
      std::uint32_t due = opened;
      const std::uint32_t steps[] = {16, 17, 17};
      for (std::size_t i = 0; i < late; ++i) {
        due += steps[i];
        EXPECT_EQ(pace.nextsleep(now), due - now);
        now = due;
      }
      due += steps[late];
      now = due + 30;
      EXPECT_EQ(pace.nextsleep(now), 0u);
      const std::uint32_t next = pace.nextsleep(now);
      EXPECT_EQ(next, steps[(late + 1) % 3]);
      now += next;
      EXPECT_EQ(pace.nextsleep(now), steps[(late + 2) % 3]);
    }
  }
}

TEST(Pacer, LatenessAcrossTheClockWrap) {
  // Due at 2^32 - 4; ready 10 ms later, after the clock has wrapped to 6.
  pacer pace(0xFFFFFFFFu - 19u);
  EXPECT_EQ(pace.nextsleep(6u), 0u);
  EXPECT_EQ(pace.nextsleep(6u), 17u);
}

TEST(Pacer, SteadyWorkKeepsTheAverageRate) {
  // 10 ms of work per frame: 60 frames take exactly one second.
  const std::vector<std::uint32_t> shown = presents(777, std::vector<std::uint32_t>(60, 10));
  EXPECT_EQ(shown.back(), 1000u);
}

}  // namespace
}  // namespace zembrola
