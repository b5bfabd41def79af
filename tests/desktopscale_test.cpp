#include "platform/linux/desktopscale.h"

#include <gtest/gtest.h>

namespace zembrola {
namespace {

struct dpicase {
  const char* gdkscale;  // null: not set
  const char* xftdpi;
  int dpi;
};

TEST(DesktopScale, GdkScaleWinsThenXftDpiThen96) {
  const dpicase cases[] = {
      {nullptr, nullptr, 96},
      {nullptr, "96", 96},
      {nullptr, "144", 144},
      {nullptr, "192", 192},
      {nullptr, "192.0", 192},
      {nullptr, "191.9", 191},  // a fraction is dropped, never rounded up
      {nullptr, " 192\t", 192},
      {"2", nullptr, 192},
      {"3", "96", 288},         // GDK_SCALE wins
      {"1", "192", 96},
      // Malformed or meaningless GDK_SCALE: Xft.dpi decides.
      {"", "192", 192},
      {"0", "192", 192},
      {"-2", "192", 192},
      {"+2", "192", 192},
      {"2x", "192", 192},
      {" 2", "192", 192},
      {"1.5", "192", 192},
      {"two", nullptr, 96},
      // Malformed or meaningless Xft.dpi: 96.
      {nullptr, "", 96},
      {nullptr, "0", 96},
      {nullptr, "-192", 96},
      {nullptr, "192dpi", 96},
      {nullptr, "192.", 96},
      {nullptr, ".5", 96},
      {nullptr, "1 92", 96},
      // Huge numbers are held at a bound, with no overflow on the way.
      {"99999999999999999999999999", nullptr, 65536 * 96},
      {nullptr, "99999999999999999999999999", 65536 * 96},
      {nullptr, "192.99999999999999999999999", 192},
  };
  for (const dpicase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "GDK_SCALE " << (c.gdkscale ? c.gdkscale : "(unset)")
                                      << ", Xft.dpi " << (c.xftdpi ? c.xftdpi : "(unset)"));
    EXPECT_EQ(desktopdpi(c.gdkscale, c.xftdpi), c.dpi);
  }
}

}  // namespace
}  // namespace zembrola
