/*
 * Turns each frame's raw sample into edge facts by comparing it with what the previous update
 * kept: held values become press and release flags, positions become deltas, and the wheel reading
 * becomes a step. Arithmetic on outside values wraps in 32 bits instead of overflowing.
 */
#include "input/pointer.h"

namespace zembrola {

namespace {

// 32-bit wrap-around arithmetic: positions and wheel sums come from outside
// and may be anywhere in the 32-bit range.
std::int32_t wrapadd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t wrapsub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// A press within the double-click time of the remembered press is a double
// click and leaves the remembered time alone.
void trackpress(std::int32_t was, std::int32_t held, std::uint32_t now, std::int32_t doubletime,
                std::int32_t& time, std::int32_t& isdouble, std::int32_t& hit) {
  // Only a rise in the held value counts as a press, e.g. 0 then 1.
  if (!(was < held)) return;
  // The subtraction wraps, so a clock that has rolled over still gives a small gap; the first
  // press compares against time 0.
  const std::int32_t elapsed = wrapsub(static_cast<std::int32_t>(now), time);
  if (elapsed <= doubletime) {
    isdouble = 1;
  } else {
    // Only a single press moves the remembered time, so a third quick press is measured from the
    // first press.
    time = static_cast<std::int32_t>(now);
  }
  hit = 1;
}

}  // namespace

void updatepointer(pointerstate& p, const pointersample& s) {
  const std::uint32_t now = s.now;
  // Counts updates since the last release, and is reset below when any button comes up.
  p.ptrsinceup = wrapadd(p.ptrsinceup, 1);

  p.ptrdx = wrapsub(s.x, p.ptrx);
  p.ptrdy = wrapsub(s.y, p.ptry);
  p.ptrx = s.x;
  p.ptry = s.y;

  const std::int32_t was1 = p.ptrdown1, was2 = p.ptrdown2, was3 = p.ptrdown3;
  p.ptrdown1 = s.button1;
  p.ptrdown2 = s.button2;
  p.ptrdown3 = s.button3;

  p.ptrz = s.wheel;
  p.ptrdz = wrapsub(p.ptrlastz, p.ptrz);
  p.ptrlastz = p.ptrz;

  // Cleared on every update so that each flag lasts exactly one frame.
  p.ptrhit1 = p.ptrhit2 = p.ptrhit3 = 0;
  p.ptrup1 = was1 > p.ptrdown1 ? 1 : 0;
  p.ptrup2 = was2 > p.ptrdown2 ? 1 : 0;
  p.ptrup3 = was3 > p.ptrdown3 ? 1 : 0;
  p.ptrdouble1 = p.ptrdouble2 = p.ptrdouble3 = 0;

  trackpress(was1, p.ptrdown1, now, p.ptrdoubletime, p.ptrtime1, p.ptrdouble1, p.ptrhit1);
  trackpress(was2, p.ptrdown2, now, p.ptrdoubletime, p.ptrtime2, p.ptrdouble2, p.ptrhit2);
  trackpress(was3, p.ptrdown3, now, p.ptrdoubletime, p.ptrtime3, p.ptrdouble3, p.ptrhit3);

  if (p.ptrup1 || p.ptrup2 || p.ptrup3) p.ptrsinceup = 0;
  // The rest position follows the pointer while nothing is held, so during a drag it stays where
  // the drag began.
  if (!p.ptrdown1 && !p.ptrdown2 && !p.ptrdown3) {
    p.ptrrestx = p.ptrx;
    p.ptrresty = p.ptry;
  }
}

std::int32_t pointerinrect(const pointerstate& p, std::int32_t x, std::int32_t y, std::int32_t w,
                           std::int32_t h) {
  return p.ptrx >= x && p.ptrx < wrapadd(x, w) && p.ptry >= y && p.ptry < wrapadd(y, h) ? 1 : 0;
}

}  // namespace zembrola
