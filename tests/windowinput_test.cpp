/*
 * Checks windowinput, which turns a backend's presses, held buttons, positions and wheel turns
 * into pointersamples, along with closecheck and screencopy's choice of rows to send. Each case
 * builds a fresh windowinput, feeds it with press, turn or requestclose, then reads it through
 * sample, cursorhiddenat, cursorchange or closecheck. Order matters: a press and the last position
 * carry into the following sample. The tables name each case through SCOPED_TRACE.
 */
#include "platform/windowinput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace zembrola {
namespace {

using where = windowinput::where;
constexpr unsigned left = windowinput::leftbutton;
constexpr unsigned right = windowinput::rightbutton;
constexpr unsigned middle = windowinput::middlebutton;
constexpr unsigned other = windowinput::otherbutton;
// A default layout leaves window pixels as canvas pixels: (300, 40) inside comes back as (300,
// 40).
constexpr windowinput::layout unscaled{};

TEST(WindowInput, APressSinceTheLastSampleCountsAsHeldInItAlone) {
  struct pressescase {
    const char* what;
    unsigned pressed;  // between the two samples
    unsigned held;     // at the first of them
    int b1, b2, b3;
  };
  // A side button's click reaches none of the three button fields.
  const pressescase cases[] = {
      {"a left click shorter than a frame", left, 0, 1, 0, 0},
      {"a right click", right, 0, 0, 1, 0},
      {"a middle click", middle, 0, 0, 0, 1},
      {"two clicks between the same samples", left | middle, 0, 1, 0, 1},
      {"a press still held", right, right, 0, 1, 0},
      {"a side button's click", other, 0, 0, 0, 0},
  };
  for (const pressescase& c : cases) {
    SCOPED_TRACE(c.what);
    windowinput input;
    input.press(c.pressed);
    // A null position means the backend cannot tell where the pointer is.
    const pointersample s = input.sample(7, c.held, nullptr, unscaled);
    EXPECT_EQ(s.now, 7u);
    EXPECT_EQ(s.button1, c.b1);
    EXPECT_EQ(s.button2, c.b2);
    EXPECT_EQ(s.button3, c.b3);
    // Seen once: the next sample has only what is held.
    const pointersample next = input.sample(8, c.held, nullptr, unscaled);
    // Only the held mask counts now: in "a press still held", button2 stays 1.
    EXPECT_EQ(next.button1, (c.held & left) != 0 ? 1 : 0);
    EXPECT_EQ(next.button2, (c.held & right) != 0 ? 1 : 0);
    EXPECT_EQ(next.button3, (c.held & middle) != 0 ? 1 : 0);
  }
}

TEST(WindowInput, APositionOutsideTheWindowCountsOnlyWhileAButtonIsHeld) {
  struct positioncase {
    const char* what;
    where at;
    unsigned held;
    unsigned pressed;
    bool known;
    // The first sample at (100, 200) sets the kept position; a case that does not count its new
    // position expects that one back.
    int x, y;  // the sample's, after one at (100, 200) inside
  };
  const positioncase cases[] = {
      {"inside", {300, 40, true}, 0, 0, true, 300, 40},
      {"outside, no button", {-30, 700, false}, 0, 0, true, 100, 200},
      {"outside, left held", {-30, 700, false}, left, 0, true, -30, 700},
      {"outside, a side button held", {600, -5, false}, other, 0, true, 600, -5},
      {"outside, a click since the last sample", {-30, 700, false}, 0, middle, true, -30, 700},
      {"nowhere the backend can tell", {1, 2, true}, left, 0, false, 100, 200},
  };
  for (const positioncase& c : cases) {
    SCOPED_TRACE(c.what);
    windowinput input;
    const where first{100, 200, true};
    input.sample(0, 0, &first, unscaled);
    // A click pressed since the last sample counts like a held button here, as the middle-click
    // case shows.
    input.press(c.pressed);
    // In the last case the position is null, so left held still keeps (100, 200).
    const pointersample s = input.sample(1, c.held, c.known ? &c.at : nullptr, unscaled);
    EXPECT_EQ(s.x, c.x);
    EXPECT_EQ(s.y, c.y);
  }
}

TEST(WindowInput, PositionsAreCanvasPixelsFromThePicturesCornerInTheLayoutOfTheSample) {
  windowinput input;
  const where at{41, 30, true};
  // A window larger than the picture at scale 2: the picture's corner at (20, 10).
  pointersample s = input.sample(0, 0, &at, {20, 10, 2});
  // (41 - 20) / 2 = 10.5 gives 10; (30 - 10) / 2 = 10.
  EXPECT_EQ(s.x, 10);
  EXPECT_EQ(s.y, 10);
  // Left of and above the corner rounds toward minus infinity.
  const where beside{19, 9, true};
  s = input.sample(0, 0, &beside, {20, 10, 2});
  // (19 - 20) / 2 = -0.5 gives -1, not 0, and likewise for y.
  EXPECT_EQ(s.x, -1);
  EXPECT_EQ(s.y, -1);
  // The kept position is taken with the layout of the later sample: the
  // picture moved while the pointer stayed outside.
  const where outside{-100, -100, false};
  s = input.sample(0, 0, &outside, {0, 0, 1});
  // What is kept is the window position (19, 9), not the canvas one (-1, -1): it is mapped again
  // with the new layout {0, 0, 1}.
  EXPECT_EQ(s.x, 19);
  EXPECT_EQ(s.y, 9);
}

TEST(WindowInput, TheWheelIsARunningSumOfWholeNotchesThatWrapsLikeAnInt32) {
  struct wheelcase {
    const char* what;
    std::vector<std::int64_t> turns;  // in 1/notch
    std::int32_t wheel;
  };
  // Turns add up in 1/notch units and the wheel shows whole notches, cut toward zero: a half notch
  // either way gives 0.
  const std::int64_t n = windowinput::notch;
  const wheelcase cases[] = {
      {"nothing turned", {}, 0},
      {"one notch away", {n}, 1},
      {"three toward", {-n, -n, -n}, -3},
      {"half notches add up", {n / 2, n / 2}, 1},
      {"a half notch is none yet", {n / 2}, 0},
      {"a half notch toward is none yet", {-n / 2}, 0},
      {"back and forth", {5 * n, -2 * n}, 3},
      {"past INT32_MAX", {std::int64_t{INT32_MAX} * n, n}, INT32_MIN},
      {"below INT32_MIN", {std::int64_t{INT32_MIN} * n, -n}, INT32_MAX},
  };
  for (const wheelcase& c : cases) {
    SCOPED_TRACE(c.what);
    windowinput input;
    for (const std::int64_t units : c.turns) input.turn(units);
    // Nothing is turned between creation and this sample, so the wheel reads the sum of all turns.
    EXPECT_EQ(input.sample(0, 0, nullptr, unscaled).wheel, c.wheel);
  }
}

TEST(WindowInput, TheCursorIsHiddenOverThePictureOnlyOnceAsked) {
  // The unscaled picture is 512 by 512: 511 is over it, 512 and -1 are not. Left is held so that
  // the outside position in the last case still counts.
  const std::pair<where, bool> cases[] = {
      {{0, 0, true}, true},      {{511, 511, true}, true}, {{512, 0, true}, false},
      {{0, 512, true}, false},   {{-1, 5, true}, false},   {{5, -1, true}, false},
      {{-400, 900, false}, false},
  };
  for (const auto& [at, hidden] : cases) {
    SCOPED_TRACE(::testing::Message() << at.x << ", " << at.y);
    windowinput input;
    const pointersample s = input.sample(0, left, &at, unscaled);
    // Before askcursorhidden the cursor is never hidden, wherever the pointer is.
    EXPECT_FALSE(input.cursorhiddenat(s));
    input.askcursorhidden();
    EXPECT_EQ(input.cursorhiddenat(s), hidden);
  }
}

// A backend sets the cursor only when its state changes: over the picture,
// over it again, out, out again, back.
TEST(WindowInput, TheCursorIsToldOnlyWhenItChanges) {
  // nullopt means nothing to tell; the first step tells true because the cursor starts shown.
  const std::pair<where, std::optional<bool>> steps[] = {
      {{10, 10, true}, true},        {{20, 20, true}, std::nullopt}, {{600, 10, true}, false},
      {{700, 10, true}, std::nullopt}, {{30, 30, true}, true},
  };
  windowinput input;
  input.askcursorhidden();
  for (const auto& [at, told] : steps) {
    SCOPED_TRACE(::testing::Message() << at.x << ", " << at.y);
    EXPECT_EQ(input.cursorchange(input.sample(0, 0, &at, unscaled)), told);
  }
}

// A window that stays unseen for a number of waits, and may be asked to
// close during one of them.
struct fakewindow {
  // closecheck drives this window only through pumpevents, unseen and waitforevents.
  windowinput& input;
  int unseenwaits = 0;
  int closeatwait = -1;
  int pumps = 0;
  int waits = 0;
  void pumpevents() { ++pumps; }
  // The window stays unseen for the first unseenwaits waits.
  bool unseen() const { return waits < unseenwaits; }
  void waitforevents() {
    // closeatwait counts from 0; -1 never matches, so no request comes.
    if (waits == closeatwait) input.requestclose();
    ++waits;
  }
};

TEST(WindowInput, TheCloseCheckTellsEachRequestOnceAndWaitsWhileTheWindowIsUnseen) {
  struct closecase {
    const char* what;
    bool requested;  // before the check
    int unseenwaits;
    int closeatwait;
    bool result;
    int waits;
  };
  const closecase cases[] = {
      {"seen, no request", false, 0, -1, false, 0},
      {"seen, a request", true, 0, -1, true, 0},
      {"minimised for three waits", false, 3, -1, false, 3},
      {"minimised with a request: no wait", true, 3, -1, true, 0},
      {"closed while minimised", false, 5, 1, true, 2},
  };
  for (const closecase& c : cases) {
    SCOPED_TRACE(c.what);
    windowinput input;
    if (c.requested) input.requestclose();
    fakewindow w{input, c.unseenwaits, c.closeatwait, 0, 0};
    // A request made before the check returns true at once, with no wait even when unseen.
    EXPECT_EQ(closecheck(input, w), c.result);
    EXPECT_EQ(w.waits, c.waits);
    // The events are brought up to date first, and after every wait.
    EXPECT_EQ(w.pumps, c.waits + 1);
    // The request is told once.
    EXPECT_FALSE(closecheck(input, w));
  }
}

// Records one present: how many times the clear callback ran, and each half-open row run [first,
// end) sent.
struct sentrows {
  int clears = 0;
  std::vector<std::pair<int, int>> runs;
};

sentrows presentonce(screencopy& copy, canvas& picture) {
  sentrows sent;
  // present is given the picture, a callback that clears, and one that takes a run of rows.
  copy.present(picture, [&] { ++sent.clears; }, [&](int first, int end) { sent.runs.emplace_back(first, end); });
  return sent;
}

TEST(ScreenCopy, SendsTheChangedRowsOrAllWhenTheScreensCopyIsUnknown) {
  using runs = std::vector<std::pair<int, int>>;
  // One run over every row of the canvas.
  const runs all{{0, canvas::height}};
  screencopy copy;
  canvas picture;

  // Nothing is known of the screen's copy yet, so all rows go, after a clear.
  sentrows sent = presentonce(copy, picture);
  EXPECT_EQ(sent.runs, all) << "at first";
  EXPECT_EQ(sent.clears, 1) << "at first";

  sent = presentonce(copy, picture);
  EXPECT_EQ(sent.runs, runs{}) << "nothing drawn";
  EXPECT_EQ(sent.clears, 0);

  picture.setcolour(255, 255, 255);
  // The filled rows 10 to 12 give the run {10, 13}; the plotted row 100 gives {100, 101}.
  picture.fillrect(0, 10, 5, 3);
  picture.plot(7, 100);
  sent = presentonce(copy, picture);
  EXPECT_EQ(sent.runs, (runs{{10, 13}, {100, 101}})) << "the rows drawn";
  EXPECT_EQ(sent.clears, 0);

  // After lost every row is sent again without a clear, not only row 200.
  copy.lost();
  picture.plot(7, 200);
  sent = presentonce(copy, picture);
  EXPECT_EQ(sent.runs, all) << "lost";
  EXPECT_EQ(sent.clears, 0) << "lost";

  // After moved every row is sent with a clear.
  copy.moved();
  sent = presentonce(copy, picture);
  EXPECT_EQ(sent.runs, all) << "moved";
  EXPECT_EQ(sent.clears, 1) << "moved";

  sent = presentonce(copy, picture);
  // A full send makes the screen's copy known again, so an unchanged picture sends nothing.
  EXPECT_EQ(sent.runs, runs{}) << "after all was sent";
}

}  // namespace
}  // namespace zembrola
