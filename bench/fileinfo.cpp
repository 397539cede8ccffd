// The file info model: building the tree, the counters and the summary of a big circuit and of
// a deeply nested one, as the file info window and `qel-cli info` do before they show it.
//
// BM_FileInfo10k walks 10,000 gates, each input wired to an earlier gate or an input clamp, so
// every gate gives one element entry and two connection entries. BM_FileInfoDeep1000 walks a
// chain of 1,000 macro elements, each holding a gate and the next macro element (built in
// code: the loader stops reading nested files far earlier).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "benchsession.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/makro.h"
#include "core/nor.h"
#include "files/ufileinfo.h"

namespace {

using namespace qel;

void Measure(benchmark::State& state, TBenchSession& s) {
  TFileInfo info;
  for (auto _ : state) {
    info.Build(s.Circuit(), "", s.Ctx, "bench");
    benchmark::DoNotOptimize(info.Nodes.data());
  }
  state.counters["entries"] = static_cast<double>(info.Nodes.size());
  state.counters["entries_per_s"] = benchmark::Counter(
      static_cast<double>(info.Nodes.size()) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_FileInfo10k(benchmark::State& state) {
  TBenchSession s;
  TGUIDeviceLst& k = s.Circuit();
  for (int i = 0; i < 32; ++i) k.InputPanel->AddClamp(true);
  std::mt19937 rng(20240611);
  std::vector<TNOR*> gates;
  auto driver = [&]() -> TClamp* {
    const int n = static_cast<int>(gates.size());
    if (n == 0 || std::uniform_int_distribution<int>(0, 9)(rng) == 0)
      return k.InputPanel->Clamp(std::uniform_int_distribution<int>(0, 31)(rng));
    return gates[static_cast<std::size_t>(std::uniform_int_distribution<int>(0, n - 1)(rng))]->Out;
  };
  for (int i = 0; i < 10000; ++i) {
    auto* g = new TNOR(k.Board, s.Ctx, k.NextId(), static_cast<std::uint8_t>(i % 5), &k);
    g->In0->Source = driver();
    g->In1->Source = driver();
    k.Add(g);
    gates.push_back(g);
  }
  Measure(state, s);
}
BENCHMARK(BM_FileInfo10k)->Unit(benchmark::kMillisecond);

void BM_FileInfoDeep1000(benchmark::State& state) {
  const std::string file =
      (std::filesystem::temp_directory_path() / ("qel-bench-deep-" + std::to_string(::getpid())))
          .string();
  std::ofstream(file) << "[general]\n";
  {
    TBenchSession s;
    TDeviceLst* k = &s.Circuit();
    for (int i = 0; i < 1000; ++i) {
      auto* m = new TMAKRO(k->Board, s.Ctx, k->NextId(), file, k);
      m->Inner->FileName = file;
      k->Add(m);
      TDeviceLst* inner = m->Inner.get();
      inner->Add(new TNOR(inner->Board, s.Ctx, inner->NextId(), dkXor, inner));
      k = inner;
    }
    Measure(state, s);
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_FileInfoDeep1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
