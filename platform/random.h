// Uniform random numbers from a 32-bit seed.
#pragma once

#include <cstdint>
#include <random>

namespace zembrola {

class randomsource {
 public:
  virtual ~randomsource() = default;
  // Uniform between the smaller and the larger of a and b, the smaller
  // included and the larger excluded; the order of a and b does not matter.
  virtual double uniform(double a, double b) = 0;
};

// The standard 64-bit Mersenne Twister: its sequence is fixed by the C++
// standard, so a seed gives the same numbers with every compiler.
class seededrandom final : public randomsource {
 public:
  explicit seededrandom(std::uint32_t seed) : engine_(seed) {}
  double uniform(double a, double b) override;

 private:
  std::mt19937_64 engine_;
};

}  // namespace zembrola
