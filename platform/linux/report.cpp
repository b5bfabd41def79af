#include "platform/report.h"

#include <cstdio>

namespace zembrola {

void reportfailure(const char* message) { std::fprintf(stderr, "%s\n", message); }

bool printanswer(const char* words, bool refusal) {
  std::FILE* out = refusal ? stderr : stdout;
  // A full disk or a closed pipe must not pass for an answer given.
  return std::fputs(words, out) >= 0 && std::fflush(out) == 0;
}

}  // namespace zembrola
