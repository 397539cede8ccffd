// The connection picture of a generated circuit of 10,000 gates on the shown circuit, laid out
// on a 100 x 100 grid: each gate reads the previous one and one gate further back, the first
// ones read the input clamps, the last ones drive the output clamps.
//
//   BM_CollectConnections   one DrawConnections: the collection of every segment, the
//                           comparison with the last drawing, the line cache
//   BM_MoveElementAndRedraw one element moved by the mouse (MoveSelection with the snap grid,
//                           which redraws the connections), alternating between two places
//   BM_FindDropTarget       one hit test of a dragged connection end (a mouse move of a drag)
//   BM_ToggleInput          one click on an input clamp: its level flips and the circuit
//                           settles, with (window:1) or without (window:0) what the window
//                           does after a settle (status bar, clamp repaints, connection redraw)
// Counter segments: segments per redraw.
#include <benchmark/benchmark.h>

#include <memory>

#include "commands/circuitwindow.h"
#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clampvalue.h"
#include "core/engine.h"
#include "core/nor.h"
#include "editor/canvas.h"
#include "editor/droptarget.h"
#include "platform/scriptedhost.h"

namespace {

using namespace qel;

class TBenchWindow {
 public:
  explicit TBenchWindow(int gates) : Ctx(Host), Window(Ctx) {
    Ctx.EventIntervalMs = 15;
    TGUIDeviceLst& k = *Window.Circuit;
    for (int i = 0; i < 8; ++i) k.InputPanel->AddClamp(true);
    for (int i = 0; i < 8; ++i) k.OutputPanel->AddClamp(true);
    for (int i = 0; i < gates; ++i) {
      auto* g = new TNOR(k.Board, Ctx, i, static_cast<std::uint8_t>(i % 5), &k);
      g->Visible = true;
      g->Left = 1 + 64 * (i % 100);
      g->Top = 1 + 64 * (i / 100);
      k.Add(g);
      if (i < 8) {
        g->In0->Source = k.InputPanel->Clamp(i);
      } else {
        g->In0->Source = k.Item(i - 1)->AsGate()->Out;
        g->In1->Source = k.Item(i - 1 - (i * 7919) % 8)->AsGate()->Out;
      }
    }
    for (int i = 0; i < 8; ++i)
      k.OutputPanel->Clamp(i)->Source = k.Item(gates - 1 - i)->AsGate()->Out;
    k.UpdateScrollRange();
    Recalculate(k);
    k.DrawConnections();
  }
  TGUIDeviceLst& Circuit() { return *Window.Circuit; }

  TScriptedHost Host;
  TAppContext Ctx;
  TCircuitWindow Window;
};

void BM_CollectConnections(benchmark::State& state) {
  TBenchWindow w(static_cast<int>(state.range(0)));
  TGUIDeviceLst& k = w.Circuit();
  for (auto _ : state) k.DrawConnections();
  state.counters["segments"] = static_cast<double>(k.LineCache.size());
}
BENCHMARK(BM_CollectConnections)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_MoveElementAndRedraw(benchmark::State& state) {
  TBenchWindow w(static_cast<int>(state.range(0)));
  TGUIDeviceLst& k = w.Circuit();
  k.Current = k.Item(k.Count() / 2);
  int step = 16;
  for (auto _ : state) {
    MoveSelection(k, step, 0);
    step = -step;
  }
  state.counters["segments"] = static_cast<double>(k.LineCache.size());
}
BENCHMARK(BM_MoveElementAndRedraw)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FindDropTarget(benchmark::State& state) {
  TBenchWindow w(static_cast<int>(state.range(0)));
  TGUIDeviceLst& k = w.Circuit();
  for (auto _ : state) {
    int x = 3000, y = 3000;
    benchmark::DoNotOptimize(FindDropTarget(k, nullptr, x, y));
  }
}
BENCHMARK(BM_FindDropTarget)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ToggleInput(benchmark::State& state) {
  TBenchWindow w(static_cast<int>(state.range(0)));
  TGUIDeviceLst& k = w.Circuit();
  const bool window = state.range(1) != 0;
  TClamp* x = k.InputPanel->Clamp(7);  // the start of the long chain
  long passes = 0;
  for (auto _ : state) {
    SetValue(x, x->Value == HIGH ? LOW : HIGH);
    passes += window ? Recalculate(k) : Settle(k, false);
  }
  state.counters["passes_per_settle"] =
      static_cast<double>(passes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ToggleInput)
    ->ArgNames({"gates", "window"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
