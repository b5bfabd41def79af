// The table of blends on which every version of the canvas's translucent
// blend must give the plain version's bytes and answer, and the plain version
// those of the canvas's rounding rule. Free of any test framework, so that
// the WebAssembly tree's check under node runs the same table.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/blendversions.h"

namespace zembrola::testsupport {

// a·s + (256 − a)·d in 1/256 steps, rounded toward s.
inline std::uint8_t blendrule(std::uint8_t s, int alpha256, std::uint8_t d) {
  const int mixed = alpha256 * s + (256 - alpha256) * d;
  return static_cast<std::uint8_t>(s > d ? (mixed + 255) / 256 : mixed / 256);
}

// What lies under the blended bytes before the blend.
enum class underneath {
  scattered,    // bytes of every value: most of them change
  settled,      // the colour itself: nothing changes
  lastdiffers,  // the colour, but for the last byte: only the tail changes
  firstdiffers  // the colour, but for the first byte
};

struct blendcase {
  std::uint32_t colour;  // 0xffRRGGBB
  int alpha256;          // 0 to 255: opaque fills do not blend
  int offset;            // of the first blended byte from an aligned start
  int bytes;
  underneath under;
};

inline std::string describe(const blendcase& c) {
  static const char* const unders[] = {"scattered", "settled", "lastdiffers", "firstdiffers"};
  char text[160];
  std::snprintf(text, sizeof text, "colour %08x alpha %d/256, %d bytes from offset %d over %s",
                static_cast<unsigned>(c.colour), c.alpha256, c.bytes, c.offset,
                unders[static_cast<int>(c.under)]);
  return text;
}

// Lengths of every remainder by 4, 16 and 64, the widest vector steps, and
// the whole row; offsets that leave the start unaligned by a pixel or a byte.
inline std::vector<blendcase> blendtable() {
  const std::uint32_t colours[] = {0xff0c0000u, 0xff000000u, 0xffffffffu, 0xff7f80c3u};
  const int alphas[] = {0, 1, 127, 128, 129, 255};
  const int offsets[] = {0, 1, 4};
  const int lengths[] = {0,  1,  3,   4,   15,  16,  17,  31,  60,   63,  64,
                         65, 68, 127, 128, 129, 252, 256, 260, 2044, 2047, 2048};
  const underneath unders[] = {underneath::scattered, underneath::settled, underneath::lastdiffers,
                               underneath::firstdiffers};
  std::vector<blendcase> cases;
  for (const std::uint32_t colour : colours) {
    for (const int alpha : alphas) {
      for (const int offset : offsets) {
        for (const int bytes : lengths) {
          for (const underneath under : unders) cases.push_back({colour, alpha, offset, bytes, under});
        }
      }
    }
  }
  return cases;
}

// Room after the blended bytes, which no version may touch.
inline constexpr int blendguard = 64;

// The bytes of a case before the blend: the blended ones and those around.
inline std::vector<std::uint8_t> blendinput(const blendcase& c) {
  std::vector<std::uint8_t> b(static_cast<std::size_t>(c.offset + c.bytes + blendguard));
  std::uint32_t seed = 0x9e3779b9u ^ c.colour ^ static_cast<std::uint32_t>(c.bytes * 131 + c.alpha256);
  for (std::uint8_t& v : b) {
    seed = seed * 1664525u + 1013904223u;
    v = static_cast<std::uint8_t>(seed >> 24);
  }
  if (c.under == underneath::scattered || c.bytes == 0) return b;
  std::uint8_t pattern[4];
  std::memcpy(pattern, &c.colour, sizeof pattern);
  for (int k = 0; k < c.bytes; ++k) b[static_cast<std::size_t>(c.offset + k)] = pattern[k & 3];
  const int odd = c.under == underneath::lastdiffers ? c.bytes - 1 : c.under == underneath::firstdiffers ? 0 : -1;
  if (odd >= 0) {
    std::uint8_t& v = b[static_cast<std::size_t>(c.offset + odd)];
    v = static_cast<std::uint8_t>(v == 255 ? 254 : v + 1);
  }
  return b;
}

struct blendresult {
  std::vector<std::uint8_t> bytes;
  bool changed;
  bool operator==(const blendresult&) const = default;
};

inline blendresult blendwith(const blendversion& v, const blendcase& c) {
  blendresult r{blendinput(c), false};
  r.changed = v.blend(r.bytes.data() + c.offset, c.bytes, c.colour, c.alpha256);
  return r;
}

inline blendresult blendbyrule(const blendcase& c) {
  blendresult r{blendinput(c), false};
  std::uint8_t pattern[4];
  std::memcpy(pattern, &c.colour, sizeof pattern);
  for (int k = 0; k < c.bytes; ++k) {
    std::uint8_t& d = r.bytes[static_cast<std::size_t>(c.offset + k)];
    const std::uint8_t blended = blendrule(pattern[k & 3], c.alpha256, d);
    r.changed = r.changed || blended != d;
    d = blended;
  }
  return r;
}

// The cases in which `v` gives other bytes, or another answer, than
// `reference` (the rule, when there is none); empty when there are none.
inline std::vector<std::string> blendmismatches(const blendversion& v, const blendversion* reference) {
  std::vector<std::string> found;
  for (const blendcase& c : blendtable()) {
    const blendresult got = blendwith(v, c);
    const blendresult want = reference ? blendwith(*reference, c) : blendbyrule(c);
    if (got == want) continue;
    std::string what = describe(c) + ":";
    if (got.changed != want.changed) what += got.changed ? " says changed" : " says unchanged";
    for (std::size_t i = 0; i < got.bytes.size(); ++i) {
      if (got.bytes[i] != want.bytes[i]) {
        const long at = static_cast<long>(i) - c.offset;  // from the first blended byte
        what += " byte " + std::to_string(at) + " is " + std::to_string(got.bytes[i]) + ", not " +
                std::to_string(want.bytes[i]);
        break;
      }
    }
    found.push_back(what);
  }
  return found;
}

}  // namespace zembrola::testsupport
