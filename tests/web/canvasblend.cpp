// Under node: the WebAssembly build's versions of the canvas's translucent
// blend on the table of cases, the plain one against the rounding rule and
// the SIMD one against the plain one. Exits 1 on any difference.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/blendversions.h"
#include "tests/support/blendcases.h"

int main() {
  using namespace zembrola;
  const std::vector<blendversion> versions = blendversions();
  int failed = 0;
  for (std::size_t i = 0; i < versions.size(); ++i) {
    const blendversion& v = versions[i];
    if (!v.runs) {
      std::printf("%s: not run by this engine, skipped\n", v.name);
      continue;
    }
    const std::vector<std::string> wrong = testsupport::blendmismatches(v, i == 0 ? nullptr : &versions[0]);
    std::printf("%s against %s: %zu of %zu cases differ\n", v.name, i == 0 ? "the rule" : versions[0].name,
                wrong.size(), testsupport::blendtable().size());
    for (std::size_t k = 0; k < wrong.size() && k < 10; ++k) std::printf("  %s\n", wrong[k].c_str());
    failed += wrong.empty() ? 0 : 1;
  }
  if (versions.size() < 2) {
    std::puts("no SIMD version in this build");
    return 1;
  }
  return failed == 0 ? 0 : 1;
}
