/*
 * Tests the passes that draw a frame onto a canvas: the overlay that fades the picture toward the
 * fade colour, the density pass that paints each grid cell as a 4x4 square coloured by its count
 * and then zeroes the count, and the marker drawn at the pointer. Expected colours come from
 * render/colours.h and from halfway, which copies one overlay step, so a test traces several
 * frames by applying halfway again. The picture helper checks that the listed boxes hold one
 * colour and every other pixel another; uniform checks the whole canvas. The last test runs
 * simulateframe and then drawframe, to show that input and drawing meet in the same frame.
 */
#include "render/draw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "app/frame.h"
#include "render/colours.h"
#include "tests/support/picture.h"
#include "tests/support/testsupport.h"

namespace zembrola {
namespace {

using testsupport::black;
using testsupport::box;
using testsupport::picture;
using testsupport::pointerat;
using testsupport::uniform;

constexpr std::int32_t int32max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32min = std::numeric_limits<std::int32_t>::min();

// The colours come from render/colours.h, so that only the tests of the
// colours themselves (Density.ColourByCount) change with the colour map.
// One overlay takes a colour halfway to the fade colour, rounded down.
constexpr std::uint8_t mid(int a, int b) { return static_cast<std::uint8_t>((a + b) / 2); }
// Each byte moves halfway to the fade colour's byte, rounding down; mid(255, 0) is 127.
constexpr rgb halfway(rgb c) {
  return {mid(c.r, fadecolour.r), mid(c.g, fadecolour.g), mid(c.b, fadecolour.b)};
}

// --- overlay ---

TEST(Overlay, HalvesTowardDarkRed) {
  canvas c;
  c.setcolour(255, 255, 255);
  // The two halves start in different colours, so one picture check shows that each pixel fades on
  // its own.
  c.fillrect(0, 0, 256, 512);
  c.setcolour(200, 101, 40);
  c.fillrect(256, 0, 256, 512);
  drawoverlay(c);
  EXPECT_TRUE(picture(c, {{0, 0, 255, 511}}, halfway(rgb{255, 255, 255}), halfway(rgb{200, 101, 40})));
  // A second overlay halves the remaining distance again, starting from the already faded byte.
  drawoverlay(c);
  EXPECT_EQ(c.at(0, 0), halfway(halfway(rgb{255, 255, 255})));
}

// If drawoverlay left its translucent alpha in place, this opaque fill would blend over black and
// miss the plain density colour.
TEST(Overlay, LeavesAlphaAtOne) {
  canvas c;
  drawoverlay(c);
  const rgb cell = densitycolour(1);
  c.setcolour(cell.r, cell.g, cell.b);
  c.fillrect(0, 0, 512, 512);
  EXPECT_TRUE(uniform(c, cell));
}

TEST(Overlay, SettlesAtTheFadeColourFromAbove) {
  canvas c;
  c.setcolour(255, 255, 255);
  c.fillrect(0, 0, 512, 512);
  // Halving the distance settles any byte within 8 overlays, so 12 leaves margin; the overlay
  // after that checks that the colour stays put.
  for (int i = 0; i < 12; ++i) drawoverlay(c);
  EXPECT_TRUE(uniform(c, fadecolour));
  drawoverlay(c);
  EXPECT_TRUE(uniform(c, fadecolour));
}

TEST(Overlay, SettlesAtTheFadeColourFromBlack) {
  // The picture starts black, so this is where the untouched background ends.
  canvas c;
  for (int i = 0; i < 12; ++i) drawoverlay(c);
  EXPECT_TRUE(uniform(c, fadecolour));
}

// A settled area is skipped by later overlays; whatever is drawn into it
// must still fade exactly, and only the rows drawn into count as changed.
TEST(Overlay, SettledRowsAreSkippedButStillFadeWhatIsDrawnIntoThem) {
  canvas c;
  EXPECT_TRUE(c.rowchanged(0));  // the first picture is all new
  for (int i = 0; i < 12; ++i) drawoverlay(c);
  c.forgetchanges();
  // After forgetchanges, an overlay on a settled picture must mark no row as changed.
  drawoverlay(c);
  for (int y = 0; y < canvas::height; ++y) ASSERT_FALSE(c.rowchanged(y)) << y;

  c.setcolour(255, 255, 255);
  c.plot(5, 100);
  // These touch row 100 and rows 300 to 303 only, so just those rows may count as changed after
  // the next overlay.
  c.fillrect(0, 300, 4, 4);
  drawoverlay(c);
  EXPECT_EQ(c.at(5, 100), halfway(rgb{255, 255, 255}));
  EXPECT_EQ(c.at(3, 303), halfway(rgb{255, 255, 255}));
  for (int y = 0; y < canvas::height; ++y) {
    EXPECT_EQ(c.rowchanged(y), y == 100 || (y >= 300 && y < 304)) << y;
  }
  for (int i = 0; i < 12; ++i) drawoverlay(c);
  EXPECT_TRUE(uniform(c, fadecolour));

  // Another translucent colour is not skipped where the overlay settled.
  c.setalpha(0.5f);
  c.setcolour(100, 0, 0);
  // At alpha 0.5, mid is symmetric, so this fill over the fade colour must equal halfway of (100,
  // 0, 0).
  c.fillrect(0, 0, 512, 512);
  EXPECT_TRUE(uniform(c, halfway(rgb{100, 0, 0})));
}

// --- density map ---

// The colour map itself, spelled out.
TEST(Density, ColourByCount) {
  struct colourcase {
    std::int32_t n;
    rgb colour;
  };
  // Counts of 9 and above share one colour, up to int32max.
  const colourcase cases[] = {
      {1, {25, 25, 45}},      {2, {50, 50, 70}},      {3, {75, 75, 95}},
      {4, {100, 100, 120}},   {5, {125, 125, 145}},   {6, {150, 150, 170}},
      {7, {175, 175, 195}},   {8, {200, 200, 220}},   {9, {220, 220, 240}},
      {10, {220, 220, 240}},  {8000, {220, 220, 240}}, {85899346, {220, 220, 240}},
      {int32max, {220, 220, 240}},
  };
  for (const colourcase& k : cases) {
    SCOPED_TRACE(::testing::Message() << "count " << k.n);
    canvas c;
    densitymap d;
    // Cell (60, 70) covers x 240..243 and y 280..283, four pixels per cell.
    d(60, 70) = k.n;
    drawdensity(c, d);
    EXPECT_TRUE(picture(c, {{240, 280, 243, 283}}, k.colour, black));
    // The pass zeroes each count it draws.
    EXPECT_EQ(d(60, 70), 0);
  }
}

TEST(Density, CellsLandOnTheirSquares) {
  struct cellcase {
    std::int32_t column, row;
    box square;
  };
  // Cell (5, 2) lands at x 20..23, y 8..11; cell 127 reaches the last pixel, 511.
  const cellcase cases[] = {
      {0, 0, {0, 0, 3, 3}},
      {127, 127, {508, 508, 511, 511}},
      {5, 2, {20, 8, 23, 11}},
      {2, 5, {8, 20, 11, 23}},
      {127, 0, {508, 0, 511, 3}},
      {0, 127, {0, 508, 3, 511}},
  };
  for (const cellcase& k : cases) {
    SCOPED_TRACE(::testing::Message() << "cell [" << k.column << "," << k.row << "]");
    canvas c;
    densitymap d;
    d(k.column, k.row) = 1;
    drawdensity(c, d);
    EXPECT_TRUE(picture(c, {k.square}, densitycolour(1), black));
  }
}

TEST(Density, EveryCountIsZeroAfterThePassAndNegativesStay) {
  canvas c;
  densitymap d;
  for (std::int32_t column = 0; column < gridsize; ++column) {
    // Counts cycle from 1 to 12, so cell (4, 4) holds 1 + 8 = 9 and cell (1, 0) holds 2.
    for (std::int32_t row = 0; row < gridsize; ++row) d(column, row) = 1 + (column + row) % 12;
  }
  d(3, 4) = -1;
  d(100, 0) = int32min;
  d(0, 9) = 0;
  drawdensity(c, d);
  for (std::int32_t column = 0; column < gridsize; ++column) {
    for (std::int32_t row = 0; row < gridsize; ++row) {
      // Negative counts survive the pass; a zero stays zero.
      const std::int32_t want = column == 3 && row == 4 ? -1 : column == 100 && row == 0 ? int32min : 0;
      EXPECT_EQ(d(column, row), want) << "[" << column << "," << row << "]";
    }
  }
  // The negative cell (3, 4) covers x 12..15, y 16..19 and is left unpainted, as are (100, 0) at x
  // 400 and the zero cell (0, 9) at y 36.
  EXPECT_EQ(c.at(12, 16), black);
  EXPECT_EQ(c.at(15, 19), black);
  EXPECT_EQ(c.at(400, 0), black);
  EXPECT_EQ(c.at(0, 36), black);
  EXPECT_EQ(c.at(16, 16), densitycolour(9));  // [4, 4]
  EXPECT_EQ(c.at(4, 0), densitycolour(2));    // [1, 0]
}

TEST(Density, EmptiedCellFadesFrameByFrame) {
  // A background that has already settled, so only the cell changes.
  canvas c;
  // The background already holds the fade colour, so the overlay leaves it alone and only the
  // cell's square changes.
  c.setcolour(fadecolour.r, fadecolour.g, fadecolour.b);
  c.fillrect(0, 0, 512, 512);
  densitymap d;
  d(10, 20) = 8;
  drawoverlay(c);
  drawdensity(c, d);
  rgb expected = densitycolour(8);
  EXPECT_TRUE(picture(c, {{40, 80, 43, 83}}, expected, fadecolour));
  // No count any more: only the overlay changes the square, halfway each
  // frame, until it is the background's colour and stays so. Halving any
  // byte's distance settles within 8 frames.
  for (int frame = 0; frame < 10; ++frame) {
    SCOPED_TRACE(::testing::Message() << "frame " << frame);
    expected = halfway(expected);
    drawoverlay(c);
    // The first pass zeroed the count, so from here on only the overlay changes the square.
    drawdensity(c, d);
    EXPECT_TRUE(picture(c, {{40, 80, 43, 83}}, expected, fadecolour));
  }
  EXPECT_EQ(expected, fadecolour);
}

// --- marker ---

int markercount(const canvas& c) {
  // Counts the pixels that hold exactly the marker colour.
  int n = 0;
  for (int y = 0; y < canvas::height; ++y) {
    for (int x = 0; x < canvas::width; ++x) n += c.at(x, y) == markercolour ? 1 : 0;
  }
  return n;
}

TEST(Marker, ShapeFollowsTheSignOfThePull) {
  struct markercase {
    float pull;
    box first, second;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const box left{98, 50, 98, 50}, right{102, 50, 102, 50};
  const box above{100, 48, 100, 48}, below{100, 52, 100, 52};
  // A positive pull, even denorm_min or infinity, gives a pair two pixels left and right of the
  // pointer; zero, negative zero, NaN and negative pulls give a pair two pixels above and below.
  const markercase cases[] = {
      {30000.0f, left, right},
      {std::numeric_limits<float>::denorm_min(), left, right},
      {inf, left, right},
      {-30000.0f, above, below},
      {0.0f, above, below},
      {-0.0f, above, below},
      {nan, above, below},
      {-inf, above, below},
  };
  for (const markercase& k : cases) {
    SCOPED_TRACE(::testing::Message() << "pullstrength " << k.pull);
    canvas c;
    c.setcolour(1, 2, 3);
    c.fillrect(0, 0, 512, 512);
    drawmarker(c, pointerat(100, 50), k.pull);
    EXPECT_TRUE(picture(c, {k.first, k.second}, markercolour, rgb{1, 2, 3}));
  }
}

TEST(Marker, PixelsOffThePictureAreDropped) {
  struct edgecase {
    std::int32_t x, y;
    float pull;
    std::vector<box> shown;
  };
  // Each of the two pixels is clipped on its own: at x 513 the left pixel, 511, is shown and the
  // right one dropped. Extreme coordinates must show nothing, so an offset of 2 must not wrap a
  // pixel back onto the picture.
  const std::vector<edgecase> cases = {
      {0, 0, 30000.0f, {{2, 0, 2, 0}}},
      {0, 0, -30000.0f, {{0, 2, 0, 2}}},
      {511, 511, 30000.0f, {{509, 511, 509, 511}}},
      {511, 511, -30000.0f, {{511, 509, 511, 509}}},
      {513, 100, 30000.0f, {{511, 100, 511, 100}}},
      {-2, 100, 30000.0f, {{0, 100, 0, 100}}},
      {-1, 100, -30000.0f, {}},
      {100, 514, -30000.0f, {}},
      {int32max, int32max, 30000.0f, {}},
      {int32max, int32max, -30000.0f, {}},
      {int32min, int32min, 30000.0f, {}},
      {int32min, int32min, -30000.0f, {}},
      {int32max, 5, 30000.0f, {}},
      {5, int32min, -30000.0f, {}},
      {int32min + 1, 5, 30000.0f, {}},
  };
  for (const edgecase& k : cases) {
    SCOPED_TRACE(::testing::Message() << "pointer (" << k.x << "," << k.y << ") pull " << k.pull);
    canvas c;
    drawmarker(c, pointerat(k.x, k.y), k.pull);
    EXPECT_TRUE(picture(c, k.shown, markercolour, black));
  }
}

TEST(Marker, LiesOnTopOfTheDensityMap) {
  canvas c;
  densitymap d;
  // The marker's upper pixel, y 48, falls inside this square and covers it; the pointer pixel
  // itself keeps the density colour.
  d(25, 12) = 3;  // covers pixels 100..103 x 48..51
  drawdensity(c, d);
  drawmarker(c, pointerat(100, 50), -30000.0f);
  EXPECT_EQ(c.at(100, 48), markercolour);
  EXPECT_EQ(c.at(100, 50), densitycolour(3));
  EXPECT_EQ(c.at(100, 52), markercolour);
  // Two marker pixels means the marker draws nothing at the pointer.
  EXPECT_EQ(markercount(c), 2);
}

TEST(Frame, MiddleClickChangesTheMarkerInTheSameFrame) {
  world w;
  loopstate loop;
  canvas pic;
  simulateframe(w, loop, pointersample{1000, 100, 50, 0, 0, 0, 0});
  drawframe(pic, loop, w.pullstrength);
  EXPECT_EQ(pic.at(98, 50), markercolour);
  EXPECT_EQ(pic.at(102, 50), markercolour);

  // This sample differs from the first in one field that the first leaves 0, and the vertical
  // marker must appear in the drawframe of this same frame.
  simulateframe(w, loop, pointersample{1016, 100, 50, 0, 0, 1, 0});
  drawframe(pic, loop, w.pullstrength);
  EXPECT_EQ(w.pullstrength, -30000.0f);
  EXPECT_EQ(pic.at(100, 48), markercolour);
  EXPECT_EQ(pic.at(100, 52), markercolour);
  // Last frame's marker has been dimmed by this frame's overlay.
  EXPECT_EQ(pic.at(98, 50), halfway(markercolour));
  EXPECT_EQ(markercount(pic), 2);
}

}  // namespace
}  // namespace zembrola
