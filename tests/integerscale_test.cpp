#include "platform/windows/integerscale.h"

#include <gtest/gtest.h>

namespace zembrola {
namespace {

struct scalecase {
  unsigned dpi;
  int roomwidth, roomheight;  // what the work area leaves beside the frame
  int expected;
};

TEST(IntegerScale, RoundsDownAndFitsTheRoom) {
  const scalecase cases[] = {
      {96, 1920, 1040, 1},   // 100%
      {120, 1920, 1040, 1},  // 125%: blocks of 1.25 pixels would not be square
      {144, 1920, 1040, 1},  // 150%
      {191, 1920, 1040, 1},
      {192, 3840, 2100, 2},  // 200% on a 4K screen
      {288, 3840, 2100, 3},  // 300%
      {288, 1200, 1100, 2},  // 3x would not fit: the largest that does
      {192, 1024, 1023, 1},  // one pixel short of 2x in height
      {192, 1023, 1024, 1},  // and in width
      {192, 1024, 1024, 2},  // exactly 2x
      {192, 400, 300, 1},    // nothing fits: 1x all the same
      {0, 1920, 1040, 1},    // no DPI known
      {72, 1920, 1040, 1},
  };
  for (const scalecase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dpi << " dpi, room " << c.roomwidth << " x " << c.roomheight);
    EXPECT_EQ(integerscale(c.dpi, 512, c.roomwidth, c.roomheight), c.expected);
  }
}

}  // namespace
}  // namespace zembrola
