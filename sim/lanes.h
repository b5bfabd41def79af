// Two doubles worked on at once: the x and y halves of a vector in the
// collision response. Every operation acts on each lane exactly as the
// scalar operation would, correctly rounded (packed division and square root
// are, on SSE2 and in WebAssembly SIMD alike), so the results are bit for
// bit those of plain doubles, which is what other targets use.
//
// GCC packs the plain x86-64 code about as well by itself; in WebAssembly,
// where the compiler left the halves apart and turned the velocity's bit
// select into scalar selects, the packed form takes about a sixth off the
// frame under node.
#pragma once

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "math/bits.h"
#include "math/vect2d.h"

namespace zembrola {

static_assert(sizeof(vect2d) == 2 * sizeof(double), "a vect2d is loaded as two adjacent doubles");

class lanes {
 public:
  lanes(double x, double y) : v_(make(x, y)) {}
  explicit lanes(const vect2d& v) : v_(load(v)) {}
  static lanes both(double s) { return lanes(s, s); }

  double x() const { return low(v_); }
  double y() const { return high(v_); }
  void store(vect2d& v) const { put(v, v_); }

  lanes operator+(lanes o) const { return lanes(add(v_, o.v_)); }
  lanes operator-(lanes o) const { return lanes(sub(v_, o.v_)); }
  lanes operator*(lanes o) const { return lanes(mul(v_, o.v_)); }
  lanes operator/(lanes o) const { return lanes(div(v_, o.v_)); }
  lanes operator*(double s) const { return *this * both(s); }
  lanes operator/(double s) const { return *this / both(s); }

  // x * o.x + y * o.y, and the square root of the vector's own, as vect2d
  // forms them.
  double dot(lanes o) const {
    const lanes p = *this * o;
    return p.x() + p.y();
  }
  double length() const { return std::sqrt(dot(*this)); }

  // Both lanes of `a` where `first` holds, else both of `b`: a select, not a
  // branch, for a condition no predictor can learn.
  static lanes pick(bool first, lanes a, lanes b) { return lanes(select(first, a.v_, b.v_)); }

 private:
#if defined(__SSE2__)
  // A vect2d is its two doubles, x first, so it loads and stores whole.
  using raw = __m128d;
  static raw make(double x, double y) { return _mm_set_pd(y, x); }
  static raw load(const vect2d& v) { return _mm_loadu_pd(&v.x); }
  static void put(vect2d& v, raw r) { _mm_storeu_pd(&v.x, r); }
  static double low(raw v) { return _mm_cvtsd_f64(v); }
  static double high(raw v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }
  static raw add(raw a, raw b) { return _mm_add_pd(a, b); }
  static raw sub(raw a, raw b) { return _mm_sub_pd(a, b); }
  static raw mul(raw a, raw b) { return _mm_mul_pd(a, b); }
  static raw div(raw a, raw b) { return _mm_div_pd(a, b); }
  static raw select(bool first, raw a, raw b) {
    return selectlanes(_mm_castsi128_pd(_mm_set1_epi64x(first ? -1 : 0)), a, b);
  }
  static raw negate(raw v) { return _mm_xor_pd(v, _mm_set1_pd(-0.0)); }
  using rawmask = __m128d;
  static rawmask greaterequal(raw a, raw b) { return _mm_cmpge_pd(a, b); }
  static rawmask greater(raw a, raw b) { return _mm_cmpgt_pd(a, b); }
  static rawmask andmask(rawmask a, rawmask b) { return _mm_and_pd(a, b); }
  static rawmask ormask(rawmask a, rawmask b) { return _mm_or_pd(a, b); }
  static rawmask invert(rawmask m) { return _mm_xor_pd(m, _mm_castsi128_pd(_mm_set1_epi64x(-1))); }
  static bool lowbit(rawmask m) { return (_mm_movemask_pd(m) & 1) != 0; }
  static bool highbit(rawmask m) { return (_mm_movemask_pd(m) & 2) != 0; }
  static raw selectlanes(rawmask m, raw a, raw b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); }
#elif defined(__wasm_simd128__)
  using raw = v128_t;
  static raw make(double x, double y) { return wasm_f64x2_make(x, y); }
  static raw load(const vect2d& v) { return wasm_v128_load(&v); }
  static void put(vect2d& v, raw r) { wasm_v128_store(&v, r); }
  static double low(raw v) { return wasm_f64x2_extract_lane(v, 0); }
  static double high(raw v) { return wasm_f64x2_extract_lane(v, 1); }
  static raw add(raw a, raw b) { return wasm_f64x2_add(a, b); }
  static raw sub(raw a, raw b) { return wasm_f64x2_sub(a, b); }
  static raw mul(raw a, raw b) { return wasm_f64x2_mul(a, b); }
  static raw div(raw a, raw b) { return wasm_f64x2_div(a, b); }
  static raw select(bool first, raw a, raw b) { return selectlanes(wasm_i64x2_splat(first ? -1 : 0), a, b); }
  static raw negate(raw v) { return wasm_f64x2_neg(v); }
  using rawmask = v128_t;
  static rawmask greaterequal(raw a, raw b) { return wasm_f64x2_ge(a, b); }
  static rawmask greater(raw a, raw b) { return wasm_f64x2_gt(a, b); }
  static rawmask andmask(rawmask a, rawmask b) { return wasm_v128_and(a, b); }
  static rawmask ormask(rawmask a, rawmask b) { return wasm_v128_or(a, b); }
  static rawmask invert(rawmask m) { return wasm_v128_not(m); }
  static bool lowbit(rawmask m) { return wasm_i64x2_extract_lane(m, 0) != 0; }
  static bool highbit(rawmask m) { return wasm_i64x2_extract_lane(m, 1) != 0; }
  static raw selectlanes(rawmask m, raw a, raw b) { return wasm_v128_bitselect(a, b, m); }
#else
  struct raw {
    double x, y;
  };
  static raw make(double x, double y) { return {x, y}; }
  static raw load(const vect2d& v) { return {v.x, v.y}; }
  static void put(vect2d& v, raw r) { v.set(r.x, r.y); }
  static double low(raw v) { return v.x; }
  static double high(raw v) { return v.y; }
  static raw add(raw a, raw b) { return {a.x + b.x, a.y + b.y}; }
  static raw sub(raw a, raw b) { return {a.x - b.x, a.y - b.y}; }
  static raw mul(raw a, raw b) { return {a.x * b.x, a.y * b.y}; }
  static raw div(raw a, raw b) { return {a.x / b.x, a.y / b.y}; }
  static raw select(bool first, raw a, raw b) {
    const std::uint64_t mask = first ? ~std::uint64_t{0} : std::uint64_t{0};
    const auto pick = [mask](double p, double q) {
      return doubleofbits((bitsof(p) & mask) | (bitsof(q) & ~mask));
    };
    return {pick(a.x, b.x), pick(a.y, b.y)};
  }
  static raw negate(raw v) { return {-v.x, -v.y}; }
  struct rawmask {
    bool x, y;
  };
  static rawmask greaterequal(raw a, raw b) { return {a.x >= b.x, a.y >= b.y}; }
  static rawmask greater(raw a, raw b) { return {a.x > b.x, a.y > b.y}; }
  static rawmask andmask(rawmask a, rawmask b) { return {a.x && b.x, a.y && b.y}; }
  static rawmask ormask(rawmask a, rawmask b) { return {a.x || b.x, a.y || b.y}; }
  static rawmask invert(rawmask m) { return {!m.x, !m.y}; }
  static bool lowbit(rawmask m) { return m.x; }
  static bool highbit(rawmask m) { return m.y; }
  static raw selectlanes(rawmask m, raw a, raw b) { return {m.x ? a.x : b.x, m.y ? a.y : b.y}; }
#endif

  explicit lanes(raw v) : v_(v) {}
  raw v_;

 public:
  // The sign flipped, as unary minus flips it (0 gives -0).
  lanes operator-() const { return lanes(negate(v_)); }

  // A comparison lane by lane, each lane as the scalar comparison answers
  // (false for a NaN), and a select lane by lane.
  class mask {
   public:
    mask operator&(mask o) const { return mask(andmask(m_, o.m_)); }
    mask operator|(mask o) const { return mask(ormask(m_, o.m_)); }
    mask operator!() const { return mask(invert(m_)); }
    bool x() const { return lowbit(m_); }
    bool y() const { return highbit(m_); }

   private:
    friend class lanes;
    explicit mask(rawmask m) : m_(m) {}
    rawmask m_;
  };
  mask operator>=(lanes o) const { return mask(greaterequal(v_, o.v_)); }
  mask operator>(lanes o) const { return mask(greater(v_, o.v_)); }
  // Each lane of `a` where `m` holds in it, else of `b`.
  static lanes pick(mask m, lanes a, lanes b) { return lanes(selectlanes(m.m_, a.v_, b.v_)); }
};

}  // namespace zembrola
