#include "platform/wayland/surfacescale.h"

#include <gtest/gtest.h>

#include <climits>

namespace zembrola {
namespace {

struct scalecase {
  int preferred120;
  int outputscale;
  surfacescale want;
};

TEST(SurfaceScale, WholeBlocksForEveryScaleTheCompositorAsksFor) {
  const scalecase cases[] = {
      {0, 1, {512, 1, 1, false}},      // no fraction told: the outputs' scale
      {0, 2, {1024, 2, 2, false}},
      {0, 3, {1536, 3, 3, false}},
      {0, 0, {512, 1, 1, false}},      // an output that says 0
      {0, INT_MAX, {8192, 16, 16, false}},
      {120, 2, {512, 1, 1, true}},     // a fraction told wins over the outputs
      {150, 1, {640, 1, 1, true}},     // 125%: 1 x 1 blocks in 640 device pixels
      {180, 1, {768, 1, 1, true}},     // 150%
      {210, 1, {896, 1, 1, true}},     // 175%
      {239, 1, {1020, 1, 1, true}},    // just short of 2x: rounded to the device pixel
      {133, 1, {567, 1, 1, true}},     // margins of 27 and 28 device pixels
      {240, 1, {1024, 2, 1, true}},    // 200%
      {300, 1, {1280, 2, 1, true}},    // 250%
      {60, 1, {512, 1, 1, true}},      // below 1x
      {INT_MAX, 1, {8192, 16, 1, true}},
  };
  for (const scalecase& c : cases) {
    SCOPED_TRACE(testing::Message() << "preferred " << c.preferred120 << "/120, output scale " << c.outputscale);
    const surfacescale got = scalefor(c.preferred120, c.outputscale);
    EXPECT_EQ(got, c.want) << "side " << got.side << " k " << got.scale << " buffer scale " << got.bufferscale;
    // The picture always fits the buffer, in the middle (to the pixel
    // where the margins cannot be equal).
    const int margins = got.side - canvas::width * got.scale;
    EXPECT_GE(margins, 0);
    EXPECT_EQ(got.corner(), margins / 2);
  }
}

}  // namespace
}  // namespace zembrola
