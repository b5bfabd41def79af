#include "platform/canvas.h"
#include "platform/blendversions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/blendcases.h"
#include "tests/support/picture.h"

namespace zembrola {

// Test names and messages show a version by its name.
void PrintTo(const blendversion& v, std::ostream* out) { *out << v.name; }

namespace {

constexpr std::int32_t int32max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32min = std::numeric_limits<std::int32_t>::min();

using testsupport::black;
using testsupport::box;
using testsupport::picture;
using testsupport::uniform;
using testsupport::white;

TEST(Canvas, StartsBlack) { EXPECT_TRUE(uniform(canvas{}, black)); }

TEST(Canvas, FillrectClipsToThePicture) {
  struct fillcase {
    int left, top, w, h;
    std::vector<box> covered;
  };
  const std::vector<fillcase> cases = {
      {10, 20, 3, 2, {{10, 20, 12, 21}}},
      {-2, -3, 4, 5, {{0, 0, 1, 1}}},
      {510, 509, 100, 100, {{510, 509, 511, 511}}},
      {0, 0, 512, 512, {{0, 0, 511, 511}}},
      {-10, 0, int32max, 1, {{0, 0, 511, 0}}},
      {0, 0, int32max, int32max, {{0, 0, 511, 511}}},
      {int32min, int32min, int32max, int32max, {}},  // right edge at -1
      {int32min, 5, -1, 1, {}},
      {int32max, int32max, int32max, int32max, {}},
      {512, 0, 10, 10, {}},
      {0, 512, 10, 10, {}},
      {-4, 0, 4, 4, {}},
      {0, 0, 0, 10, {}},
      {0, 0, 10, 0, {}},
      {20, 20, -5, 10, {}},
      {20, 20, 10, -5, {}},
      {20, 20, int32min, int32min, {}},
  };
  for (const fillcase& f : cases) {
    SCOPED_TRACE(::testing::Message() << "fillrect(" << f.left << "," << f.top << "," << f.w
                                      << "," << f.h << ")");
    canvas c;
    c.setcolour(255, 255, 255);
    c.fillrect(f.left, f.top, f.w, f.h);
    EXPECT_TRUE(picture(c, f.covered, white, black));
  }
}

TEST(Canvas, PlotSetsOnePixelAndIgnoresOutside) {
  canvas c;
  c.setcolour(255, 255, 255);
  const int outside[][2] = {{-1, 0}, {0, -1}, {512, 0}, {0, 512}, {int32min, int32max}};
  for (const auto& xy : outside) c.plot(xy[0], xy[1]);
  EXPECT_TRUE(uniform(c, black));
  c.plot(511, 0);
  c.plot(0, 511);
  EXPECT_TRUE(picture(c, {{511, 0, 511, 0}, {0, 511, 0, 511}}, white, black));
}

// Opaque rectangles wholly inside the picture skip the clipping and the
// blend. A rectangle that reaches past an edge must still be clipped, not
// run on into the next row or past the picture's end; a translucent one must
// still be blended, and one of alpha 0 change nothing. Either way the rows
// drawn into count as changed and are no longer skipped as settled.
TEST(Canvas, FillrectOverASettledPictureByPositionAndAlpha) {
  const rgb background{12, 0, 0};
  const rgb drawn{200, 100, 50};
  canvas settled;
  settled.setalpha(0.5f);
  settled.setcolour(background.r, background.g, background.b);
  for (int i = 0; i < 12; ++i) settled.fillrect(0, 0, canvas::width, canvas::height);
  settled.forgetchanges();
  // What a whole-picture fill of `alpha` in `over` gives over `under`.
  const auto blended = [](rgb under, float alpha, rgb over) {
    canvas c;
    c.setcolour(under.r, under.g, under.b);
    c.fillrect(0, 0, canvas::width, canvas::height);
    c.setalpha(alpha);
    c.setcolour(over.r, over.g, over.b);
    c.fillrect(0, 0, canvas::width, canvas::height);
    return c.at(0, 0);
  };
  struct rectcase {
    int left, top, w, h;
    std::vector<box> covered;
  };
  const rectcase rects[] = {
      {200, 300, 4, 4, {{200, 300, 203, 303}}},
      {0, 0, 4, 4, {{0, 0, 3, 3}}},
      {508, 508, 4, 4, {{508, 508, 511, 511}}},
      {508, 0, 4, 4, {{508, 0, 511, 3}}},
      {0, 508, 4, 4, {{0, 508, 3, 511}}},
      {511, 511, 1, 1, {{511, 511, 511, 511}}},
      {0, 0, 512, 512, {{0, 0, 511, 511}}},
      {509, 100, 4, 4, {{509, 100, 511, 103}}},
      {100, 509, 4, 4, {{100, 509, 103, 511}}},
      {510, 510, 4, 4, {{510, 510, 511, 511}}},
      {-1, 10, 4, 4, {{0, 10, 2, 13}}},
      {10, -3, 4, 4, {{10, 0, 13, 0}}},
      {-3, -3, 4, 4, {{0, 0, 0, 0}}},
      {0, 0, 513, 1, {{0, 0, 511, 0}}},
      {512, 0, 4, 4, {}},
      {0, 512, 4, 4, {}},
      {-4, 0, 4, 4, {}},
  };
  struct alphacase {
    float alpha;
    bool changes;
  };
  const alphacase alphas[] = {
      {1.0f, true},
      {0.999f, true},  // within half a step of 1: opaque
      {0.998f, true},
      {0.5f, true},
      {1.0f / 256.0f, true},
      {0.0f, false},
      {std::numeric_limits<float>::quiet_NaN(), false},
  };
  for (const alphacase& a : alphas) {
    const rgb inside = blended(background, a.alpha, drawn);
    const rgb faded = blended(inside, 0.5f, background);
    for (const rectcase& r : rects) {
      SCOPED_TRACE(::testing::Message() << "alpha " << a.alpha << ", fillrect(" << r.left << ","
                                        << r.top << "," << r.w << "," << r.h << ")");
      canvas c = settled;
      c.setalpha(a.alpha);
      c.setcolour(drawn.r, drawn.g, drawn.b);
      c.fillrect(r.left, r.top, r.w, r.h);
      ASSERT_TRUE(picture(c, r.covered, inside, background));
      for (int y = 0; y < canvas::height; ++y) {
        const bool drawninto = !r.covered.empty() && y >= r.covered[0].top && y <= r.covered[0].bottom;
        ASSERT_EQ(c.rowchanged(y), a.changes && drawninto) << "row " << y;
      }
      // The same overlay that settled the picture fades what was drawn.
      c.setalpha(0.5f);
      c.setcolour(background.r, background.g, background.b);
      c.fillrect(0, 0, canvas::width, canvas::height);
      EXPECT_TRUE(picture(c, r.covered, faded, background));
    }
  }
}

// The window shows the pixels by copying them into an X11 surface of this
// layout; a blended colour must keep it too.
TEST(Canvas, PixelsAreOpaqueRedGreenBlueWords) {
  canvas c;
  c.setcolour(0x12, 0x34, 0x56);
  c.plot(3, 0);
  c.setalpha(0.5f);
  c.setcolour(0xfe, 0x02, 0x80);
  c.fillrect(0, 1, canvas::width, 1);
  EXPECT_EQ(c.pixels()[3], 0xff123456u);
  EXPECT_EQ(c.pixels()[canvas::width + 7], 0xff7f0140u);
  EXPECT_EQ(c.at(7, 1), (rgb{0x7f, 0x01, 0x40}));
}

// A window's canvas draws into the window's image, which the display reads
// as it is: black from the start, every row new, drawing lands there; a copy
// keeps a picture of its own, and assigning one writes it into that image.
TEST(Canvas, DrawsIntoMemoryHeldElsewhere) {
  std::vector<std::uint32_t> image(static_cast<std::size_t>(canvas::width) * canvas::height, 0x12345678u);
  canvas shown(image.data());
  EXPECT_EQ(shown.pixels(), image.data());
  EXPECT_TRUE(uniform(shown, black));
  EXPECT_EQ(image.back(), 0xff000000u);
  EXPECT_TRUE(shown.rowchanged(0) && shown.rowchanged(canvas::height - 1));

  shown.setcolour(255, 255, 255);
  shown.fillrect(0, 3, canvas::width, 1);
  EXPECT_EQ(image[3 * canvas::width + 9], 0xffffffffu);

  canvas copy = shown;
  EXPECT_NE(copy.pixels(), image.data());
  EXPECT_EQ(copy.at(9, 3), white);
  copy.fillrect(0, 4, canvas::width, 1);
  EXPECT_EQ(image[4 * canvas::width + 9], 0xff000000u);  // the copy drew into its own

  shown = copy;
  EXPECT_EQ(shown.pixels(), image.data());
  EXPECT_EQ(image[4 * canvas::width + 9], 0xffffffffu);
}

// --- changed rows ---

using runs = std::vector<std::pair<int, int>>;

runs changedruns(const canvas& c, bool all) {
  runs r;
  c.forchangedruns(all, [&r](int first, int end) { r.emplace_back(first, end); });
  return r;
}

// The runs that a present sends: neighbouring changed rows go in one run,
// the picture's first and last rows included.
TEST(CanvasRuns, OneRunPerStretchOfChangedRows) {
  const struct {
    std::vector<int> drawn;  // rows plotted into
    runs expected;
  } cases[] = {
      {{}, {}},
      {{0}, {{0, 1}}},
      {{511}, {{511, 512}}},
      {{0, 1, 2, 511}, {{0, 3}, {511, 512}}},
      {{10, 12, 13, 300}, {{10, 11}, {12, 14}, {300, 301}}},
  };
  for (const auto& c : cases) {
    canvas picture;
    picture.forgetchanges();
    for (const int y : c.drawn) picture.plot(7, y);
    EXPECT_EQ(changedruns(picture, false), c.expected) << c.drawn.size() << " rows drawn";
    EXPECT_EQ(changedruns(picture, true), (runs{{0, canvas::height}}));
  }
  EXPECT_EQ(changedruns(canvas(), false), (runs{{0, canvas::height}}));  // all new at first
}

// --- the versions of the translucent blend ---

// The plain version is the reference of the others; it keeps the rounding
// rule on every byte of the table.
TEST(CanvasBlend, PlainVersionFollowsTheRoundingRule) {
  const std::vector<blendversion> versions = blendversions();
  ASSERT_FALSE(versions.empty());
  ASSERT_EQ(std::string(versions.front().name), "plain");
  ASSERT_TRUE(versions.front().runs);
  const std::vector<std::string> wrong = testsupport::blendmismatches(versions.front(), nullptr);
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " cases, the first: " << wrong.front();
}

// Each wider version, wherever the processor runs it, gives the plain
// version's bytes and answer: on the length remainders of its vector steps,
// unaligned starts and a change in the tail alone.
class CanvasBlendVersion : public testing::TestWithParam<blendversion> {};

TEST_P(CanvasBlendVersion, GivesThePlainBytes) {
  const blendversion& v = GetParam();
  if (!v.runs) GTEST_SKIP() << "this processor does not run the " << v.name << " version";
  const blendversion plain = blendversions().front();
  const std::vector<std::string> wrong = testsupport::blendmismatches(v, &plain);
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " cases, the first: " << wrong.front();
}

std::vector<blendversion> widerversions() {
  std::vector<blendversion> versions = blendversions();
  versions.erase(versions.begin());
  return versions;
}

// A build for another processor may hold the plain version alone.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CanvasBlendVersion);
INSTANTIATE_TEST_SUITE_P(Wider, CanvasBlendVersion, testing::ValuesIn(widerversions()),
                         [](const testing::TestParamInfo<blendversion>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zembrola
