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
#include "sim/update.h"
#include "tools/headless/dump.h"
#include "tools/headless/failure.h"
#include "tools/headless/lines.h"
#include "tools/headless/options.h"
#include "tools/headless/outputfile.h"
#include "tools/headless/png.h"
#include "tools/headless/scene.h"
#include "tools/headless/script.h"

namespace zembrola::headless {
namespace {

const char* lanesname(int width) {
  switch (width) {
    case 8:
      return "8 lanes (AVX-512)";
    case 4:
      return "4 lanes (AVX2)";
    default:
      return "pairs (no wide lanes in this build or processor)";
  }
}

int run(const options& o) {
  // Every input is read and checked before anything is written.
  std::unique_ptr<world> w;
  if (o.scene) {
    linereader in(*o.scene);
    w = std::make_unique<world>();
    w->bodies = readscene(in);
  } else {
    seededrandom random(o.seed);
    w = makeworld(random);
  }
  w->lanecap = o.lanes;
  std::vector<pointersample> script;
  if (o.pointer) {
    linereader in(*o.pointer);
    script = readscript(in);
  }

  outputfile dump(o.dump);
  std::optional<outputfile> png;
  if (o.png) png.emplace(o.png);
  if (png && png->sameas(dump)) {
    throw failure(exitbadinput, "--dump and --png name the same file (see --help)");
  }
  auto loop = std::make_unique<loopstate>();
  auto picture = std::make_unique<canvas>();

  // Idle frames take no time: the clock reads the due times, which step by
  // 16, 17 and 17 ms.
  const std::int64_t frames = o.pointer ? static_cast<std::int64_t>(script.size()) : o.frames;
  std::uint32_t now = 0;
  pacer pace(now);
  for (std::int64_t i = 0; i < frames; ++i) {
    pointersample idle;
    idle.now = now;
    simulateframe(*w, *loop, o.pointer ? script[static_cast<std::size_t>(i)] : idle);
    if (i + 1 < frames) drawframe(*picture, *loop, w->pullstrength);
    now += pace.nextsleep(now);
  }

  // The last frame's counts are dumped before its drawing half consumes them.
  writedump(dump.stream(), *w, loop->anchor, loop->densitygrid);
  dump.finish();
  if (frames > 0) drawframe(*picture, *loop, w->pullstrength);
  if (png) {
    std::string why;
    writepng(png->stream(), *picture, why);
    png->finish(why);
  }
  // Only now that both are complete do they replace what was there.
  dump.commit();
  if (png) png->commit();
  return 0;
}

}  // namespace
}  // namespace zembrola::headless

int main(int argc, char** argv) {
  using namespace zembrola::headless;
  try {
    const options o = parseoptions(argc, argv);
    if (o.help) {
      outputfile out(std::nullopt);
      std::fputs(usage, out.stream());
      std::fprintf(out.stream(), "\nHere the particle update steps its walks in %s.\n", lanesname(zembrola::widestlanes()));
      out.finish();
      return 0;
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
