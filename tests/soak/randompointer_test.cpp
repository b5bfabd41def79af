// The soak's input: the same for a seed, and over a soak's first 5000 frames
// it reaches every kind of input the soak claims to try.
#include "tools/pointergen/randompointer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

using zembrola::pointersample;
using zembrola::randompointer;

// Collects the first frames samples of a fresh generator made from seed.
std::vector<pointersample> run(std::uint64_t seed, int frames) {
  randompointer p(seed);
  std::vector<pointersample> v;
  for (int i = 0; i < frames; ++i) v.push_back(p.next());
  return v;
}

// Compares all seven fields of a sample.
bool same(const pointersample& a, const pointersample& b) {
  return a.now == b.now && a.x == b.x && a.y == b.y && a.button1 == b.button1 && a.button2 == b.button2 &&
         a.button3 == b.button3 && a.wheel == b.wheel;
}

TEST(randompointer, SeedGivesTheSameSamples) {
  const std::vector<pointersample> a = run(7, 1000), b = run(7, 1000), c = run(8, 1000);
  int equal = 0, differ = 0;
  for (int i = 0; i < 1000; ++i) {
    equal += same(a[i], b[i]) ? 1 : 0;
    differ += same(a[i], c[i]) ? 0 : 1;
  }
  EXPECT_EQ(equal, 1000);
  // Another seed need not differ everywhere, only in more than 900 of the 1000 samples.
  EXPECT_GT(differ, 900);
}

TEST(randompointer, FiveThousandFramesTryEveryKindOfInput) {
  constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();
  const std::vector<pointersample> v = run(1, 5000);
  int wraps = 0, latesteps = 0, outside = 0, outsideheld = 0, extremepositions = 0, extremewheel = 0;
  int presses[3] = {0, 0, 0}, releases[3] = {0, 0, 0};
  for (std::size_t i = 1; i < v.size(); ++i) {
    const pointersample& s = v[i];
    const pointersample& was = v[i - 1];
    // A time smaller than the one before counts as the clock wrapping.
    wraps += s.now < was.now ? 1 : 0;
    // A step of more than 100 ms counts as a late frame.
    latesteps += s.now - was.now > 100 ? 1 : 0;
    // Outside means beyond the 0 to 511 square in either coordinate.
    const bool out = s.x < 0 || s.x >= 512 || s.y < 0 || s.y >= 512;
    outside += out ? 1 : 0;
    // Left or right held while outside, the case a drag off the square gives.
    outsideheld += out && (s.button1 || s.button2) ? 1 : 0;
    // Each sample counts once however many of its coordinates sit at a limit.
    extremepositions += s.x == lo || s.x == hi || s.y == lo || s.y == hi ? 1 : 0;
    extremewheel += s.wheel == lo || s.wheel == hi ? 1 : 0;
    const std::int32_t now[3] = {s.button1, s.button2, s.button3};
    const std::int32_t before[3] = {was.button1, was.button2, was.button3};
    for (int b = 0; b < 3; ++b) {
      // A press is a rise of the held value between samples and a release a fall.
      presses[b] += now[b] > before[b] ? 1 : 0;
      releases[b] += now[b] < before[b] ? 1 : 0;
    }
  }
  EXPECT_GE(wraps, 1);
  EXPECT_GE(latesteps, 10);
  EXPECT_GE(outsideheld, 10);
  EXPECT_LT(outside, 2500);  // mostly inside the window
  EXPECT_GE(extremepositions, 5);
  EXPECT_GE(extremewheel, 2);
  for (int b = 0; b < 3; ++b) {
    EXPECT_GE(presses[b], 20) << "button " << b + 1;
    EXPECT_GE(releases[b], 20) << "button " << b + 1;
  }
}

}  // namespace
