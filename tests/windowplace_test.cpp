#include "platform/windowplace.h"

#include <gtest/gtest.h>

namespace zembrola {
namespace {

// openbox's frame at 1x: a one-pixel border and a 22-row title bar.
constexpr frameextents openbox{1, 1, 22, 1};

TEST(WindowPlace, CentredWhereTheFrameFitsElseMovedTheLeastIntoTheWorkArea) {
  struct placecase {
    const char* name;
    screenrect display;
    screenrect work;
    frameextents frame;
    int area;
    screenpoint corner;
  };
  const placecase cases[] = {
      {"1x on 1024 x 768, framed", {0, 0, 1024, 768}, {0, 0, 1024, 768}, openbox, 512, {256, 128}},
      {"no frame, no work area known", {0, 0, 1024, 768}, {0, 0, 0, 0}, {}, 512, {256, 128}},
      {"odd sizes round down", {0, 0, 1023, 767}, {0, 0, 1023, 767}, {}, 512, {255, 127}},
      {"a second display to the right", {1024, 0, 1920, 1080}, {1024, 0, 1920, 1080}, openbox, 512,
       {1728, 284}},
      // The title bar of 32 rows would start at -4: it comes down 4 rows.
      {"2x on 1920 x 1080, the screen's top", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {1, 1, 32, 1}, 1024,
       {448, 32}},
      {"a frame that exactly fits", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {1, 1, 55, 1}, 1024, {448, 55}},
      // A 64-row panel at the top: the frame starts just below it.
      {"2x below a top panel", {0, 0, 1920, 1200}, {0, 64, 1920, 1136}, {1, 1, 32, 1}, 1024, {448, 96}},
      // A tall panel at the bottom: the frame ends just above it.
      {"2x above a bottom panel", {0, 0, 1920, 1200}, {0, 0, 1920, 1100}, {1, 1, 32, 1}, 1024, {448, 75}},
      {"a panel that leaves the centred frame alone", {0, 0, 1024, 768}, {0, 40, 1024, 728}, openbox, 512,
       {256, 128}},
      {"a panel at the left", {0, 0, 1100, 768}, {300, 0, 800, 768}, openbox, 512, {301, 128}},
      {"a panel at the right", {0, 0, 1100, 768}, {0, 0, 800, 768}, openbox, 512, {287, 128}},
      // Larger than the work area: the caption's corner at the work area's.
      {"too tall for the work area", {0, 0, 1024, 600}, {0, 30, 1024, 500}, openbox, 512, {256, 52}},
      {"too wide and too tall", {0, 0, 500, 500}, {0, 0, 500, 500}, openbox, 512, {1, 22}},
  };
  for (const placecase& c : cases) {
    SCOPED_TRACE(c.name);
    const screenpoint got = fitwindow(displaycentre(c.display), c.area, c.frame, c.work);
    EXPECT_EQ(got.x, c.corner.x);
    EXPECT_EQ(got.y, c.corner.y);
  }
}

// A scale change keeps the drawing area's centre where the user left it,
// unless the larger frame then crosses the work area's edge.
TEST(WindowPlace, ARefitKeepsTheCentreWhereItFits) {
  const screenrect work{0, 0, 1920, 1080};
  const screenpoint moved = fitwindow({700, 600}, 1024, {1, 1, 32, 1}, work);
  EXPECT_EQ(moved.x, 188);
  EXPECT_EQ(moved.y, 55);  // 88 would put the frame's bottom below the screen
  const screenpoint kept = fitwindow({700, 600}, 512, {1, 1, 32, 1}, work);
  EXPECT_EQ(kept.x, 444);
  EXPECT_EQ(kept.y, 344);
}

}  // namespace
}  // namespace zembrola
