#include "tools/headless/scene.h"

#include <vector>

#include "tools/headless/lines.h"

namespace zembrola::headless {

std::unique_ptr<world> readscene(const std::string& path) {
  static constexpr const char* fields[] = {"mass", "radius", "x", "y"};
  linereader in(path);
  auto w = std::make_unique<world>();
  std::vector<std::string> tokens;
  while (in.next(tokens)) {
    if (tokens.size() != 4) in.fail("expected 4 numbers: mass radius x y");
    double v[4];
    for (std::size_t i = 0; i < 4; ++i) {
      if (!parsedouble(tokens[i], v[i])) {
        in.fail(std::string("bad number ") + quoted(tokens[i]) + " for " + fields[i]);
      }
    }
    body::Create(w->bodies, v[0], v[1], v[2], v[3]);
  }
  return w;
}

}  // namespace zembrola::headless
