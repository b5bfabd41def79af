#include "render/icon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/colours.h"

namespace zembrola {
namespace {

// An opaque pixel of the icon, 0xAARRGGBB.
constexpr std::uint32_t opaque(rgb c) {
  return 0xff000000u | static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}
constexpr std::uint32_t background = opaque(fadecolour);
constexpr std::uint32_t brightest = opaque(densitycolour(9));

// The shipped sizes and the window's: rounded transparent corners, the dark
// red background above, the brightest density colour at the bottom.
TEST(Icon, PoolUnderDarkRedWithTransparentCorners) {
  for (const int size : {48, 128, 256}) {
    SCOPED_TRACE(size);
    const std::vector<std::uint32_t> icon = drawicon(size);
    ASSERT_EQ(icon.size(), static_cast<std::size_t>(size) * size);
    const auto at = [&](int x, int y) { return icon[static_cast<std::size_t>(y) * size + x]; };
    const int last = size - 1;
    EXPECT_EQ(at(0, 0) >> 24, 0u);
    EXPECT_EQ(at(last, 0) >> 24, 0u);
    EXPECT_EQ(at(0, last) >> 24, 0u);
    EXPECT_EQ(at(last, last) >> 24, 0u);
    EXPECT_EQ(at(size / 2, size / 32), background);
    EXPECT_EQ(at(size / 2, last - size / 32), brightest);
    std::size_t covered = 0;
    for (const std::uint32_t p : icon) covered += (p >> 24) == 0xff ? 1 : 0;
    EXPECT_GT(covered, icon.size() * 9 / 10);
  }
}

// The one for shapes cut by the platform: opaque to the edges, and nothing
// but the background outside the central circle of 80 % of the size, so no
// mask cuts into the drawing; the pool is still there inside.
TEST(Icon, MaskableKeepsTheDrawingInsideTheSafeCircle) {
  for (const int size : {192, 512}) {
    SCOPED_TRACE(size);
    const std::vector<std::uint32_t> icon = drawmaskableicon(size);
    ASSERT_EQ(icon.size(), static_cast<std::size_t>(size) * size);
    bool pool = false;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const std::uint32_t p = icon[static_cast<std::size_t>(y) * size + x];
        ASSERT_EQ(p >> 24, 0xffu) << x << ", " << y;
        // Pixel centres against the circle, in halves of a pixel.
        const long long dx = 2 * x + 1 - size, dy = 2 * y + 1 - size, r = 4LL * size / 5;
        if (dx * dx + dy * dy > r * r) {
          ASSERT_EQ(p, background) << x << ", " << y;
        }
        if (p == brightest) pool = true;
      }
    }
    EXPECT_TRUE(pool);
  }
}

}  // namespace
}  // namespace zembrola
