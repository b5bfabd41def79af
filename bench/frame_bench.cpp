// The cost of one frame for the 8000-particle start-up scene, in the settled
// pool and while the left button pulls, with the heap allocations per frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "app/frame.h"
#include "app/startup.h"
#include "input/pointerforces.h"
#include "platform/random.h"
#include "render/draw.h"
#include "sim/update.h"

std::uint64_t heapallocations();  // allocations.cpp

namespace {

using namespace zembrola;

constexpr std::uint32_t seed = 1;
constexpr int settleframes = 600;
// The pointer in the middle of the settled pool, which lies along the floor.
constexpr std::int32_t poolx = 256;
constexpr std::int32_t pooly = 496;
// How long one held drag lasts before it starts over from the press.
constexpr int heldframes = 120;

struct state {
  world w;
  loopstate loop;
  std::uint32_t now = 0;
};

// The simulation phases of a frame: pointer, forces, particle update, and
// the reset of the counts that the density pass would do while drawing.
void simframe(state& s, const pointersample& sample) {
  updatepointer(s.loop.pointer, sample);
  applypointerforces(s.w, s.loop.anchor, s.loop.pointer);
  updatebodies(s.w, s.loop.densitygrid);
  s.loop.densitygrid.counts.fill(0);
}

pointersample at(state& s, std::int32_t x, std::int32_t y, std::int32_t left) {
  pointersample p;
  p.now = s.now;
  s.now += 17;
  p.x = x;
  p.y = y;
  p.button1 = left;
  return p;
}

// Made once: 600 idle frames from the start-up scene.
const state& settled() {
  static const std::unique_ptr<state> pool = [] {
    auto s = std::make_unique<state>();
    seededrandom random(seed);
    s->w = std::move(*makeworld(random));
    for (int i = 0; i < settleframes; ++i) simframe(*s, at(*s, 0, 0, 0));
    return s;
  }();
  return *pool;
}

void report(benchmark::State& st, std::size_t particles, std::uint64_t allocations) {
  const auto frames = static_cast<double>(st.iterations());
  st.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  if (particles == 0) return;
  st.SetItemsProcessed(st.iterations() * static_cast<std::int64_t>(particles));
  st.counters["particle_update"] =
      benchmark::Counter(frames * static_cast<double>(particles),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Idle frames on the settled pool: it stays settled, so re-running frames on
// the same world measures the same state every time.
void BM_settledframe(benchmark::State& st) {
  auto s = std::make_unique<state>(settled());
  const std::uint64_t before = heapallocations();
  for (auto _ : st) {
    simframe(*s, at(*s, 0, 0, 0));
    benchmark::ClobberMemory();
  }
  report(st, s->w.bodies.size(), heapallocations() - before);
}
BENCHMARK(BM_settledframe)->Unit(benchmark::kMicrosecond);

// The left button pressed in the middle of the pool and held still. Holding
// it for ever would end in one tight ball, so each drag lasts `heldframes`
// frames and then starts over from the state right after the press; the
// restore is not timed.
void BM_heldframe(benchmark::State& st) {
  auto s = std::make_unique<state>(settled());
  simframe(*s, at(*s, poolx, pooly, 1));  // the press frame
  const auto pressed = std::make_unique<state>(*s);
  int held = 0;
  const std::uint64_t before = heapallocations();
  for (auto _ : st) {
    if (held == heldframes) {
      st.PauseTiming();
      *s = *pressed;
      held = 0;
      st.ResumeTiming();
    }
    simframe(*s, at(*s, poolx, pooly, 1));
    ++held;
    benchmark::ClobberMemory();
  }
  report(st, s->w.bodies.size(), heapallocations() - before);
}
BENCHMARK(BM_heldframe)->Unit(benchmark::kMicrosecond);

// The drawing phases alone, on the counts of a settled frame: the overlay,
// the density map and the marker. Each frame starts from a copy of the
// counts, since drawing clears them.
void BM_drawframe(benchmark::State& st) {
  auto s = std::make_unique<state>(settled());
  updatepointer(s->loop.pointer, at(*s, 0, 0, 0));
  applypointerforces(s->w, s->loop.anchor, s->loop.pointer);
  updatebodies(s->w, s->loop.densitygrid);
  const auto counts = std::make_unique<densitymap>(s->loop.densitygrid);
  auto picture = std::make_unique<canvas>();
  const std::uint64_t before = heapallocations();
  for (auto _ : st) {
    s->loop.densitygrid = *counts;
    drawoverlay(*picture);
    drawdensity(*picture, s->loop.densitygrid);
    drawmarker(*picture, s->loop.pointer, s->w.pullstrength);
    benchmark::ClobberMemory();
  }
  report(st, 0, heapallocations() - before);  // no particle is touched
}
BENCHMARK(BM_drawframe)->Unit(benchmark::kMicrosecond);

// The whole frame as the desktop program runs it, drawing included (but not
// showing it), on the settled pool.
void BM_runframe(benchmark::State& st) {
  auto s = std::make_unique<state>(settled());
  auto picture = std::make_unique<canvas>();
  const std::uint64_t before = heapallocations();
  for (auto _ : st) {
    runframe(s->w, s->loop, *picture, at(*s, 0, 0, 0));
    benchmark::ClobberMemory();
  }
  report(st, s->w.bodies.size(), heapallocations() - before);
}
BENCHMARK(BM_runframe)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
