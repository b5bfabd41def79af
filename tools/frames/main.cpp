// zembrola-frames: the start-up scene (seed 1) driven by a pointer script,
// as the headless driver runs it, writing the picture after every Nth frame,
// for making an animation of the program's own drawing.
//
//   zembrola-frames SCRIPT EVERY FIRST PREFIX
//
// Writes PREFIX00000.png, PREFIX00001.png, ... after frames FIRST + EVERY,
// FIRST + 2 EVERY, ... (counted from 1) up to the script's last frame.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/startup.h"
#include "platform/canvas.h"
#include "platform/random.h"
#include "tools/headless/failure.h"
#include "tools/headless/lines.h"
#include "tools/headless/png.h"
#include "tools/headless/script.h"

namespace {

using namespace zembrola;

long readcount(const char* text, long least, const char* what) {
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0 || n < least) {
    throw headless::failure(headless::exitbadinput,
                            std::string(what) + " must be a whole number from " + std::to_string(least));
  }
  return n;
}

int run(const char* scriptpath, long every, long first, const std::string& prefix) {
  headless::linereader in(scriptpath);
  const std::vector<pointersample> script = headless::readscript(in);

  seededrandom random(1);
  const std::unique_ptr<world> w = makeworld(random);
  auto loop = std::make_unique<loopstate>();
  auto picture = std::make_unique<canvas>();
  long written = 0;
  for (std::size_t i = 0; i < script.size(); ++i) {
    simulateframe(*w, *loop, script[i]);
    drawframe(*picture, *loop, w->pullstrength);
    const long frame = static_cast<long>(i) + 1;
    if (frame <= first || (frame - first) % every != 0) continue;

    char number[24];
    std::snprintf(number, sizeof number, "%05ld", written++);
    const std::string path = prefix + number + ".png";
    const auto cannotwrite = [&path](const std::string& why) {
      return headless::failure(headless::exitwritefailed, "'" + path + "': cannot write: " + why);
    };
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) throw cannotwrite(std::strerror(errno));
    std::string why;
    const bool ok = headless::writepng(out, *picture, why);
    const bool closed = std::fclose(out) == 0;
    if (!ok) throw cannotwrite(why);
    if (!closed) throw cannotwrite(std::strerror(errno));
  }
  std::printf("%ld pictures\n", written);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zembrola::headless;
  try {
    if (argc != 5) throw failure(exitbadinput, "usage: zembrola-frames SCRIPT EVERY FIRST PREFIX");
    return run(argv[1], readcount(argv[2], 1, "EVERY"), readcount(argv[3], 0, "FIRST"), argv[4]);
  } catch (const failure& f) {
    std::fprintf(stderr, "zembrola-frames: %s\n", f.what());
    return f.status();
  } catch (const std::bad_alloc&) {
    std::fputs("zembrola-frames: out of memory\n", stderr);
    return exitbadinput;
  }
}
