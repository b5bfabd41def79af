// The two-dimensional double-precision vector and the two axis-line functions.
//
// A small value type: value operations return a new vector, the setters and
// every `apply` operation change the receiver in place. The operations that
// hand back "no vector" return a null pointer (in-place twins) or an empty
// optional (the axis-line functions). Every formula keeps its written order of
// operations, because the simulation depends on the exact bits.
//
// The whole set of vector operations is here, though this program itself
// uses only a few (the update, the collision rule, the pull and the pointer
// forces: `Create`, `copy`, `set`, `sub`, `scale`, `applyadd`, `applysub`,
// `applyscale`, `distsq`, `applynormalize` and `lerp`); the tests hold the
// others to their rules all the same.
#pragma once

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

// Every machine computes the same bits only where each operation on doubles
// rounds to an IEEE double: no wider intermediates (x87 arithmetic, as 32-bit
// x86 compilers use by default: build it with -msse2 -mfpmath=sse) and no
// fast-math rewriting. Whether a compiler fuses a*b+c is not visible here;
// the build's -ffp-contract=off forbids it.
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53,
              "the simulation needs IEEE double precision");
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "floating point is evaluated wider than its type (FLT_EVAL_METHOD is not 0): build with SSE2 arithmetic, e.g. -msse2 -mfpmath=sse"
#endif
#if defined(__FAST_MATH__)
#error "-ffast-math changes the simulation's results: build without it"
#endif

namespace zembrola {

struct vect2d {
  double x = 0.0;
  double y = 0.0;

  // Two numbers count as equal unless one is strictly less or greater than
  // the other: 0 equals -0, and NaN equals anything.
  static bool same(double a, double b) { return !(a < b) && !(a > b); }

  // Degrees to radians and back, as the platform's trigonometry defines them.
  static constexpr double radiansperdegree = 0.017453292519943295;
  static constexpr double degreesperradian = 57.29577951308232;

  // --- construction and setting ---
  static vect2d New() { return {}; }
  static vect2d Create(double x, double y) { return {x, y}; }
  vect2d copy() const { return {x, y}; }
  int set(double nx, double ny) {
    x = nx;
    y = ny;
    return 0;
  }
  int setto(const vect2d& v) {
    x = v.x;
    y = v.y;
    return 0;
  }
  int setzero() {
    x = 0.0;
    y = 0.0;
    return 0;
  }

  // --- comparison and string form ---
  int iszero() const { return same(x, 0.0) && same(y, 0.0) ? 1 : 0; }
  int equalsexact(const vect2d& v) const { return same(x, v.x) && same(y, v.y) ? 1 : 0; }
  // Relative to the receiver's own components and strict; a NaN passes.
  int equals(const vect2d& v, double tolerance) const {
    const double a = std::fabs(x - v.x);
    const double b = std::fabs(x * tolerance);
    if (a >= b) return 0;
    const double c = std::fabs(y - v.y);
    const double d = std::fabs(y * tolerance);
    return c >= d ? 0 : 1;
  }
  int comparevects(const vect2d& v) const {
    const double a = lengthsq();
    const double b = v.lengthsq();
    if (a > b) return 1;
    if (a < b) return -1;
    return 0;
  }
  int compare(const vect2d& v) const { return comparevects(v); }
  std::string ToString() const;  // "%#.17lg,%#.17lg"

  // --- arithmetic ---
  vect2d add(const vect2d& v) const { return {x + v.x, y + v.y}; }
  vect2d addx(const vect2d& v) const { return {x + v.x, y}; }
  vect2d addy(const vect2d& v) const { return {x, y + v.y}; }
  int applyadd(const vect2d& v) {
    x = x + v.x;
    y = y + v.y;
    return 0;
  }
  vect2d* applyaddx(const vect2d& v) {
    x = x + v.x;
    return nullptr;
  }
  vect2d* applyaddy(const vect2d& v) {
    y = y + v.y;
    return nullptr;
  }
  vect2d sub(const vect2d& v) const { return {x - v.x, y - v.y}; }
  int applysub(const vect2d& v) {
    x = x - v.x;
    y = y - v.y;
    return 0;
  }
  vect2d mult(const vect2d& v) const { return {x * v.x, y * v.y}; }
  vect2d* applymult(const vect2d& v) {
    x = x * v.x;
    y = y * v.y;
    return nullptr;
  }
  vect2d div(const vect2d& v) const { return {x / v.x, y / v.y}; }
  vect2d* applydiv(const vect2d& v) {
    x = x / v.x;
    y = y / v.y;
    return nullptr;
  }
  vect2d negate() const { return {-x, -y}; }
  int applynegate() {
    x = -x;
    y = -y;
    return 0;
  }
  vect2d negatex() const { return {-x, y}; }
  vect2d negatey() const { return {x, -y}; }
  int applynegatex() {
    x = -x;
    return 0;
  }
  int applynegatey() {
    y = -y;
    return 0;
  }
  vect2d scale(double s) const { return {x * s, y * s}; }
  int applyscale(double s) {
    x = x * s;
    y = y * s;
    return 0;
  }

  // --- products and lengths ---
  double dot(const vect2d& v) const { return x * v.x + y * v.y; }
  // The products of like components, not the usual 2-D cross product.
  double cross(const vect2d& v) const { return y * v.y - x * v.x; }
  double lengthsq() const { return x * x + y * y; }
  double length() const { return std::sqrt(x * x + y * y); }
  double distsq(const vect2d& v) const {
    const double dx = x - v.x;
    const double dy = y - v.y;
    return dx * dx + dy * dy;
  }
  double dist(const vect2d& v) const { return std::sqrt(distsq(v)); }

  // --- normalising: L is taken once, before either component changes ---
  vect2d normalize() const {
    const double l = length();
    return {x / l, y / l};
  }
  int applynormalize() {
    const double l = length();
    x = x / l;
    y = y / l;
    return 0;
  }
  vect2d normalizesafe() const {
    const double l = length();
    if (l < 0.0 || l > 0.0) return {x / l, y / l};
    return {};
  }
  int applynormalizesafe() {
    const double l = length();
    if (l < 0.0 || l > 0.0) {
      x = x / l;
      y = y / l;
    } else {
      setzero();
    }
    return 0;
  }

  // Both products are formed before they are added; x + (v.x - x) * t would
  // differ in the last bits.
  vect2d lerp(const vect2d& v, double t) const {
    const vect2d p = scale(1.0 - t);
    const vect2d q = v.scale(t);
    return p.add(q);
  }

  // --- length limit ---
  // Compares squares, so a NaN length or limit copies the vector unchanged
  // and the zero vector is never divided by its length.
  vect2d clamp(double len) const {
    if (!(lengthsq() > len * len)) return copy();
    return normalize().scale(len);
  }
  int applyclamp(double len) {
    if (lengthsq() > len * len) {
      applynormalize();
      applyscale(len);
    }
    return 0;
  }

  // --- perpendiculars, projection, rotation by a vector ---
  vect2d perp() const { return {-y, x}; }
  vect2d rperp() const { return {y, -x}; }
  vect2d project(const vect2d& v) const {
    const double r = dot(v) / v.lengthsq();
    return v.scale(r);
  }
  vect2d rotate(const vect2d& v) const { return {x * v.x - y * v.y, x * v.y + y * v.x}; }
  vect2d unrotate(const vect2d& v) const { return {x * v.x + y * v.y, y * v.x - x * v.y}; }

  // Moves toward v by at most |step|; the step is widened from single precision.
  vect2d lerpconst(const vect2d& v, float step) const {
    const vect2d d = v.sub(*this);
    const vect2d c = d.clamp(static_cast<double>(step));
    return add(c);
  }

  // --- angles, in degrees; 0 along +x, 90 along +y ---
  double angleto(const vect2d& v) const {
    return std::atan2(v.y - y, v.x - x) * degreesperradian;
  }
  static vect2d forangle(double a) {
    const double r = a * radiansperdegree;
    return {std::cos(r), std::sin(r)};
  }
  double toangle() const { return std::atan2(y, x) * degreesperradian; }
  double slope() const {
    if (x < 0.0 || x > 0.0) return y / x;
    return std::numeric_limits<double>::infinity();
  }

  // --- polar form: x is the length, y the angle in degrees ---
  vect2d recttopolar() const { return {length(), toangle()}; }
  vect2d polartorect() const {
    const double r = y * radiansperdegree;
    return {x * std::cos(r), x * std::sin(r)};
  }

  // --- turning about a point; the sense is opposite to forangle's ---
  vect2d pivotorigin(double a) const {
    const double r = a * radiansperdegree;
    const double c = std::cos(r);
    const double s = std::sin(r);
    return {x * c + y * s, -x * s + y * c};
  }
  vect2d* applypivotorigin(double a) {
    setto(pivotorigin(a));
    return nullptr;
  }
  vect2d pivot(const vect2d& p, double a) const { return sub(p).pivotorigin(a).add(p); }
  vect2d* applypivot(const vect2d& p, double a) {
    applysub(p);
    applypivotorigin(a);
    applyadd(p);
    return nullptr;
  }
};

// Where the line through p with direction (d.x, -d.y) meets y = c; none when
// the direction runs parallel to that line.
inline std::optional<vect2d> intersecthorizontal(const vect2d& p, const vect2d& d, double c) {
  if (!(d.y < 0.0 || d.y > 0.0)) return std::nullopt;
  return vect2d{p.x + (d.x / d.y) * (p.y - c), c};
}

// Where the line through p with direction (-d.x, d.y) meets x = c.
inline std::optional<vect2d> intersectvertical(const vect2d& p, const vect2d& d, double c) {
  if (!(d.x < 0.0 || d.x > 0.0)) return std::nullopt;
  return vect2d{c, p.y + (d.y / d.x) * (p.x - c)};
}

}  // namespace zembrola
