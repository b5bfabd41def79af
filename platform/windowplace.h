// Where a desktop window goes: its drawing area centred on the display, as
// long as the window with the frame that the window system puts around it
// lies inside the work area (what panels and docks leave free); where it
// would cross an edge of the work area, it is moved the least distance that
// brings the whole frame inside. Every desktop backend places its window by
// this one rule, at the start and when its scale changes.
#pragma once

#include <algorithm>

namespace zembrola {

// A rectangle of the screen in device pixels.
struct screenrect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// How far the frame reaches out from the drawing area on each side.
struct frameextents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

struct screenpoint {
  int x = 0;
  int y = 0;
};

namespace windowplacedetail {

// One axis: the drawing area from `start` for `area` pixels, the frame
// `before` and `after` it, inside the span from `from` for `length`. Where
// the framed window is longer than the span, it starts where the span does,
// so that the caption and its buttons stay on the screen.
constexpr int fitacross(long long start, int area, int before, int after, int from, int length) {
  const long long end = start + area + after;
  const long long spanend = static_cast<long long>(from) + length;
  if (end > spanend) start -= end - spanend;
  start = std::max(start, static_cast<long long>(from) + before);
  return static_cast<int>(start);
}

}  // namespace windowplacedetail

// The drawing area's top left corner for a square drawing area of side
// `area` with its centre wanted at `centre`, framed by `frame`, in the work
// area `work`. A work area of no size is not known: nothing is moved then.
constexpr screenpoint fitwindow(screenpoint centre, int area, frameextents frame, screenrect work) {
  const screenpoint wanted{centre.x - area / 2, centre.y - area / 2};
  if (work.width <= 0 || work.height <= 0) return wanted;
  using windowplacedetail::fitacross;
  return {fitacross(wanted.x, area, frame.left, frame.right, work.left, work.width),
          fitacross(wanted.y, area, frame.top, frame.bottom, work.top, work.height)};
}

// The centre of a display for the drawing area: half its width and half its
// height, each rounded down, from its corner. A 512-pixel area centred there
// has its left edge at half the width minus 256, its top at half the height
// minus 256.
constexpr screenpoint displaycentre(screenrect display) {
  return {display.left + display.width / 2, display.top + display.height / 2};
}

}  // namespace zembrola
