// Whole-picture checks of the canvas, shared by the canvas's tests and the
// drawing's.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/canvas.h"

namespace zembrola::testsupport {

inline constexpr rgb black{0, 0, 0};
inline constexpr rgb white{255, 255, 255};

struct box {
  int left, top, right, bottom;  // inclusive
  bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Every pixel inside `inside` has colour `in`, every other pixel `out`.
inline ::testing::AssertionResult picture(const canvas& c, const std::vector<box>& inside, rgb in,
                                          rgb out) {
  for (int y = 0; y < canvas::height; ++y) {
    for (int x = 0; x < canvas::width; ++x) {
      bool hit = false;
      for (const box& b : inside) hit = hit || b.contains(x, y);
      const rgb want = hit ? in : out;
      const rgb got = c.at(x, y);
      if (!(got == want)) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << "," << y << ") is (" << int{got.r} << "," << int{got.g} << ","
               << int{got.b} << "), expected (" << int{want.r} << "," << int{want.g} << ","
               << int{want.b} << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult uniform(const canvas& c, rgb colour) { return picture(c, {}, {}, colour); }

}  // namespace zembrola::testsupport
