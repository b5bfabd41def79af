// zembrola-headless: runs the frames of the desktop program on an in-memory
// picture, driven by a scene and a pointer script instead of a window, and
// writes the final state exactly, for tests and for comparing builds.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "app/frame.h"
#include "app/pacer.h"
#include "app/startup.h"
#include "platform/random.h"
#include "tools/headless/dump.h"
#include "tools/headless/failure.h"
#include "tools/headless/options.h"
#include "tools/headless/png.h"
#include "tools/headless/scene.h"
#include "tools/headless/script.h"

namespace zembrola::headless {
namespace {

[[noreturn]] void writefailed(const std::string& path, const std::string& why) {
  throw failure(exitwritefailed, path + ": cannot write: " + why);
}

// The output file stays open through the run, so that a path that cannot be
// written fails before the frames are spent, not after.
class dumpfile {
 public:
  explicit dumpfile(const std::optional<std::string>& path)
      : name_(path ? *path : "standard output") {
    if (!path) {
      file_ = stdout;
      return;
    }
    file_ = std::fopen(path->c_str(), "w");
    if (!file_) writefailed(name_, std::strerror(errno));
    owned_ = true;
  }
  ~dumpfile() {
    if (owned_ && file_) std::fclose(file_);
  }
  dumpfile(const dumpfile&) = delete;
  dumpfile& operator=(const dumpfile&) = delete;

  void write(const world& w, const vect2d& anchor, const densitymap& counted) {
    bool ok = writedump(file_, w, anchor, counted);
    ok = std::fflush(file_) == 0 && ok;
    int error = errno;
    if (owned_) {
      const bool closed = std::fclose(file_) == 0;
      if (ok && !closed) error = errno;
      ok = ok && closed;
      file_ = nullptr;
    }
    if (!ok) writefailed(name_, std::strerror(error ? error : EIO));
  }

 private:
  std::string name_;
  std::FILE* file_ = nullptr;
  bool owned_ = false;
};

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

  dumpfile dump(o.dump);
  auto loop = std::make_unique<frameloop>();
  auto counted = std::make_unique<densitymap>();
  auto picture = std::make_unique<canvas>();

  if (o.pointer) {
    for (const pointersample& s : script) runframe(*w, *loop, *picture, s, counted.get());
  } else {
    // Idle frames that take no time: the clock reads the due times, which
    // step by 16, 17 and 17 ms.
    std::uint32_t now = 0;
    pacer pace(now);
    for (std::int64_t i = 0; i < o.frames; ++i) {
      pointersample s;
      s.now = now;
      runframe(*w, *loop, *picture, s, counted.get());
      now += pace.wait(now);
    }
  }

  dump.write(*w, loop->anchor, *counted);
  if (o.png) {
    std::string why;
    if (!writepng(*o.png, *picture, why)) writefailed(*o.png, why);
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
