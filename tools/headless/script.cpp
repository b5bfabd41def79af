#include "tools/headless/script.h"

#include <cstdint>

#include "tools/headless/lines.h"

namespace zembrola::headless {

namespace {
struct field {
  const char* name;
  std::int64_t lo;
  std::int64_t hi;
};
constexpr std::int64_t int32lo = INT32_MIN;
constexpr std::int64_t int32hi = INT32_MAX;
constexpr field fields[] = {
    {"x", int32lo, int32hi},    {"y", int32lo, int32hi},    {"left", 0, 1}, {"right", 0, 1},
    {"middle", 0, 1},           {"wheel", int32lo, int32hi}, {"ms", 0, UINT32_MAX},
};
}  // namespace

std::vector<pointersample> readscript(const std::string& path) {
  linereader in(path);
  std::vector<pointersample> samples;
  std::vector<std::string> tokens;
  while (in.next(tokens)) {
    if (tokens.size() != 7) in.fail("expected 7 integers: x y left right middle wheel ms");
    std::int64_t v[7];
    for (std::size_t i = 0; i < 7; ++i) {
      if (!parseinteger(tokens[i], fields[i].lo, fields[i].hi, v[i])) {
        in.fail(std::string("bad value ") + quoted(tokens[i]) + " for " + fields[i].name +
                ": expected a whole number in " + std::to_string(fields[i].lo) + ".." +
                std::to_string(fields[i].hi));
      }
    }
    pointersample s;
    s.x = static_cast<std::int32_t>(v[0]);
    s.y = static_cast<std::int32_t>(v[1]);
    s.button1 = static_cast<std::int32_t>(v[2]);
    s.button2 = static_cast<std::int32_t>(v[3]);
    s.button3 = static_cast<std::int32_t>(v[4]);
    s.wheel = static_cast<std::int32_t>(v[5]);
    s.now = static_cast<std::uint32_t>(v[6]);
    samples.push_back(s);
  }
  return samples;
}

}  // namespace zembrola::headless
