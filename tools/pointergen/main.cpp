// zembrola-pointergen: writes a pointer script of random input for the
// headless driver, the same the soak test runs, so that a soak failure can
// be replayed and inspected frame by frame:
//
//   zembrola-pointergen --seed 1 --frames 5000 > soak.pointer
//   zembrola-headless --pointer soak.pointer --dump soak.dump
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/headless/lines.h"
#include "tools/pointergen/randompointer.h"

int main(int argc, char** argv) {
  std::int64_t seed = 1;
  std::int64_t frames = 5000;
  // Each option takes the argument after it: two at a time.
  for (int i = 1; i < argc; i += 2) {
    const bool isseed = std::strcmp(argv[i], "--seed") == 0;
    const bool isframes = std::strcmp(argv[i], "--frames") == 0;
    std::int64_t& value = isseed ? seed : frames;
    if ((!isseed && !isframes) || i + 1 >= argc ||
        !zembrola::headless::parseinteger(argv[i + 1], 0, INT64_C(1) << 40, value)) {
      std::fputs("usage: zembrola-pointergen [--seed N] [--frames N]\n", stderr);
      return 2;
    }
  }
  zembrola::randompointer pointer(static_cast<std::uint64_t>(seed));
  for (std::int64_t f = 0; f < frames; ++f) {
    const zembrola::pointersample s = pointer.next();
    std::printf("%" PRId32 " %" PRId32 " %" PRId32 " %" PRId32 " %" PRId32 " %" PRId32 " %" PRIu32 "\n", s.x,
                s.y, s.button1, s.button2, s.button3, s.wheel, s.now);
  }
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
