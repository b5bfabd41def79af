// Small helpers that several test files share.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "input/pointer.h"
#include "math/bits.h"
#include "sim/bodystore.h"
#include "sim/cellgrid.h"
#include "sim/densitymap.h"

namespace zembrola::testsupport {

// The same bits: +0 and -0 differ, and so do NaNs of different payloads.
inline bool samebits(double a, double b) {
  return bitsof(a) == bitsof(b);
}

// Every count of the map added up.
inline std::int64_t total(const densitymap& d) {
  return std::accumulate(d.counts().begin(), d.counts().end(), std::int64_t{0});
}

// The list of a cell, walked forward; the backward links must agree.
inline std::vector<bodyid> listed(const cellgrid& grid, const bodystore& bodies, std::int32_t ix,
                                  std::int32_t iy) {
  const bodylist* list = grid.celllist(ix, iy);
  if (list == nullptr) return {};
  std::vector<bodyid> forward;
  for (bodyid f = list->head; f != nobody; f = bodies[f].indexlink.next) {
    forward.push_back(f);
    if (forward.size() > static_cast<std::size_t>(bodies.size())) break;  // a cycle
  }
  std::vector<bodyid> backward;
  for (bodyid f = list->tail; f != nobody; f = bodies[f].indexlink.prev) {
    backward.insert(backward.begin(), f);
    if (backward.size() > static_cast<std::size_t>(bodies.size())) break;
  }
  EXPECT_EQ(forward, backward) << "links disagree in cell " << ix << "," << iy;
  return forward;
}

// A pointer state with only the position set.
inline pointerstate pointerat(std::int32_t x, std::int32_t y) {
  pointerstate p;
  p.ptrx = x;
  p.ptry = y;
  return p;
}

}  // namespace zembrola::testsupport
