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

// Wide lanes: four (AVX2) or eight (AVX-512) doubles, one particle's walk a
// lane, for the walks in lanes (sim/lanewalk.h). Each lane again acts exactly
// as the scalar operation would, correctly rounded, so every width gives the
// plain bits. Beside the doubles, `ids` holds a 64-bit integer a lane (a
// particle's id or its record's byte offset) and `mask` one truth value a
// lane.
//
// They are built into every x86-64 program but run only where the processor
// has the instructions: each function carries its target instead of the
// whole build, and the update asks the processor which width it may take.
// (GCC 12 warns wrongly about many AVX-512 intrinsics, GCC bug 105593: a
// file that uses `lanes8` turns that warning off, as sim/lanes8.cpp does.)
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#define ZEMBROLA_AVX2 __attribute__((target("avx2,popcnt")))
#define ZEMBROLA_AVX512 __attribute__((target("avx2,popcnt,avx512f,avx512dq,avx512vl,avx512bw,avx512cd")))

namespace zembrola {

struct lanes4 {
  static constexpr int width = 4;
  using reals = __m256d;
  using ids = __m256i;
  using mask = __m256d;  // all bits set in a lane that holds

  ZEMBROLA_AVX2 static reals all(double v) { return _mm256_set1_pd(v); }
  ZEMBROLA_AVX2 static reals load(const double* p) { return _mm256_loadu_pd(p); }
  ZEMBROLA_AVX2 static void store(double* p, reals v) { _mm256_storeu_pd(p, v); }
  ZEMBROLA_AVX2 static reals add(reals a, reals b) { return _mm256_add_pd(a, b); }
  ZEMBROLA_AVX2 static reals sub(reals a, reals b) { return _mm256_sub_pd(a, b); }
  ZEMBROLA_AVX2 static reals mul(reals a, reals b) { return _mm256_mul_pd(a, b); }
  ZEMBROLA_AVX2 static reals div(reals a, reals b) { return _mm256_div_pd(a, b); }
  ZEMBROLA_AVX2 static reals sqrt(reals a) { return _mm256_sqrt_pd(a); }
  // The sign flipped, as unary minus flips it (0 gives -0, a NaN's too).
  ZEMBROLA_AVX2 static reals negate(reals a) { return _mm256_xor_pd(a, _mm256_set1_pd(-0.0)); }

  // Ordered comparisons, false for a NaN, as the scalar ones.
  ZEMBROLA_AVX2 static mask less(reals a, reals b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
  ZEMBROLA_AVX2 static mask greater(reals a, reals b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
  ZEMBROLA_AVX2 static mask greaterequal(reals a, reals b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
  ZEMBROLA_AVX2 static mask both(mask a, mask b) { return _mm256_and_pd(a, b); }
  ZEMBROLA_AVX2 static mask either(mask a, mask b) { return _mm256_or_pd(a, b); }
  ZEMBROLA_AVX2 static mask butnot(mask a, mask b) { return _mm256_andnot_pd(b, a); }  // a and not b
  ZEMBROLA_AVX2 static mask none() { return _mm256_setzero_pd(); }
  ZEMBROLA_AVX2 static mask every() { return _mm256_castsi256_pd(_mm256_set1_epi64x(-1)); }
  ZEMBROLA_AVX2 static unsigned bits(mask m) { return static_cast<unsigned>(_mm256_movemask_pd(m)); }
  // Lane k of `a` where `m` holds in lane k, else of `b`.
  ZEMBROLA_AVX2 static reals pick(mask m, reals a, reals b) { return _mm256_blendv_pd(b, a, m); }

  ZEMBROLA_AVX2 static ids allids(std::int64_t v) { return _mm256_set1_epi64x(v); }
  ZEMBROLA_AVX2 static ids loadids(const std::int64_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  ZEMBROLA_AVX2 static void storeids(std::int64_t* p, ids v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  ZEMBROLA_AVX2 static ids addids(ids a, ids b) { return _mm256_add_epi64(a, b); }
  ZEMBROLA_AVX2 static mask equal(ids a, ids b) { return _mm256_castsi256_pd(_mm256_cmpeq_epi64(a, b)); }
  ZEMBROLA_AVX2 static ids pickids(mask m, ids a, ids b) {
    return _mm256_castpd_si256(_mm256_blendv_pd(_mm256_castsi256_pd(b), _mm256_castsi256_pd(a), m));
  }
  // Each lane times 2^n.
  template <int n>
  ZEMBROLA_AVX2 static ids shiftup(ids a) {
    return _mm256_slli_epi64(a, n);
  }

  // The 32-bit integer at `base` + offset of each lane, widened with its
  // sign.
  ZEMBROLA_AVX2 static ids gatherint(const void* base, ids offsets) {
    return _mm256_cvtepi32_epi64(_mm256_i64gather_epi32(static_cast<const int*>(base), offsets, 1));
  }
  // The pair of doubles at `base` + at[k] into lane k of `a` and `b`: a
  // vect2d a lane, or two adjacent fields of a particle.
  ZEMBROLA_AVX2 static void loadpairs(const void* base, const std::int64_t* at, reals& a, reals& b) {
    const char* const p = static_cast<const char*>(base);
    const auto pair = [p, at](int k) { return _mm_loadu_pd(reinterpret_cast<const double*>(p + at[k])); };
    const __m256d even = _mm256_insertf128_pd(_mm256_castpd128_pd256(pair(0)), pair(2), 1);
    const __m256d odd = _mm256_insertf128_pd(_mm256_castpd128_pd256(pair(1)), pair(3), 1);
    a = _mm256_unpacklo_pd(even, odd);
    b = _mm256_unpackhi_pd(even, odd);
  }

  // Stores the lanes of `a` and `b` side by side, each pair at `base` +
  // at[k], in lane order.
  ZEMBROLA_AVX2 static void storepairs(void* base, const std::int64_t* at, reals a, reals b) {
    const __m256d even = _mm256_unpacklo_pd(a, b);  // the pairs of lanes 0 and 2
    const __m256d odd = _mm256_unpackhi_pd(a, b);   // of lanes 1 and 3
    char* const p = static_cast<char*>(base);
    _mm_storeu_pd(reinterpret_cast<double*>(p + at[0]), _mm256_castpd256_pd128(even));
    _mm_storeu_pd(reinterpret_cast<double*>(p + at[1]), _mm256_castpd256_pd128(odd));
    _mm_storeu_pd(reinterpret_cast<double*>(p + at[2]), _mm256_extractf128_pd(even, 1));
    _mm_storeu_pd(reinterpret_cast<double*>(p + at[3]), _mm256_extractf128_pd(odd, 1));
  }

  // Clears the wide registers' upper halves before plain SSE code runs,
  // which otherwise pays for every instruction while they are dirty.
  ZEMBROLA_AVX2 static void leave() { _mm256_zeroupper(); }
};

struct lanes8 {
  static constexpr int width = 8;
  using reals = __m512d;
  using ids = __m512i;
  using mask = __mmask8;

  ZEMBROLA_AVX512 static reals all(double v) { return _mm512_set1_pd(v); }
  ZEMBROLA_AVX512 static reals load(const double* p) { return _mm512_loadu_pd(p); }
  ZEMBROLA_AVX512 static void store(double* p, reals v) { _mm512_storeu_pd(p, v); }
  ZEMBROLA_AVX512 static reals add(reals a, reals b) { return _mm512_add_pd(a, b); }
  ZEMBROLA_AVX512 static reals sub(reals a, reals b) { return _mm512_sub_pd(a, b); }
  ZEMBROLA_AVX512 static reals mul(reals a, reals b) { return _mm512_mul_pd(a, b); }
  ZEMBROLA_AVX512 static reals div(reals a, reals b) { return _mm512_div_pd(a, b); }
  ZEMBROLA_AVX512 static reals sqrt(reals a) { return _mm512_sqrt_pd(a); }
  ZEMBROLA_AVX512 static reals negate(reals a) { return _mm512_xor_pd(a, _mm512_set1_pd(-0.0)); }

  ZEMBROLA_AVX512 static mask less(reals a, reals b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
  ZEMBROLA_AVX512 static mask greater(reals a, reals b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ); }
  ZEMBROLA_AVX512 static mask greaterequal(reals a, reals b) { return _mm512_cmp_pd_mask(a, b, _CMP_GE_OQ); }
  ZEMBROLA_AVX512 static mask both(mask a, mask b) { return static_cast<mask>(a & b); }
  ZEMBROLA_AVX512 static mask either(mask a, mask b) { return static_cast<mask>(a | b); }
  ZEMBROLA_AVX512 static mask butnot(mask a, mask b) { return static_cast<mask>(a & ~b); }
  ZEMBROLA_AVX512 static mask none() { return 0; }
  ZEMBROLA_AVX512 static mask every() { return 0xff; }
  ZEMBROLA_AVX512 static unsigned bits(mask m) { return m; }
  ZEMBROLA_AVX512 static reals pick(mask m, reals a, reals b) { return _mm512_mask_blend_pd(m, b, a); }

  ZEMBROLA_AVX512 static ids allids(std::int64_t v) { return _mm512_set1_epi64(v); }
  ZEMBROLA_AVX512 static ids loadids(const std::int64_t* p) { return _mm512_loadu_si512(p); }
  ZEMBROLA_AVX512 static void storeids(std::int64_t* p, ids v) { _mm512_storeu_si512(p, v); }
  ZEMBROLA_AVX512 static ids addids(ids a, ids b) { return _mm512_add_epi64(a, b); }
  ZEMBROLA_AVX512 static mask equal(ids a, ids b) { return _mm512_cmpeq_epi64_mask(a, b); }
  ZEMBROLA_AVX512 static ids pickids(mask m, ids a, ids b) { return _mm512_mask_blend_epi64(m, b, a); }
  template <int n>
  ZEMBROLA_AVX512 static ids shiftup(ids a) {
    return _mm512_slli_epi64(a, n);
  }

  ZEMBROLA_AVX512 static ids gatherint(const void* base, ids offsets) {
    return _mm512_cvtepi32_epi64(_mm512_i64gather_epi32(offsets, base, 1));
  }
  ZEMBROLA_AVX512 static void loadpairs(const void* base, const std::int64_t* at, reals& a, reals& b) {
    const char* const p = static_cast<const char*>(base);
    const auto pair = [p, at](int k) { return _mm_loadu_pd(reinterpret_cast<const double*>(p + at[k])); };
    __m512d even = _mm512_castpd128_pd512(pair(0));
    __m512d odd = _mm512_castpd128_pd512(pair(1));
    even = _mm512_insertf64x2(even, pair(2), 1);
    odd = _mm512_insertf64x2(odd, pair(3), 1);
    even = _mm512_insertf64x2(even, pair(4), 2);
    odd = _mm512_insertf64x2(odd, pair(5), 2);
    even = _mm512_insertf64x2(even, pair(6), 3);
    odd = _mm512_insertf64x2(odd, pair(7), 3);
    a = _mm512_unpacklo_pd(even, odd);
    b = _mm512_unpackhi_pd(even, odd);
  }
  ZEMBROLA_AVX512 static void storepairs(void* base, const std::int64_t* at, reals a, reals b) {
    const __m512d even = _mm512_unpacklo_pd(a, b);  // the pairs of lanes 0, 2, 4, 6
    const __m512d odd = _mm512_unpackhi_pd(a, b);   // of lanes 1, 3, 5, 7
    char* const p = static_cast<char*>(base);
    _mm_storeu_pd(reinterpret_cast<double*>(p + at[0]), _mm512_castpd512_pd128(even));
    _mm_storeu_pd(reinterpret_cast<double*>(p + at[1]), _mm512_castpd512_pd128(odd));
    _mm_storeu_pd(reinterpret_cast<double*>(p + at[2]), _mm512_extractf64x2_pd(even, 1));
    _mm_storeu_pd(reinterpret_cast<double*>(p + at[3]), _mm512_extractf64x2_pd(odd, 1));
    _mm_storeu_pd(reinterpret_cast<double*>(p + at[4]), _mm512_extractf64x2_pd(even, 2));
    _mm_storeu_pd(reinterpret_cast<double*>(p + at[5]), _mm512_extractf64x2_pd(odd, 2));
    _mm_storeu_pd(reinterpret_cast<double*>(p + at[6]), _mm512_extractf64x2_pd(even, 3));
    _mm_storeu_pd(reinterpret_cast<double*>(p + at[7]), _mm512_extractf64x2_pd(odd, 3));
  }

  ZEMBROLA_AVX512 static void leave() { _mm256_zeroupper(); }
};

}  // namespace zembrola
#endif
