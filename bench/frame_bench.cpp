// The cost of one frame for the 8000-particle start-up scene, in the settled
// pool and while the left button pulls, with the heap allocations per frame,
// and how the settled frame grows with the number of particles.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>

#include "app/frame.h"
#include "app/startup.h"
#include "platform/random.h"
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

pointersample at(state& s, std::int32_t x, std::int32_t y, std::int32_t left) {
  pointersample p;
  p.now = s.now;
  s.now += 17;
  p.x = x;
  p.y = y;
  p.button1 = left;
  return p;
}

// The simulation half of a frame; the counts it leaves are dropped, as the
// drawing half would after drawing them.
void simulate(state& s, const pointersample& sample) {
  simulateframe(s.w, s.loop, sample);
  s.loop.densitygrid = densitymap{};
}

// Made once per particle count: the start-up scene of that many particles
// after 600 idle frames.
const state& settled(int particles) {
  static std::map<int, std::unique_ptr<state>> pools;
  std::unique_ptr<state>& pool = pools[particles];
  if (!pool) {
    pool = std::make_unique<state>();
    seededrandom random(seed);
    pool->w = std::move(*makeworld(random, particles));
    for (int i = 0; i < settleframes; ++i) simulate(*pool, at(*pool, 0, 0, 0));
  }
  return *pool;
}

void report(benchmark::State& st, bodyid particles, std::uint64_t allocations) {
  const auto frames = static_cast<double>(st.iterations());
  st.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  if (particles == 0) return;
  st.SetItemsProcessed(st.iterations() * static_cast<std::int64_t>(particles));
  st.counters["particle_update"] =
      benchmark::Counter(frames * static_cast<double>(particles),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Idle frames on the settled pool: it stays settled, so re-running frames on
// the same world measures the same state every time. The update's walks go
// in lanes of the widest width up to `lanecap` that the processor runs.
void settledsimulation(benchmark::State& st, int particles, int lanecap = 8) {
  auto s = std::make_unique<state>(settled(particles));
  s->w.lanecap = lanecap;
  const std::uint64_t before = heapallocations();
  for (auto _ : st) {
    simulate(*s, at(*s, 0, 0, 0));
    benchmark::ClobberMemory();
  }
  report(st, s->w.bodies.size(), heapallocations() - before);
}

void BM_settledframe(benchmark::State& st) { settledsimulation(st, particlecount); }
BENCHMARK(BM_settledframe)->Unit(benchmark::kMicrosecond);

// The same at each width of the lanes (0 is the pairs alone), side by
// side, for 2,000, 8,000 and 32,000 particles.
void BM_settledlanes(benchmark::State& st) {
  const int width = static_cast<int>(st.range(0));
  if (lanesfor(width) != width) {
    st.SkipWithError("this processor has no lanes of this width");
    return;
  }
  settledsimulation(st, static_cast<int>(st.range(1)), width);
}
BENCHMARK(BM_settledlanes)
    ->ArgsProduct({{0, 4, 8}, {2000, particlecount, 32000}})
    ->ArgNames({"lanes", "particles"})
    ->Unit(benchmark::kMicrosecond);

// The same for start-up scenes of other sizes in the same world: more
// particles make denser cells and a larger working set. particle_update is
// the time per particle.
void BM_settledscale(benchmark::State& st) { settledsimulation(st, static_cast<int>(st.range(0))); }
BENCHMARK(BM_settledscale)->Arg(2000)->Arg(8000)->Arg(32000)->Arg(128000)->Unit(benchmark::kMicrosecond);

// The left button pressed in the middle of the pool and held still. Holding
// it for ever would end in one tight ball, so each drag lasts `heldframes`
// frames and then starts over from the state right after the press; the
// restore is not timed.
void BM_heldframe(benchmark::State& st) {
  auto s = std::make_unique<state>(settled(particlecount));
  simulate(*s, at(*s, poolx, pooly, 1));  // the press frame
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
    simulate(*s, at(*s, poolx, pooly, 1));
    ++held;
    benchmark::ClobberMemory();
  }
  report(st, s->w.bodies.size(), heapallocations() - before);
}
BENCHMARK(BM_heldframe)->Unit(benchmark::kMicrosecond);

// The drawing half alone, on the counts of a settled frame. Each frame
// starts from a copy of the counts, since drawing consumes them.
void BM_drawframe(benchmark::State& st) {
  auto s = std::make_unique<state>(settled(particlecount));
  simulateframe(s->w, s->loop, at(*s, 0, 0, 0));
  const auto counts = std::make_unique<densitymap>(s->loop.densitygrid);
  auto picture = std::make_unique<canvas>();
  const std::uint64_t before = heapallocations();
  for (auto _ : st) {
    s->loop.densitygrid = *counts;
    drawframe(*picture, s->loop, s->w.pullstrength);
    benchmark::ClobberMemory();
  }
  report(st, 0, heapallocations() - before);  // no particle is touched
}
BENCHMARK(BM_drawframe)->Unit(benchmark::kMicrosecond);

// The whole frame as the desktop program runs it, drawing included (but not
// showing it), on the settled pool.
void BM_runframe(benchmark::State& st) {
  auto s = std::make_unique<state>(settled(particlecount));
  auto picture = std::make_unique<canvas>();
  const std::uint64_t before = heapallocations();
  for (auto _ : st) {
    simulateframe(s->w, s->loop, at(*s, 0, 0, 0));
    drawframe(*picture, s->loop, s->w.pullstrength);
    benchmark::ClobberMemory();
  }
  report(st, s->w.bodies.size(), heapallocations() - before);
}
BENCHMARK(BM_runframe)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
