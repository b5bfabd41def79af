#include "platform/presentscale.h"

#include <gtest/gtest.h>

#include <climits>

namespace zembrola {
namespace {

struct scalecase {
  int dpi;
  int width;
  int height;
  int k;
};

TEST(PresentScale, DesktopScaleRoundedDownAndCappedByTheArea) {
  const scalecase cases[] = {
      {96, 1920, 1080, 1},     // unscaled
      {120, 1920, 1080, 1},    // 1.25x: blocks of 1.25 pixels would not be square
      {144, 3840, 2160, 1},    // 1.5x stays 1
      {191, 3840, 2160, 1},    // just short of 2x
      {192, 3840, 2160, 2},    // 2x
      {288, 3840, 2160, 3},    // 3x
      {288, 1920, 1080, 2},    // 3x wanted, 1536 does not fit in 1080 rows
      {192, 1024, 768, 1},     // 2x wanted, 1024 does not fit in 768 rows
      {192, 1023, 4000, 1},    // nor in 1023 columns
      {192, 1024, 1024, 2},    // exactly fits
      {384, 2048, 2048, 4},
      {0, 1920, 1080, 1},      // no resolution known
      {-500, 1920, 1080, 1},
      {INT_MIN, 1920, 1080, 1},
      {INT_MAX, 1920, 1080, 2},  // absurd scales are capped by the screen
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX / 512},  // no overflow on the way
      {192, 300, 200, 1},      // a screen smaller than the picture still shows it at 1
      {192, 0, 0, 1},
      {192, -1, INT_MIN, 1},
  };
  for (const scalecase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dpi << " dpi, " << c.width << " x " << c.height);
    EXPECT_EQ(presentscale(c.dpi, c.width, c.height), c.k);
  }
}

TEST(PresentScale, DevicePixelsToCanvasPixelsRoundDown) {
  struct positioncase {
    int device;
    int k;
    int canvas;
  };
  const positioncase cases[] = {
      {0, 1, 0},     {511, 1, 511},  {-1, 1, -1},   {0, 2, 0},     {1, 2, 0},
      {2, 2, 1},     {1023, 2, 511}, {1024, 2, 512}, {-1, 2, -1},   {-2, 2, -1},
      {-3, 2, -2},   {401, 2, 200},  {-1, 3, -1},   {-3, 3, -1},   {-4, 3, -2},
      {INT_MIN, 2, INT_MIN / 2},     {INT_MIN + 1, 2, INT_MIN / 2}, {INT_MAX, 3, INT_MAX / 3},
  };
  for (const positioncase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.device << " at scale " << c.k);
    EXPECT_EQ(tocanvas(c.device, c.k), c.canvas);
  }
}

}  // namespace
}  // namespace zembrola
