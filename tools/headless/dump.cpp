/*
 * Writes the final state as text that matches bit for bit: hexfloat builds each double's hex-float
 * form from its raw bits, and writedump prints the anchor, the pull strength, each body and each
 * counted cell through it.
 */
#include "tools/headless/dump.h"

#include <cstdint>

#include "math/bits.h"

namespace zembrola::headless {

std::string hexfloat(double v) {
  constexpr int fractionbits = 52;
  constexpr std::uint64_t fractionmask = (std::uint64_t{1} << fractionbits) - 1;
  constexpr int exponentmax = 0x7ff;
  constexpr int bias = 1023;

  // The 64 bits of v: sign, 11 exponent bits, 52 fraction bits.
  const std::uint64_t bits = bitsof(v);
  const bool negative = (bits >> 63) != 0;
  const int exponent = static_cast<int>((bits >> fractionbits) & exponentmax);
  std::uint64_t fraction = bits & fractionmask;

  // An all-ones exponent is infinity or NaN; a NaN's sign bit is dropped.
  if (exponent == exponentmax) {
    if (fraction != 0) return "nan";
    return negative ? "-inf" : "inf";
  }
  std::string text = negative ? "-0x" : "0x";
  // Both zeros: -0.0 gives "-0x0p+0".
  if (exponent == 0 && fraction == 0) return text + "0p+0";

  // A subnormal keeps its leading 0 and the smallest normal exponent.
  text += exponent == 0 ? '0' : '1';
  // A subnormal's power is 1 - 1023 = -1022.
  const int power = exponent == 0 ? 1 - bias : exponent - bias;
  if (fraction != 0) {
    text += '.';
    // For 3.0 the fraction is 0x8000000000000: twelve trailing zero digits go, leaving one digit,
    // "8", and power 1, so "0x1.8p+1". The loop ends because fraction is not 0.
    int digits = fractionbits / 4;
    while ((fraction & 0xf) == 0) {  // trailing zero digits are left off
      fraction >>= 4;
      --digits;
    }
    for (int d = digits - 1; d >= 0; --d) {
      text += "0123456789abcdef"[(fraction >> (4 * d)) & 0xf];
    }
  }
  // A power of 0 prints "p+0".
  text += power < 0 ? "p-" : "p+";
  text += std::to_string(power < 0 ? -power : power);
  return text;
}

void writedump(std::FILE* out, const world& w, const vect2d& anchor, const densitymap& counted) {
  std::fprintf(out, "anchor %s %s\n", hexfloat(anchor.x).c_str(), hexfloat(anchor.y).c_str());
  // The float widens to double exactly, so nothing is rounded.
  std::fprintf(out, "pullstrength %s\n", hexfloat(static_cast<double>(w.pullstrength)).c_str());
  for (const body& b : w.bodies) {
    std::fprintf(out, "body %s %s %s %s\n", hexfloat(b.pos.x).c_str(), hexfloat(b.pos.y).c_str(),
                 hexfloat(b.vel.x).c_str(), hexfloat(b.vel.y).c_str());
  }
  // Columns outside, rows inside: the cell lines come column-major, and empty cells print nothing.
  for (std::int32_t c = 0; c < gridsize; ++c) {
    for (std::int32_t r = 0; r < gridsize; ++r) {
      const std::int32_t n = counted(c, r);
      if (n > 0) std::fprintf(out, "cell %d %d %d\n", c, r, n);
    }
  }
}

}  // namespace zembrola::headless
