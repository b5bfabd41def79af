// The driver's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zembrola::headless {

struct options {
  bool help = false;
  std::optional<std::string> scene;    // without it: the start-up scene from `seed`
  std::uint32_t seed = 1;
  std::optional<std::string> pointer;  // without it: `frames` idle frames
  std::int64_t frames = 600;
  std::optional<std::string> dump;     // without it: standard output
  std::optional<std::string> png;
  int lanes = 8;  // the widest lanes the particle update may use
};

extern const char* const usage;

// Throws a bad-input failure on an unknown option, a missing or bad value, or
// options that exclude each other. A repeated option keeps its last value.
options parseoptions(int argc, const char* const* argv);

}  // namespace zembrola::headless
