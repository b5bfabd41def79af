#include "render/icon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zembrola {
namespace {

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
    EXPECT_EQ(at(size / 2, size / 32), 0xff0c0000u);            // (12, 0, 0)
    EXPECT_EQ(at(size / 2, last - size / 32), 0xffdcdcf0u);  // (220, 220, 240)
    std::size_t opaque = 0;
    for (const std::uint32_t p : icon) opaque += (p >> 24) == 0xff ? 1 : 0;
    EXPECT_GT(opaque, icon.size() * 9 / 10);
  }
}

}  // namespace
}  // namespace zembrola
