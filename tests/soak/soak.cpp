// zembrola-soak: runs the 8000-particle start-up world through many frames
// of seeded random pointer input, exactly as the headless driver runs a
// pointer script, and stops at the first frame that leaves a particle or the
// anchor NaN or infinite. After `checkpoint` frames, and after the last, it
// prints a hash of the whole state (every particle, the anchor, the pull
// strength and the picture), which must be the same from every build.
//
//   zembrola-soak [--seed N] [--frames N] [--checkpoint N]
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/frame.h"
#include "app/startup.h"
#include "math/bits.h"
#include "platform/random.h"
#include "tools/headless/lines.h"
#include "tools/pointergen/randompointer.h"

namespace {

using namespace zembrola;

bool finite(const vect2d& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// FNV-1a over the exact bits.
struct statehash {
  std::uint64_t h = 0xcbf29ce484222325u;
  void add(std::uint8_t byte) { h = (h ^ byte) * 0x100000001b3u; }
  void add(double v) {
    const auto bits = bitsof(v);
    for (int i = 0; i < 64; i += 8) add(static_cast<std::uint8_t>(bits >> i));
  }
};

std::uint64_t hashof(const world& w, const loopstate& loop, const canvas& picture) {
  statehash s;
  s.add(loop.anchor.x);
  s.add(loop.anchor.y);
  s.add(static_cast<double>(w.pullstrength));
  for (const body& b : w.bodies) {
    s.add(b.pos.x);
    s.add(b.pos.y);
    s.add(b.vel.x);
    s.add(b.vel.y);
  }
  // Red, green, blue and the opaque 255 of every pixel, in that order.
  const std::uint32_t* px = picture.pixels();
  for (std::size_t i = 0, n = std::size_t{canvas::width} * canvas::height; i < n; ++i) {
    for (const int shift : {16, 8, 0, 24}) s.add(static_cast<std::uint8_t>(px[i] >> shift));
  }
  return s.h;
}

}  // namespace

int main(int argc, char** argv) {
  struct option {
    const char* name;
    std::int64_t value;
  } options[] = {{"--seed", 1}, {"--frames", 50000}, {"--checkpoint", 5000}, {"--lanes", 8}};
  for (int i = 1; i < argc; i += 2) {
    option* o = nullptr;
    for (option& c : options) o = std::strcmp(argv[i], c.name) == 0 ? &c : o;
    if (!o || i + 1 >= argc || !headless::parseinteger(argv[i + 1], 0, INT64_C(1) << 40, o->value)) {
      std::fputs("usage: zembrola-soak [--seed N] [--frames N] [--checkpoint N] [--lanes 0|4|8]\n", stderr);
      return 2;
    }
  }
  const std::int64_t seed = options[0].value, frames = options[1].value, checkpoint = options[2].value;

  seededrandom random(1);  // the headless driver's default start-up scene
  const std::unique_ptr<world> w = makeworld(random);
  w->lanecap = static_cast<int>(options[3].value);  // the widest lanes the update may take
  auto loop = std::make_unique<loopstate>();
  auto picture = std::make_unique<canvas>();
  randompointer pointer(static_cast<std::uint64_t>(seed));
  for (std::int64_t frame = 1; frame <= frames; ++frame) {
    simulateframe(*w, *loop, pointer.next());
    drawframe(*picture, *loop, w->pullstrength);
    const auto bad = [&](const char* what, std::size_t which, const vect2d& a, const vect2d& b) {
      std::printf("frame %" PRId64 ": %s %zu is not finite: (%a, %a) (%a, %a)\n"
                  "replay: zembrola-pointergen --seed %" PRId64 " --frames %" PRId64
                  " > soak.pointer && zembrola-headless --pointer soak.pointer\n",
                  frame, what, which, a.x, a.y, b.x, b.y, seed, frame);
      return 1;
    };
    if (!finite(loop->anchor)) return bad("anchor", 0, loop->anchor, loop->anchor);
    for (bodyid i = 0; i < w->bodies.size(); ++i) {
      const body& b = w->bodies[i];
      if (!finite(b.pos) || !finite(b.vel)) return bad("particle", i, b.pos, b.vel);
    }
    if (frame == checkpoint || frame == frames) {
      std::printf("after %" PRId64 " frames: state %016" PRIx64 "\n", frame, hashof(*w, *loop, *picture));
      std::fflush(stdout);
    }
  }
  std::printf("%" PRId64 " frames of pointer seed %" PRId64 ", every particle and the anchor finite\n", frames, seed);
  return 0;
}
