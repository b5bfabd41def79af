#include "tools/pointergen/randompointer.h"

#include <limits>

namespace zembrola {

namespace {
constexpr std::int32_t int32min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int32max = std::numeric_limits<std::int32_t>::max();
}  // namespace

randompointer::randompointer(std::uint64_t seed) : state_(seed) {
  // Start 40 s before the clock wraps, so that every run of more than about
  // 2400 frames crosses it at least once.
  s_.now = 0xFFFFFFFFu - 40000u;
  s_.x = 256;
  s_.y = 256;
}

std::uint64_t randompointer::draw() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

std::uint32_t randompointer::below(std::uint32_t n) {
  return static_cast<std::uint32_t>((draw() >> 32) * n >> 32);
}

bool randompointer::chance(std::uint32_t perthousand) { return below(1000) < perthousand; }

std::int32_t randompointer::anyint32() {
  switch (below(4)) {
    case 0: return int32min;
    case 1: return int32max;
    default: return static_cast<std::int32_t>(static_cast<std::uint32_t>(draw()));
  }
}

// Mostly a walk inside the window; now and then just outside it, far away,
// or at the ends of the 32-bit range.
std::int32_t randompointer::position() {
  if (chance(20)) return anyint32();
  if (chance(60)) return static_cast<std::int32_t>(below(6000)) - 3000;
  return static_cast<std::int32_t>(below(512));
}

pointersample randompointer::next() {
  // The clock: a frame of 16 or 17 ms, sometimes none or a late one, rarely
  // a jump anywhere in its range.
  if (chance(10)) {
    s_.now += static_cast<std::uint32_t>(draw());
  } else if (chance(40)) {
    s_.now += below(1000);
  } else {
    s_.now += 16 + below(2);
  }

  // Buttons change now and then, so that presses, holds, releases and
  // double clicks all come about.
  if (chance(40)) s_.button1 ^= 1;
  if (chance(25)) s_.button2 ^= 1;
  if (chance(20)) s_.button3 ^= 1;

  if (chance(30)) {
    s_.x = position();
    s_.y = position();
  } else {
    // A small step: wrapped in 32 bits, like the tracker's own arithmetic.
    const auto step = [this](std::int32_t v) {
      const std::int32_t d = static_cast<std::int32_t>(below(41)) - 20;
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) + static_cast<std::uint32_t>(d));
    };
    s_.x = step(s_.x);
    s_.y = step(s_.y);
  }

  if (chance(5)) {
    s_.wheel = anyint32();
  } else if (chance(50)) {
    s_.wheel = static_cast<std::int32_t>(static_cast<std::uint32_t>(s_.wheel) + below(7) - 3);
  }
  return s_;
}

}  // namespace zembrola
