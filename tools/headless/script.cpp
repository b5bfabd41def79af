/*
 * Reads a pointer script into one pointersample per line, in file order. A table gives each of the
 * seven fields its name and allowed range, so the checks and the messages come from one place;
 * each token must be a whole decimal integer within its range before it is narrowed into the
 * sample.
 */
#include "tools/headless/script.h"

#include <cstdint>
#include <new>
#include <string>

namespace zembrola::headless {

namespace {
struct field {
  const char* name;
  std::int64_t lo;
  std::int64_t hi;
};
constexpr std::int64_t int32lo = INT32_MIN;
constexpr std::int64_t int32hi = INT32_MAX;
// Each range fits the field it fills, so the casts below keep every value exactly; the ms range
// covers the whole unsigned 32-bit clock.
constexpr field fields[] = {
    {"x", int32lo, int32hi},    {"y", int32lo, int32hi},    {"left", 0, 1}, {"right", 0, 1},
    {"middle", 0, 1},           {"wheel", int32lo, int32hi}, {"ms", 0, UINT32_MAX},
};
constexpr std::size_t count = std::size(fields);
}  // namespace

std::vector<pointersample> readscript(linereader& in) {
  try {
    std::vector<pointersample> samples;
    std::vector<std::string_view> tokens;
    while (in.next(tokens, count + 1)) {
      if (tokens.size() != count) {
        in.fail("expected 7 integers: x y left right middle wheel ms; " + foundfields(tokens.size(), count));
      }
      std::int64_t v[count];
      for (std::size_t i = 0; i < count; ++i) {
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
  } catch (const std::bad_alloc&) {
    in.fail("out of memory");
  }
}

}  // namespace zembrola::headless
