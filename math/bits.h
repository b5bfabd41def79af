// The bits of a double and back, unchanged. std::bit_cast does this, but not
// every standard library the program is built with has it yet (libc++ 13,
// emscripten's); the compiler built-in behind it is in GCC, Clang and MSVC.
#pragma once

#include <cstdint>

namespace zembrola {

constexpr std::uint64_t bitsof(double v) { return __builtin_bit_cast(std::uint64_t, v); }
constexpr double doubleofbits(std::uint64_t bits) { return __builtin_bit_cast(double, bits); }

}  // namespace zembrola
