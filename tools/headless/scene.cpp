/*
 * Reads a scene file line by line, requires each line to be exactly four numbers, and adds one
 * body per line to the store in file order.
 */
#include "tools/headless/scene.h"

#include <new>
#include <string>

namespace zembrola::headless {

bodystore readscene(linereader& in) {
  static constexpr const char* fields[] = {"mass", "radius", "x", "y"};
  constexpr std::size_t count = std::size(fields);
  try {
    bodystore bodies;
    std::vector<std::string_view> tokens;
    while (in.next(tokens, count + 1)) {
      if (tokens.size() != count) {
        in.fail("expected 4 numbers: mass radius x y; " + foundfields(tokens.size(), count));
      }
      double v[count];
      for (std::size_t i = 0; i < count; ++i) {
        if (!parsedouble(tokens[i], v[i])) {
          in.fail(std::string("bad number ") + quoted(tokens[i]) + " for " + fields[i]);
        }
      }
      body::Create(bodies, v[0], v[1], v[2], v[3]);
    }
    return bodies;
  } catch (const std::bad_alloc&) {
    in.fail("out of memory");
  }
}

}  // namespace zembrola::headless
