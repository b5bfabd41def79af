#include "platform/report.h"

#include <cstdio>

namespace zembrola {

void reportfailure(const char* message) { std::fprintf(stderr, "%s\n", message); }

}  // namespace zembrola
