// The per-frame pointer facts: position and movement, buttons held, pressed,
// released and double-clicked, the wheel, and where a drag began.
//
// Buttons are numbered 1 = left, 2 = right, 3 = middle. Every value is a
// 32-bit signed integer; flags hold 1 or 0 and last exactly one update.
//
// Every fact is tracked, though this program acts only on the position and
// on buttons 1 to 3 held and pressed (`ptrx`, `ptry`, `ptrdown1`, `ptrdown2`,
// `ptrhit1` to `ptrhit3`): the movement, releases, double clicks, the wheel
// and the rest position are kept for any reader and read by none here.
#pragma once

#include <cstdint>

#include "platform/pointersample.h"

namespace zembrola {

struct pointerstate {
  std::int32_t ptrx = 0, ptry = 0;
  std::int32_t ptrdx = 0, ptrdy = 0;
  std::int32_t ptrdown1 = 0, ptrdown2 = 0, ptrdown3 = 0;
  std::int32_t ptrhit1 = 0, ptrhit2 = 0, ptrhit3 = 0;
  std::int32_t ptrup1 = 0, ptrup2 = 0, ptrup3 = 0;
  std::int32_t ptrdouble1 = 0, ptrdouble2 = 0, ptrdouble3 = 0;
  std::int32_t ptrtime1 = 0, ptrtime2 = 0, ptrtime3 = 0;  // remembered press times
  std::int32_t ptrdoubletime = 320;                       // ms
  std::int32_t ptrz = 0, ptrlastz = 0;
  std::int32_t ptrdz = 0;  // previous wheel minus new: opposite sign to ptrdx
  std::int32_t ptrsinceup = 0;
  std::int32_t ptrrestx = 0, ptrresty = 0;  // position at the last update with no button held
};

// Takes this frame's sample and recomputes every fact.
void updatepointer(pointerstate& p, const pointersample& s);

// Whether the pointer lies in the half-open rectangle; 1 or 0.
std::int32_t pointerinrect(const pointerstate& p, std::int32_t x, std::int32_t y, std::int32_t w,
                           std::int32_t h);

}  // namespace zembrola
