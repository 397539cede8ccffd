// Settles of large generated circuits on the shown circuit, the way the window runs them: a
// host whose clock is real time, so the "let pending events run" throttle behaves as it does in
// the program (the clock is read every 64th call, the host is asked at most every 15 ms).
//
// Every benchmark builds its circuit once, settles it, and then times single settles; the
// argument `engine` picks the incremental engine the program runs (0) or the pass-by-pass
// reference engine (1). Counters:
//   passes_per_settle          what Recalculate returned, averaged
//   visits_per_pass            elements + clamps (3 per gate + the external clamps): what one
//                              pass of the engine walks
//   clamp_visits_per_s         passes x visits_per_pass over the measured time
//   process_events_per_settle  how often the host's ProcessEvents ran per settle
#include "core/engine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "benchhost.h"
#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clampvalue.h"
#include "core/devicelst.h"
#include "core/nor.h"
#include "core/windowhooks.h"
#include "editor/guidevicelst.h"
#include "platform/control.h"
#include "platform/scriptedhost.h"

namespace {

using namespace qel;

// A window-less program: host, context, window hooks and the shown circuit.
class TBenchWorld {
 public:
  explicit TBenchWorld(bool reference, int eventIntervalMs = 15, bool wallClock = true)
      : Host(wallClock), Ctx(Host), Root(nullptr, TControlKind::Panel) {
    Root.Visible = true;
    Ctx.EventIntervalMs = eventIntervalMs;
    Ctx.UseReferenceEngine = reference;
    Circuit = std::make_unique<TGUIDeviceLst>(Ctx, &Root, Hooks);
  }

  TNOR* Gate(std::uint8_t kind) {
    auto* g = new TNOR(Circuit->Board, Ctx, Circuit->NextId(), kind, Circuit.get());
    g->Visible = Circuit->Shown;
    Circuit->Add(g);
    return g;
  }
  TClamp* X() { return Circuit->InputPanel->AddClamp(true); }
  TClamp* Y() { return Circuit->OutputPanel->AddClamp(true); }
  // Connections as the loader makes them: only the reader knows its driver.
  static void Wire(TClamp* reader, TClamp* driver) { reader->Source = driver; }
  static void Inverter(TNOR* g, TClamp* driver) {
    Wire(g->In0, driver);
    Wire(g->In1, driver);
  }

  // What one pass walks: every element and every clamp.
  double VisitsPerPass() const {
    return static_cast<double>(Circuit->Count() * 4 + Circuit->InputPanel->ClampCount() +
                               Circuit->OutputPanel->ClampCount());
  }

  // Brings a freshly built circuit to rest before timing starts; a circuit that cannot settle
  // stops after a few timeouts.
  void SettleOnce() {
    for (int round = 0; round < 4 && Recalculate(*Circuit) >= PassLimit; ++round) {
      Host.Messages.clear();
    }
    Host.Messages.clear();
  }

  TBenchHost Host;
  TAppContext Ctx;
  TWindowHooks Hooks;
  TControl Root;
  std::unique_ptr<TGUIDeviceLst> Circuit;
};

// Sums over the timed settles of one run, turned into the counters at the end.
struct TTally {
  std::int64_t Settles = 0;
  std::int64_t Passes = 0;
  int ProcessEventsAtStart = 0;

  void Report(benchmark::State& state, const TBenchWorld& world) const {
    if (Settles == 0) return;
    const double settles = static_cast<double>(Settles);
    const double passes = static_cast<double>(Passes);
    state.counters["passes_per_settle"] = passes / settles;
    state.counters["visits_per_pass"] = world.VisitsPerPass();
    state.counters["clamp_visits_per_s"] =
        benchmark::Counter(passes * world.VisitsPerPass(), benchmark::Counter::kIsRate);
    state.counters["process_events_per_settle"] =
        static_cast<double>(world.Host.ProcessEventsCalls - ProcessEventsAtStart) / settles;
  }
};

void Toggle(TClamp* x) { SetValue(x, x->Value == HIGH ? LOW : HIGH); }

// A random acyclic circuit: gates of random kinds, each input wired to an input clamp or to
// the output of any earlier gate (uniformly among them), so levels only flow down the list.
// The output clamps read gates from the last tenth of the list.
void BM_SettleRandomAcyclic(benchmark::State& state) {
  constexpr int kInputs = 32;
  constexpr int kOutputs = 32;
  const int gates = static_cast<int>(state.range(0));
  TBenchWorld world(state.range(1) != 0);
  std::mt19937 rng(20240611u);
  std::vector<TClamp*> inputs;
  for (int i = 0; i < kInputs; ++i) inputs.push_back(world.X());
  std::vector<TNOR*> list;
  list.reserve(static_cast<std::size_t>(gates));
  std::uniform_int_distribution<int> kindOf(dkNor, dkXor);
  auto pickDriver = [&](int before) -> TClamp* {
    std::uniform_int_distribution<int> pick(0, kInputs + before - 1);
    const int r = pick(rng);
    return r < kInputs ? inputs[static_cast<std::size_t>(r)]
                       : list[static_cast<std::size_t>(r - kInputs)]->Out;
  };
  for (int i = 0; i < gates; ++i) {
    TNOR* g = world.Gate(static_cast<std::uint8_t>(kindOf(rng)));
    TBenchWorld::Wire(g->In0, pickDriver(i));
    TBenchWorld::Wire(g->In1, pickDriver(i));
    list.push_back(g);
  }
  std::uniform_int_distribution<int> lateGate(gates - gates / 10, gates - 1);
  for (int i = 0; i < kOutputs; ++i)
    TBenchWorld::Wire(world.Y(), list[static_cast<std::size_t>(lateGate(rng))]->Out);
  world.SettleOnce();

  std::uniform_int_distribution<int> inputBit(0, kInputs - 1);
  TTally tally;
  tally.ProcessEventsAtStart = world.Host.ProcessEventsCalls;
  for (auto _ : state) {
    Toggle(inputs[static_cast<std::size_t>(inputBit(rng))]);
    tally.Passes += Recalculate(*world.Circuit);
    ++tally.Settles;
    world.Host.Messages.clear();
  }
  tally.Report(state, world);
}
BENCHMARK(BM_SettleRandomAcyclic)
    ->ArgNames({"gates", "engine"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

// Inverters in a chain, listed from the input to the output: every toggle runs through all
// of them, one gate per pass.
void BM_InverterChain(benchmark::State& state) {
  const int gates = static_cast<int>(state.range(0));
  TBenchWorld world(state.range(1) != 0);
  TClamp* x = world.X();
  TClamp* driver = x;
  for (int i = 0; i < gates; ++i) {
    TNOR* g = world.Gate(dkNor);
    TBenchWorld::Inverter(g, driver);
    driver = g->Out;
  }
  TBenchWorld::Wire(world.Y(), driver);
  world.SettleOnce();

  TTally tally;
  tally.ProcessEventsAtStart = world.Host.ProcessEventsCalls;
  for (auto _ : state) {
    Toggle(x);
    tally.Passes += Recalculate(*world.Circuit);
    ++tally.Settles;
    world.Host.Messages.clear();
  }
  tally.Report(state, world);
}
BENCHMARK(BM_InverterChain)
    ->ArgNames({"gates", "engine"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

// A ring that never rests: inverters with one buffer (an or gate on one driver) closing the
// loop, an odd number of inversions, so every settle runs into the pass limit and the shown
// circuit reports the timeout in a message box.
void RunRing(benchmark::State& state, bool wallClock) {
  const int gates = static_cast<int>(state.range(0));
  const int intervalMs = static_cast<int>(state.range(1));
  TBenchWorld world(state.range(2) != 0, intervalMs, wallClock);
  std::vector<TNOR*> ring;
  for (int i = 0; i < gates; ++i) ring.push_back(world.Gate(i + 1 < gates ? dkNor : dkOr));
  for (int i = 0; i < gates; ++i)
    TBenchWorld::Inverter(ring[static_cast<std::size_t>(i)],
                          ring[static_cast<std::size_t>((i + gates - 1) % gates)]->Out);
  world.SettleOnce();

  TTally tally;
  tally.ProcessEventsAtStart = world.Host.ProcessEventsCalls;
  for (auto _ : state) {
    const int n = Recalculate(*world.Circuit);
    if (n < PassLimit) {
      state.SkipWithError("the ring settled");
      break;
    }
    tally.Passes += n;
    ++tally.Settles;
    world.Host.Messages.clear();
  }
  tally.Report(state, world);
}

// Interval 15 is the program's throttle; 1000000 keeps the host out (the call counter and
// the clock read every 64th call still run); 0 forwards every call, so its
// process_events_per_settle is the number of LetEventsRun calls a settle makes.
void BM_RingToTimeout(benchmark::State& state) { RunRing(state, true); }
BENCHMARK(BM_RingToTimeout)
    ->ArgNames({"gates", "interval_ms", "engine"})
    ->Args({1000, 15, 0})
    ->Args({1000, 15, 1})
    ->Args({1000, 1000000, 0})
    ->Args({1000, 1000000, 1})
    ->Args({1000, 0, 0})
    ->Unit(benchmark::kMillisecond);

// The same ring on the fake clock, which never moves: the host is never asked and a clock
// read is a field load, so against interval_ms:1000000 above this shows what the real clock
// reads cost.
void BM_RingToTimeoutFakeClock(benchmark::State& state) { RunRing(state, false); }
BENCHMARK(BM_RingToTimeoutFakeClock)
    ->ArgNames({"gates", "interval_ms", "engine"})
    ->Args({1000, 15, 0})
    ->Unit(benchmark::kMillisecond);

// One LetEventsRun on its own, with the host out of reach: the counter check, and every 64th
// call a clock read. The memory clobber keeps the counter in memory between calls, as it is
// in the engine. Multiplied by the calls per settle (interval_ms:0 above) this estimates the
// throttle's share of a settle without a profiler.
void BM_LetEventsRun(benchmark::State& state) {
  constexpr int kCalls = 1 << 16;
  TBenchWorld world(false, 1000000, state.range(0) != 0);
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) {
      world.Ctx.LetEventsRun();
      benchmark::ClobberMemory();
    }
  }
  // Seconds per call: the inverse of calls per second.
  state.counters["time_per_call"] = benchmark::Counter(
      static_cast<double>(kCalls),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LetEventsRun)->ArgName("wall_clock")->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
