// The dump's numbers: the same text from every C library, and exact.
#include "tools/headless/dump.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>

#include "math/bits.h"

namespace zembrola::headless {
namespace {

using limits = std::numeric_limits<double>;

// The forms glibc's "%a" gives, which the recorded dumps were written in.
TEST(HexFloat, WritesGlibcForms) {
  const struct {
    double v;
    const char* text;
  } cases[] = {
      {0.0, "0x0p+0"},
      {-0.0, "-0x0p+0"},
      {1.0, "0x1p+0"},
      {-3.0, "-0x1.8p+1"},
      {0.1, "0x1.999999999999ap-4"},
      {30000.0, "0x1.d4cp+14"},
      {320.0, "0x1.4p+8"},
      {limits::max(), "0x1.fffffffffffffp+1023"},
      {limits::min(), "0x1p-1022"},
      {limits::denorm_min(), "0x0.0000000000001p-1022"},
      {-limits::denorm_min() * 16, "-0x0.000000000001p-1022"},
      {doubleofbits(0x000fffffffffffffu), "0x0.fffffffffffffp-1022"},
      {limits::infinity(), "inf"},
      {-limits::infinity(), "-inf"},
      {limits::quiet_NaN(), "nan"},
      {-limits::quiet_NaN(), "nan"},
      {doubleofbits(0x7ff0000000000001u), "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(hexfloat(c.v), c.text) << c.text;
}

// Every number reads back to the same bits.
TEST(HexFloat, ReadsBackExactly) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 100000; ++i) {
    std::uint64_t bits = random();
    // Every fourth one subnormal, where the leading digit is 0.
    if (i % 4 == 0) bits &= 0x800fffffffffffffu;
    const double v = doubleofbits(bits);
    if (v != v) continue;
    const std::string text = hexfloat(v);
    ASSERT_EQ(bitsof(std::strtod(text.c_str(), nullptr)), bits) << text;
  }
}

}  // namespace
}  // namespace zembrola::headless
