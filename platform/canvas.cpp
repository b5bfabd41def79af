#include "platform/canvas.h"
#include "platform/blendversions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace zembrola {

namespace {
// a·s + (256 − a)·d in 1/256 steps, given a·s and 256 − a, rounded toward s:
// repeated blending then reaches s from either side instead of stalling one
// step short. 16-bit lanes suffice (at most 256 · 255 + 255) and let the
// compiler vectorise the full-window overlay of every frame.
inline std::uint8_t blendbyte(std::uint8_t s, std::uint16_t weighted, std::uint16_t na,
                              std::uint8_t d) {
  const auto up = static_cast<std::uint16_t>(s > d ? 255 : 0);
  return static_cast<std::uint8_t>(static_cast<std::uint16_t>(weighted + na * d + up) >> 8);
}

// With alpha one half that mix is the mean of s and d, rounded up where
// s > d and down elsewhere: byte by byte, with no widening, which the vector
// units do in a step or two (their average rounds up).
inline std::uint8_t halfbyte(std::uint8_t s, std::uint8_t d) {
  const auto roundedup = static_cast<std::uint8_t>((s + d + 1) >> 1);
  return static_cast<std::uint8_t>(roundedup - ((s ^ d) & (s > d ? 0 : 1)));
}

// The blend works in blocks of this many bytes, the colour repeated 16
// times: as wide as the widest vectors below.
constexpr int block = 64;

// The drawn colour repeated over one block, and alpha times it: what every
// blended byte needs, worked out once per fill rather than once per row.
struct blendtables {
  std::uint8_t pattern[block];
  std::uint16_t weighted[block];  // a · s
  std::uint16_t na;               // 256 − a
};

// Every component blends alike, so the byte order of the pixel words does
// not matter. The top byte is 255 in both colour and picture and stays so.
blendtables tablesfor(std::uint32_t colour, int alpha256) {
  blendtables t;
  const auto a = static_cast<std::uint16_t>(alpha256);
  t.na = static_cast<std::uint16_t>(256 - a);
  std::uint8_t bytes[4];
  std::memcpy(bytes, &colour, sizeof bytes);
  for (int k = 0; k < block; ++k) {
    t.pattern[k] = bytes[k & 3];
    t.weighted[k] = static_cast<std::uint16_t>(a * t.pattern[k]);
  }
  return t;
}

// Byte k of a block, blended: by the general rule, or by the one for alpha
// one half, which gives the same bytes.
template <bool half>
[[gnu::always_inline]] inline std::uint8_t mixbyte(const blendtables& t, int k, std::uint8_t d) {
  if constexpr (half) {
    return halfbyte(t.pattern[k], d);
  } else {
    return blendbyte(t.pattern[k], t.weighted[k], t.na, d);
  }
}

// Blends the bytes of p from byte i to `bytes` toward the pattern, gathering
// the differences into `lanes`, which may hold those of bytes before i;
// whether any byte changed. Differences are gathered lane by lane and folded
// once at the end, which keeps the loop free of a running reduction.
template <bool half>
[[gnu::always_inline]] inline bool blendfrom(std::uint8_t* p, int i, int bytes, const blendtables& tables,
                                             const std::uint8_t (&lanes)[block]) {
  // Copies of their own: for all the compiler knows, the bytes written
  // through p could change the tables or the lanes, which kept them out of
  // registers and the loop from its vector form wherever it could not rule
  // that out.
  const blendtables t = tables;
  std::uint8_t gathered[block];
  std::memcpy(gathered, lanes, sizeof gathered);
  for (; i + block <= bytes; i += block) {
    std::uint8_t* b = p + i;
    for (int k = 0; k < block; ++k) {
      const std::uint8_t blended = mixbyte<half>(t, k, b[k]);
      gathered[k] = static_cast<std::uint8_t>(gathered[k] | (blended ^ b[k]));
      b[k] = blended;
    }
  }
  for (; i < bytes; ++i) {
    const int k = i & 3;
    const std::uint8_t blended = mixbyte<half>(t, k, p[i]);
    gathered[k] = static_cast<std::uint8_t>(gathered[k] | (blended ^ p[i]));
    p[i] = blended;
  }
  std::uint8_t difference = 0;
  for (const std::uint8_t lane : gathered) difference = static_cast<std::uint8_t>(difference | lane);
  return difference != 0;
}

// Blends `bytes` bytes of p toward the pattern; whether any byte changed.
// The overlay of every frame is half transparent: its own loop takes it at
// a fraction of the cost.
[[gnu::always_inline]] inline bool blendloop(std::uint8_t* p, int bytes, const blendtables& t) {
  std::uint8_t lanes[block] = {};
  if (t.na == 128) return blendfrom<true>(p, 0, bytes, t, lanes);
  return blendfrom<false>(p, 0, bytes, t, lanes);
}

// The full-window overlay of a stirred frame is the biggest part of drawing;
// compiled for the wider vector units too, it takes about half the time.
// The version is picked by hand once, from what the processor runs, rather
// than by the loader (ifunc), which Windows executables lack. Integer
// arithmetic only, so every version gives the same bytes.
using blendfunction = bool (*)(std::uint8_t*, int, const blendtables&);

bool blendplain(std::uint8_t* p, int bytes, const blendtables& t) { return blendloop(p, bytes, t); }

bool runseverywhere() { return true; }

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2")]] bool blendavx2(std::uint8_t* p, int bytes, const blendtables& t) {
  return blendloop(p, bytes, t);
}
[[gnu::target("arch=x86-64-v4")]] bool blendv4(std::uint8_t* p, int bytes, const blendtables& t) {
  return blendloop(p, bytes, t);
}
bool runsavx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}
bool runsv4() {
  __builtin_cpu_init();
  // The features of the v4 level that this loop may use, asked one by one:
  // Clang 14 knows no level names here. Every processor with them has the
  // rest of the level too.
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq") &&
         __builtin_cpu_supports("avx512cd") && __builtin_cpu_supports("bmi") &&
         __builtin_cpu_supports("bmi2");
}
#elif defined(__wasm_simd128__)
// WebAssembly's vectors are 128 bits wide, and the compiler widens the bytes
// there by shuffling; written out with its own widening and narrowing, the
// same arithmetic takes about half the time. Every engine that loads this
// build runs it.
bool blendsimd128(std::uint8_t* p, int bytes, const blendtables& t) {
  if (t.na == 128) return blendloop(p, bytes, t);  // no widening to save there
  const v128_t pattern = wasm_v128_load(t.pattern);
  const v128_t weightedlow = wasm_v128_load(t.weighted);
  const v128_t weightedhigh = wasm_v128_load(t.weighted + 8);
  const v128_t na = wasm_i16x8_splat(static_cast<std::int16_t>(t.na));
  v128_t changed = wasm_i8x16_splat(0);
  int i = 0;
  for (; i + 16 <= bytes; i += 16) {
    const v128_t d = wasm_v128_load(p + i);
    const v128_t up = wasm_u8x16_gt(pattern, d);  // 255 where s > d
    const v128_t low = wasm_u16x8_shr(
        wasm_i16x8_add(wasm_i16x8_add(weightedlow, wasm_i16x8_mul(na, wasm_u16x8_extend_low_u8x16(d))),
                       wasm_u16x8_extend_low_u8x16(up)),
        8);
    const v128_t high = wasm_u16x8_shr(
        wasm_i16x8_add(wasm_i16x8_add(weightedhigh, wasm_i16x8_mul(na, wasm_u16x8_extend_high_u8x16(d))),
                       wasm_u16x8_extend_high_u8x16(up)),
        8);
    const v128_t blended = wasm_u8x16_narrow_i16x8(low, high);
    changed = wasm_v128_or(changed, wasm_v128_xor(blended, d));
    wasm_v128_store(p + i, blended);
  }
  std::uint8_t lanes[block] = {};
  wasm_v128_store(lanes, changed);
  return blendfrom<false>(p, i, bytes, t, lanes);
}
#endif

// A version taking the colour and alpha as a fill does, for blendversions().
template <blendfunction loop>
bool blendcolour(std::uint8_t* p, int bytes, std::uint32_t colour, int alpha256) {
  return loop(p, bytes, tablesfor(colour, alpha256));
}

struct version {
  const char* name;
  bool (*runs)();
  blendfunction loop;
  bool (*fromcolour)(std::uint8_t*, int, std::uint32_t, int);
};

// The plain version first, then the others by preference.
constexpr version versions[] = {
    {"plain", runseverywhere, blendplain, blendcolour<blendplain>},
#if defined(__x86_64__) && defined(__GNUC__)
    {"avx2", runsavx2, blendavx2, blendcolour<blendavx2>},
    {"avx512", runsv4, blendv4, blendcolour<blendv4>},
#elif defined(__wasm_simd128__)
    {"simd128", runseverywhere, blendsimd128, blendcolour<blendsimd128>},
#endif
};

// Out of line: it runs once, and inlined into the fill it took registers
// from the fill's row loop.
[[gnu::noinline]] blendfunction pickblend() {
  blendfunction chosen = blendplain;
  for (const version& v : versions) {
    if (v.runs()) chosen = v.loop;
  }
  return chosen;
}

bool blendbytes(std::uint8_t* p, int bytes, const blendtables& t) {
  static const blendfunction chosen = pickblend();
  return chosen(p, bytes, t);
}
}  // namespace

std::vector<blendversion> blendversions() {
  std::vector<blendversion> all;
  for (const version& v : versions) all.push_back({v.name, v.runs(), v.fromcolour});
  return all;
}

canvas::canvas() {
  changed_.fill(true);  // the first picture is all new
}

canvas::canvas(std::uint32_t* memory) : pixels_(memory) { changed_.fill(true); }

void canvas::setalpha(float a) {
  if (!(a > 0.0f)) {
    alpha256_ = 0;
  } else if (a >= 1.0f) {
    alpha256_ = 256;
  } else {
    alpha256_ = static_cast<int>(std::lround(static_cast<double>(a) * 256.0));
  }
}

void canvas::fillclipped(int left, int top, int w, int h) {
  // Widen before adding, so that no edge overflows.
  const long long x0 = std::max<long long>(left, 0);
  const long long y0 = std::max<long long>(top, 0);
  const long long x1 = std::min<long long>(static_cast<long long>(left) + w, width);
  const long long y1 = std::min<long long>(static_cast<long long>(top) + h, height);
  if (x0 >= x1 || y0 >= y1) return;
  const auto count = static_cast<int>(x1 - x0);
  if (alpha256_ == 256) {
    fillopaque(static_cast<int>(x0), static_cast<int>(y0), count, static_cast<int>(y1 - y0));
    return;
  }
  const auto rowstart = [&](long long y) { return pixels_.data() + static_cast<std::size_t>(y * width + x0); };

  const bool wholerows = x0 == 0 && x1 == width;
  if (wholerows && (colour_ != steadycolour_ || alpha256_ != steadyalpha_)) {
    steady_.fill(false);
    steadycolour_ = colour_;
    steadyalpha_ = alpha256_;
  }
  const blendtables tables = tablesfor(colour_, alpha256_);
  for (long long y = y0; y < y1; ++y) {
    const auto row = static_cast<std::size_t>(y);
    if (wholerows && steady_[row]) continue;
    if (blendbytes(reinterpret_cast<std::uint8_t*>(rowstart(y)), count * 4, tables)) {
      steady_[row] = false;
      changed_[row] = true;
    } else if (wholerows) {
      steady_[row] = true;
    }
  }
}

void canvas::plot(int x, int y) { fillrect(x, y, 1, 1); }

rgb canvas::at(int x, int y) const {
  if (x < 0 || x >= width || y < 0 || y >= height) return {};
  const std::uint32_t p = pixels_.data()[static_cast<std::size_t>(y * width + x)];
  return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
          static_cast<std::uint8_t>(p)};
}

}  // namespace zembrola
