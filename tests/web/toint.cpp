// Under node: the WebAssembly build's double-to-integer conversion, which
// the cell index runs four times a particle update, on the table of cases
// the native trees' toint_test runs. Exits 1 on any difference.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/tointcases.h"

int main() {
  using namespace zembrola;
  const std::vector<std::string> wrong = testsupport::tointmismatches();
  std::printf("toint: %zu of %zu cases differ\n", wrong.size(), testsupport::tointtable().size());
  for (const std::string& w : wrong) std::printf("  %s\n", w.c_str());
  return wrong.empty() ? 0 : 1;
}
