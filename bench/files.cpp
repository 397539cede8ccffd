// Reading and writing qel-Files, and the status table of the 16-input adder sample.
//
// The 10,000-element file is generated once per program run in a scratch folder: gates of
// random kinds on a grid, each input wired to an earlier gate or to one of 32 input clamps,
// 32 output clamps on the last gates. The window's own files (clipboard, undo) go to the same
// folder through QEL_HOME.
//
// BM_Load10k times a plain load into a fresh window, as the program opens a file: it includes
// the two settles of the reset pulse at its end, which cannot be left out from here, and on a
// freshly read random circuit the first of them is most of the time (each pass of the settle
// scans the whole list). Building the fresh window and freeing the previous one are not timed.
// BM_Save10k times writing the loaded circuit (temporary file, flush, rename).
// BM_SaveLarge/N times saving a circuit of N (100,000 and 300,000) gates built in code, with its
// time per element, which stays the same when saving is linear.
// BM_StatusTableAdder8 times the whole table of samples/adder8.qel: 65,536 rows, each settled
// twice (once per direction of the brute-force run).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "benchsession.h"
#include "commands/circuitwindow.h"
#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/inputwords.h"
#include "core/nor.h"
#include "files/loader.h"
#include "files/saver.h"
#include "platform/scriptedhost.h"
#include "statustable/statustable.h"

namespace {

using namespace qel;

constexpr int ElementCount = 10000;
constexpr int ClampCount = 32;
constexpr int GridColumns = 100;
constexpr int GridStep = 64;

// A scratch folder for the whole run, removed at exit.
class TScratch {
 public:
  TScratch() {
    Path =
        std::filesystem::temp_directory_path() / ("qel-bench-files-" + std::to_string(::getpid()));
    std::filesystem::remove_all(Path);
    std::filesystem::create_directories(Path);
    ::setenv("QEL_HOME", Path.c_str(), 1);
  }
  ~TScratch() {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
  std::string File(const std::string& name) const { return (Path / name).string(); }

  std::filesystem::path Path;
};

TScratch& Scratch() {
  static TScratch scratch;
  return scratch;
}

// Builds the generated circuit of `count` gates in the session's window.
void BuildCircuit(TBenchSession& s, int count) {
  TGUIDeviceLst& k = s.Circuit();
  for (int i = 0; i < ClampCount; ++i) s.Window.Inputs->AddClamp(true);
  for (int i = 0; i < ClampCount; ++i) s.Window.Inputs->AddClamp(false);
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> kindOf(dkNor, dkXor);
  std::vector<TNOR*> gates;
  gates.reserve(static_cast<std::size_t>(count));
  // Any earlier gate, or one time in ten an input clamp: the circuit is acyclic and shallow,
  // so it always comes to rest. Its first settle still takes many thousand passes, since a
  // pass evaluates one group of gates whose inputs changed and thousands changed.
  auto driver = [&]() -> TClamp* {
    const int n = static_cast<int>(gates.size());
    if (n == 0 || std::uniform_int_distribution<int>(0, 9)(rng) == 0)
      return k.InputPanel->Clamp(std::uniform_int_distribution<int>(0, ClampCount - 1)(rng));
    return gates[static_cast<std::size_t>(std::uniform_int_distribution<int>(0, n - 1)(rng))]->Out;
  };
  for (int i = 0; i < count; ++i) {
    // The ids NextId would give, without its scan of the list per element.
    auto* g = new TNOR(k.Board, s.Ctx, i, static_cast<std::uint8_t>(kindOf(rng)), &k);
    g->Visible = true;
    g->Left = 97 + (i % GridColumns) * GridStep;
    g->Top = 41 + (i / GridColumns) * GridStep;
    g->In0->Source = driver();
    g->In1->Source = driver();
    k.Add(g);
    gates.push_back(g);
  }
  for (int i = 0; i < ClampCount; ++i)
    k.OutputPanel->Clamp(i)->Source = gates[static_cast<std::size_t>(count - 1 - i)]->Out;
  k.LastId = count - 1;
}

// Builds the generated circuit in a window and saves it; returns the file name.
std::string MakeBigFile() {
  const std::string file = Scratch().File("big10k.qel");
  TBenchSession s;
  BuildCircuit(s, ElementCount);
  if (!SaveToFile(s.Circuit(), file, false)) return std::string();
  return file;
}

const std::string& BigFile() {
  static const std::string file = MakeBigFile();
  return file;
}

void BM_Load10k(benchmark::State& state) {
  const std::string& file = BigFile();
  if (file.empty()) {
    state.SkipWithError("the generated file could not be written");
    return;
  }
  std::unique_ptr<TBenchSession> s;
  int elements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.reset();
    s = std::make_unique<TBenchSession>();
    state.ResumeTiming();
    if (!s->Open(file)) {
      state.SkipWithError("load failed");
      break;
    }
    elements = s->Circuit().Count();
    if (!s->Host.Messages.empty()) {
      state.SkipWithError("the load showed a message");
      break;
    }
  }
  s.reset();  // after the timed loop: not measured
  state.counters["elements"] = elements;
  state.counters["elements_per_s"] =
      benchmark::Counter(static_cast<double>(elements) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Load10k)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Clearing the window's circuit (File New, closing, loading another file): every element goes.
void BM_Clear10k(benchmark::State& state) {
  const std::string& file = BigFile();
  if (file.empty()) {
    state.SkipWithError("the generated file could not be written");
    return;
  }
  TBenchSession s;
  for (auto _ : state) {
    state.PauseTiming();
    if (!s.Open(file)) {
      state.SkipWithError("load failed");
      break;
    }
    state.ResumeTiming();
    s.Circuit().Clear();
  }
}
BENCHMARK(BM_Clear10k)->Unit(benchmark::kMillisecond);

void BM_Save10k(benchmark::State& state) {
  const std::string& file = BigFile();
  TBenchSession s;
  if (file.empty() || !s.Open(file)) {
    state.SkipWithError("the generated file could not be loaded");
    return;
  }
  const std::string target = Scratch().File("save10k.qel");
  for (auto _ : state) {
    if (!SaveToFile(s.Circuit(), target, false)) {
      state.SkipWithError("save failed");
      break;
    }
  }
  state.counters["elements"] = s.Circuit().Count();
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(target));
  state.SetBytesProcessed(static_cast<std::int64_t>(std::filesystem::file_size(target)) *
                          state.iterations());
}
BENCHMARK(BM_Save10k)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Saving big circuits built in code: the time per element must not grow with their number.
void BM_SaveLarge(benchmark::State& state) {
  Scratch();  // QEL_HOME before the window exists
  TBenchSession s;
  BuildCircuit(s, static_cast<int>(state.range(0)));
  const std::string target = Scratch().File("savelarge.qel");
  for (auto _ : state) {
    if (!SaveToFile(s.Circuit(), target, false)) {
      state.SkipWithError("save failed");
      break;
    }
  }
  state.counters["elements"] = s.Circuit().Count();
  state.counters["time_per_element"] = benchmark::Counter(
      static_cast<double>(s.Circuit().Count()) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
  std::filesystem::remove(target);
}
BENCHMARK(BM_SaveLarge)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_StatusTableAdder8(benchmark::State& state) {
  Scratch();  // QEL_HOME before the window exists
  const std::filesystem::path samples = QEL_SAMPLES_DIR;
  const char* env = std::getenv("QEL_SAMPLES");
  const std::filesystem::path file =
      (env && *env ? std::filesystem::path(env) : samples) / "adder8.qel";
  TBenchSession s;
  if (!s.Open(file.string())) {
    state.SkipWithError("samples/adder8.qel not found (set QEL_SAMPLES)");
    return;
  }
  TStatusTable table;
  for (auto _ : state) {
    if (MakeCircuitTable(s.Circuit(), s.Circuit(), s.Window, table, false) !=
        TTableOutcome::Shown) {
      state.SkipWithError("no table");
      break;
    }
  }
  const double rows = table.RowCount() > 0 ? table.RowCount() - 1 : 0;
  state.counters["rows"] = rows;
  state.counters["rows_per_s"] = benchmark::Counter(rows * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StatusTableAdder8)->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace

BENCHMARK_MAIN();
