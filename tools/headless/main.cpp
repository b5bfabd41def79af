// zembrola-headless: runs the frames of the desktop program on an in-memory
// picture, driven by a scene and a pointer script instead of a window, and
// writes the final state exactly, for tests and for comparing builds.
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "app/frame.h"
#include "app/pacer.h"
#include "app/startup.h"
#include "platform/random.h"
#include "tools/headless/dump.h"
#include "tools/headless/failure.h"
#include "tools/headless/options.h"
#include "tools/headless/outputfile.h"
#include "tools/headless/png.h"
#include "tools/headless/scene.h"
#include "tools/headless/script.h"

namespace zembrola::headless {
namespace {

int run(const options& o) {
  // Every input is read and checked before anything is written.
  std::unique_ptr<world> w;
  if (o.scene) {
    w = readscene(*o.scene);
  } else {
    seededrandom random(o.seed);
    w = makeworld(random);
  }
  std::vector<pointersample> script;
  if (o.pointer) script = readscript(*o.pointer);

  outputfile dump(o.dump);
  std::optional<outputfile> png;
  if (o.png) png.emplace(o.png);
  auto loop = std::make_unique<loopstate>();
  auto counted = std::make_unique<densitymap>();
  auto picture = std::make_unique<canvas>();

  // Only the last frame's counts are dumped.
  const auto countsof = [&](std::int64_t frame, std::int64_t frames) {
    return frame + 1 == frames ? counted.get() : nullptr;
  };
  if (o.pointer) {
    const auto frames = static_cast<std::int64_t>(script.size());
    for (std::int64_t i = 0; i < frames; ++i) {
      runframe(*w, *loop, *picture, script[static_cast<std::size_t>(i)], countsof(i, frames));
    }
  } else {
    // Idle frames that take no time: the clock reads the due times, which
    // step by 16, 17 and 17 ms.
    std::uint32_t now = 0;
    pacer pace(now);
    for (std::int64_t i = 0; i < o.frames; ++i) {
      pointersample s;
      s.now = now;
      runframe(*w, *loop, *picture, s, countsof(i, o.frames));
      now += pace.nextsleep(now);
    }
  }

  writedump(dump.stream(), *w, loop->anchor, *counted);
  dump.finish();
  if (png) {
    std::string why;
    writepng(png->stream(), *picture, why);
    png->finish(why);
  }
  return 0;
}

}  // namespace
}  // namespace zembrola::headless

int main(int argc, char** argv) {
  using namespace zembrola::headless;
  try {
    const options o = parseoptions(argc, argv);
    if (o.help) {
      std::fputs(usage, stdout);
      return std::fflush(stdout) == 0 ? 0 : exitwritefailed;
    }
    return run(o);
  } catch (const failure& f) {
    std::fprintf(stderr, "zembrola-headless: %s\n", f.what());
    return f.status();
  } catch (const std::bad_alloc&) {
    std::fputs("zembrola-headless: out of memory\n", stderr);
    return exitbadinput;
  }
}
