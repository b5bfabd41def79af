/*
 * Drives updatepointer with scripted samples and checks the fields it derives: position and its
 * change, the wheel difference, press, release and held flags per button, the count since the last
 * release, double clicks and the rest position. Each test starts from a default pointerstate, so
 * the first update is compared against zero positions, nothing held and remembered press times of
 * 0. The expected numbers pin the arithmetic: differences and counters wrap in 32 bits, a press is
 * a double when it comes at most 320 ms after the remembered one, and pointerinrect treats its
 * rectangle as half-open.
 */
#include "input/pointer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace zembrola {
namespace {

constexpr std::int32_t int32max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32min = std::numeric_limits<std::int32_t>::min();

// Builds one sample; omitted arguments mean the pointer at the origin, no button held and the
// wheel at 0, so at(now) alone releases everything.
pointersample at(std::uint32_t now, std::int32_t x = 0, std::int32_t y = 0, std::int32_t b1 = 0,
                 std::int32_t b2 = 0, std::int32_t b3 = 0, std::int32_t wheel = 0) {
  return {now, x, y, b1, b2, b3, wheel};
}

TEST(PointerFirstUpdate, MovementAndWheelCountFromZero) {
  pointerstate p;
  updatepointer(p, at(5000, 120, -7, 0, 0, 0, 3));
  EXPECT_EQ(p.ptrx, 120);
  EXPECT_EQ(p.ptry, -7);
  EXPECT_EQ(p.ptrdx, 120);
  EXPECT_EQ(p.ptrdy, -7);
  EXPECT_EQ(p.ptrz, 3);
  EXPECT_EQ(p.ptrlastz, 3);
  // The wheel change is the previous value minus the new one, 0 - 3 = -3, while ptrlastz already
  // holds the new 3.
  EXPECT_EQ(p.ptrdz, -3);
  // The count since the last release goes up by one per update, from 0 to 1 here.
  EXPECT_EQ(p.ptrsinceup, 1);
  EXPECT_EQ(p.ptrrestx, 120);
  EXPECT_EQ(p.ptrresty, -7);
  EXPECT_EQ(p.ptrhit1 + p.ptrhit2 + p.ptrhit3, 0);
  EXPECT_EQ(p.ptrup1 + p.ptrup2 + p.ptrup3, 0);
}

TEST(PointerFirstUpdate, ButtonsAlreadyHeldArePressed) {
  pointerstate p;
  updatepointer(p, at(5000, 10, 20, 1, 1, 1));
  EXPECT_EQ(p.ptrdown1, 1);
  EXPECT_EQ(p.ptrdown2, 1);
  EXPECT_EQ(p.ptrdown3, 1);
  EXPECT_EQ(p.ptrhit1, 1);
  EXPECT_EQ(p.ptrhit2, 1);
  EXPECT_EQ(p.ptrhit3, 1);
  // 5000 ms after the remembered time 0 is far past 320 ms, so the press is single and its own
  // time is remembered.
  EXPECT_EQ(p.ptrtime1, 5000);
  EXPECT_EQ(p.ptrdouble1, 0);
  // A held button keeps the rest position at its start value.
  EXPECT_EQ(p.ptrrestx, 0);
  EXPECT_EQ(p.ptrresty, 0);
}

TEST(PointerFirstUpdate, RememberedPressTimeStartsAtZero) {
  // The first press is compared with time 0 like any other.
  pointerstate p;
  // 320 - 0 is within the window, so even this first press is a double and the remembered time
  // stays 0; at 321 it is single and 321 is kept.
  updatepointer(p, at(320, 0, 0, 1));
  EXPECT_EQ(p.ptrhit1, 1);
  EXPECT_EQ(p.ptrdouble1, 1);
  EXPECT_EQ(p.ptrtime1, 0);

  pointerstate q;
  updatepointer(q, at(321, 0, 0, 1));
  EXPECT_EQ(q.ptrdouble1, 0);
  EXPECT_EQ(q.ptrtime1, 321);
}

// Press times are offsets from a base time t; each press is followed by a
// release update 1 ms later. Expected: double-click flag per press and the
// remembered time (as an offset) after it.
struct clickcase {
  const char* name;
  int button;  // 1, 2 or 3
  std::vector<std::uint32_t> presses;
  std::vector<int> doubles;
  // A double leaves the remembered time alone and only a single press replaces it, which is why
  // "200 then 400" ends single: 400 is measured from the time kept at 0.
  std::vector<std::uint32_t> remembered;
};

// Returns a reference so the test can also seed the remembered time before the first press.
std::int32_t& timeof(pointerstate& p, int button) {
  return button == 1 ? p.ptrtime1 : button == 2 ? p.ptrtime2 : p.ptrtime3;
}
std::int32_t doubleof(const pointerstate& p, int button) {
  return button == 1 ? p.ptrdouble1 : button == 2 ? p.ptrdouble2 : p.ptrdouble3;
}
std::int32_t hitof(const pointerstate& p, int button) {
  return button == 1 ? p.ptrhit1 : button == 2 ? p.ptrhit2 : p.ptrhit3;
}

TEST(PointerDoubleClick, TimingTable) {
  const std::vector<clickcase> cases = {
      {"at 320 double", 1, {0, 320}, {0, 1}, {0, 0}},
      {"at 321 single", 1, {0, 321}, {0, 0}, {0, 321}},
      {"200 then 400", 1, {0, 200, 400}, {0, 1, 0}, {0, 0, 400}},
      {"100 then 300", 1, {0, 100, 300}, {0, 1, 1}, {0, 0, 0}},
      {"right 320/321", 2, {0, 320, 641}, {0, 1, 0}, {0, 0, 641}},
      {"middle 150 then 400", 3, {0, 150, 400}, {0, 1, 0}, {0, 0, 400}},
  };
  // The second base puts the presses across the wrap of the 32-bit clock.
  for (const std::uint32_t t : {std::uint32_t{100000}, std::uint32_t{0xFFFFFF00u}}) {
    for (const clickcase& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << " t=" << t);
      pointerstate p;
      // A remembered press long before t, so that the first press is single.
      for (int b = 1; b <= 3; ++b) timeof(p, b) = static_cast<std::int32_t>(t - 100000u);
      for (std::size_t i = 0; i < c.presses.size(); ++i) {
        const std::uint32_t now = t + c.presses[i];
        updatepointer(p, at(now, 0, 0, c.button == 1, c.button == 2, c.button == 3));
        EXPECT_EQ(hitof(p, c.button), 1) << "press " << i;
        EXPECT_EQ(doubleof(p, c.button), c.doubles[i]) << "press " << i;
        // Both sides are cast from the unsigned sum, so across the wrap the same 32-bit pattern is
        // compared.
        EXPECT_EQ(timeof(p, c.button), static_cast<std::int32_t>(t + c.remembered[i]))
            << "press " << i;
        for (int other = 1; other <= 3; ++other) {
          if (other == c.button) continue;
          EXPECT_EQ(hitof(p, other), 0);
          EXPECT_EQ(doubleof(p, other), 0);
        }
        // The release update, 1 ms later, clears the double flag and is no press of its own.
        updatepointer(p, at(now + 1));
        EXPECT_EQ(doubleof(p, c.button), 0) << "release after press " << i;
      }
    }
  }
}

TEST(PointerDoubleClick, ButtonsKeepTheirOwnTimes) {
  pointerstate p;
  updatepointer(p, at(10000, 0, 0, 1));
  updatepointer(p, at(10100));
  // The right button's first press is not a double of the left's.
  updatepointer(p, at(10200, 0, 0, 0, 1));
  EXPECT_EQ(p.ptrhit2, 1);
  EXPECT_EQ(p.ptrdouble2, 0);
  // 10200 would be within 320 ms of the left press, but only the right button's own time 0 is
  // compared, so the press is single.
  EXPECT_EQ(p.ptrtime2, 10200);
  EXPECT_EQ(p.ptrtime1, 10000);
}

TEST(PointerButtons, PressReleaseAndSinceUp) {
  struct step {
    std::int32_t held;
    std::int32_t hit, up, down, sinceup;
  };
  // Columns are the held value fed in, then the expected press, release, held and since-release
  // values after that update.
  const step steps[] = {
      {0, 0, 0, 0, 1},  // nothing yet
      {1, 1, 0, 1, 2},  // press
      {1, 0, 0, 1, 3},  // held: the press flag lasts one update
      {0, 0, 1, 0, 0},  // release
      {0, 0, 0, 0, 1},
      {0, 0, 0, 0, 2},
  };
  for (int button = 1; button <= 3; ++button) {
    pointerstate p;
    std::uint32_t now = 50000;
    int i = 0;
    for (const step& s : steps) {
      SCOPED_TRACE(::testing::Message() << "button " << button << " step " << i++);
      updatepointer(p, at(now, 0, 0, button == 1 ? s.held : 0, button == 2 ? s.held : 0,
                          button == 3 ? s.held : 0));
      now += 16;
      const std::int32_t hits[] = {p.ptrhit1, p.ptrhit2, p.ptrhit3};
      const std::int32_t ups[] = {p.ptrup1, p.ptrup2, p.ptrup3};
      const std::int32_t downs[] = {p.ptrdown1, p.ptrdown2, p.ptrdown3};
      for (int b = 1; b <= 3; ++b) {
        const bool mine = b == button;
        EXPECT_EQ(hits[b - 1], mine ? s.hit : 0);
        EXPECT_EQ(ups[b - 1], mine ? s.up : 0);
        EXPECT_EQ(downs[b - 1], mine ? s.down : 0);
      }
      // A release sets the count to 0 and it climbs again by one per update.
      EXPECT_EQ(p.ptrsinceup, s.sinceup);
    }
  }
}

TEST(PointerButtons, TwoButtonsInOneUpdate) {
  pointerstate p;
  updatepointer(p, at(50000));
  updatepointer(p, at(50016, 0, 0, 1, 0, 1));
  EXPECT_EQ(p.ptrhit1, 1);
  EXPECT_EQ(p.ptrhit2, 0);
  EXPECT_EQ(p.ptrhit3, 1);
  // Releasing one of two held buttons is a release and resets sinceup.
  updatepointer(p, at(50032, 0, 0, 0, 0, 1));
  // The left release is flagged although the middle button stays held.
  EXPECT_EQ(p.ptrup1, 1);
  EXPECT_EQ(p.ptrup3, 0);
  EXPECT_EQ(p.ptrsinceup, 0);
}

TEST(PointerButtons, QuickClickBetweenUpdatesIsInvisible) {
  pointerstate p;
  updatepointer(p, at(50000));
  updatepointer(p, at(50016));  // press and release both fell in between
  EXPECT_EQ(p.ptrdown1, 0);
  EXPECT_EQ(p.ptrhit1, 0);
  EXPECT_EQ(p.ptrup1, 0);
  EXPECT_EQ(p.ptrdouble1, 0);
  // Only the sampled state is seen, so nothing was released and the count goes on from 1 to 2.
  EXPECT_EQ(p.ptrsinceup, 2);
}

TEST(PointerRest, StaysWhereTheDragBegan) {
  pointerstate p;
  updatepointer(p, at(1000, 100, 100));
  EXPECT_EQ(p.ptrrestx, 100);
  EXPECT_EQ(p.ptrresty, 100);
  const std::int32_t drag[][2] = {{150, 120}, {600, -40}, {-300, 900}};
  for (const auto& d : drag) {
    // With the left button held the rest position stays at (100, 100) however far the pointer
    // moves.
    updatepointer(p, at(1016, d[0], d[1], 1));
    EXPECT_EQ(p.ptrrestx, 100);
    EXPECT_EQ(p.ptrresty, 100);
  }
  // The middle button alone holds the rest position too.
  updatepointer(p, at(1032, 10, 10, 0, 0, 1));
  EXPECT_EQ(p.ptrrestx, 100);
  // With nothing held the rest position follows the pointer on every update.
  updatepointer(p, at(1048, 200, 210));
  EXPECT_EQ(p.ptrrestx, 200);
  EXPECT_EQ(p.ptrresty, 210);
  updatepointer(p, at(1064, 201, 211));
  EXPECT_EQ(p.ptrrestx, 201);
  EXPECT_EQ(p.ptrresty, 211);
}

TEST(PointerExtremes, DifferencesWrapAround) {
  pointerstate p;
  updatepointer(p, at(0, int32min, int32max, 0, 0, 0, int32min));
  // From a default state each change is the new value minus 0, so the extremes come through
  // unchanged.
  EXPECT_EQ(p.ptrdx, int32min);
  EXPECT_EQ(p.ptrdy, int32max);
  EXPECT_EQ(p.ptrdz, int32min);  // 0 - INT32_MIN wraps to itself

  updatepointer(p, at(16, int32max, int32min, 0, 0, 0, int32max));
  EXPECT_EQ(p.ptrdx, -1);  // INT32_MAX - INT32_MIN wraps to -1
  EXPECT_EQ(p.ptrdy, 1);
  EXPECT_EQ(p.ptrdz, 1);  // INT32_MIN - INT32_MAX wraps to 1
  EXPECT_EQ(p.ptrx, int32max);
  EXPECT_EQ(p.ptry, int32min);

  updatepointer(p, at(32, int32min, int32max, 0, 0, 0, int32min));
  // INT32_MIN - INT32_MAX wraps to 1 for x; y and the wheel's previous-minus-new difference wrap
  // the other way to -1.
  EXPECT_EQ(p.ptrdx, 1);
  EXPECT_EQ(p.ptrdy, -1);
  EXPECT_EQ(p.ptrdz, -1);
}

TEST(PointerExtremes, SinceUpWraps) {
  pointerstate p;
  p.ptrsinceup = int32max;
  // INT32_MAX + 1 wraps to INT32_MIN instead of stopping.
  updatepointer(p, at(0));
  EXPECT_EQ(p.ptrsinceup, int32min);
}

TEST(PointerInRect, Table) {
  struct rectcase {
    std::int32_t px, py, x, y, w, h, inside;
  };
  // Columns: pointer x and y, rectangle x, y, width, height and the expected result. Inside means
  // x <= px < x + w and y <= py < y + h, so zero or negative sizes hold nothing and the far edge
  // is excluded.
  const rectcase cases[] = {
      {0, 0, 0, 0, 512, 512, 1},
      {511, 511, 0, 0, 512, 512, 1},
      {512, 0, 0, 0, 512, 512, 0},
      {0, 512, 0, 0, 512, 512, 0},
      {-1, 5, 0, 0, 512, 512, 0},
      {5, -1, 0, 0, 512, 512, 0},
      {10, 20, 10, 20, 1, 1, 1},
      {10, 20, 10, 20, 0, 1, 0},
      {10, 20, 10, 20, 1, 0, 0},
      {10, 20, 10, 20, 0, 0, 0},
      {7, 20, 10, 20, -5, 5, 0},
      {10, 20, 10, 20, -1, 5, 0},
      {10, 17, 10, 20, 5, -5, 0},
      {-5, -5, -10, -10, 10, 10, 1},
      {0, -5, -10, -10, 10, 10, 0},
      // The far edge is formed in 32 bits: past INT32_MAX it wraps negative.
      {int32max, 0, int32max - 5, 0, 100, 10, 0},
      {int32max, 0, int32max - 5, 0, 6, 10, 0},
      {int32max - 1, 0, int32max - 5, 0, 5, 10, 1},
      {int32min, int32min, int32min, int32min, 1, 1, 1},
  };
  for (const rectcase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pointer (" << c.px << "," << c.py << ") rect " << c.x
                                      << "," << c.y << "," << c.w << "," << c.h);
    pointerstate p;
    p.ptrx = c.px;
    p.ptry = c.py;
    EXPECT_EQ(pointerinrect(p, c.x, c.y, c.w, c.h), c.inside);
  }
}

}  // namespace
}  // namespace zembrola
