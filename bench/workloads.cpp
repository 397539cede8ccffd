// Whole workloads, built from gates and macro elements as qel circuit files that this program
// writes into a scratch folder at start:
//   W1  the status table of an 8-bit ripple-carry adder of eight full-adder macro elements
//       (16 inputs, 9 outputs, 40 gates): 65,536 rows, each settled in both directions;
//   W2  100,000 random input words through a 16-bit adder of sixteen full adders (80 gates);
//   W1 and W2 also come with the full adders' gates laid out flat (w1flat.qel, w2flat.qel), to
//       set what macro elements cost against the same gates without them;
//   W3  a 16-bit ripple counter of sixteen master-slave toggle flip-flops of nine nand gates
//       each, driven by 200,000 words that alternate its clock input (100,000 cycles).
// BM_InProcess times each through the engine API (a loaded window, WriteValue and Recalculate
// per word, or the status table generator), engine 0 being the incremental engine and 1 the
// reference engine. BM_Cli times the whole qel-cli process as a user runs it (`qel-cli table`,
// `qel-cli eval FILE -` with the words on standard input, output to /dev/null); the reference
// engine is chosen there by the environment variable QEL_REFERENCE_ENGINE.
// BM_CliPeakMemory runs `qel-cli eval` on a generated circuit of 100,000 gates and reports the
// child's peak resident set (ru_maxrss) per gate, beside that of an empty circuit. (With
// QEL_REFERENCE_ENGINE the same run shows what the incremental engine's arrays add, but its
// first settles of 100,000 random gates take minutes.)
// With QEL_BENCH_DIR set, the files go to that folder and stay there (to run qel-cli on them
// by hand, e.g. under /usr/bin/time -v).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "benchsession.h"
#include "commands/circuitwindow.h"
#include "core/appcontext.h"
#include "core/clamppanel.h"
#include "core/engine.h"
#include "files/loader.h"
#include "platform/numtext.h"
#include "platform/scriptedhost.h"
#include "statustable/statustable.h"

namespace {

using namespace qel;

constexpr int W2Words = 100000;
constexpr int W3Cycles = 100000;
constexpr int BigGates = 100000;

// Circuit files as the saver writes them (the keys the reader needs).
class TFileText {
 public:
  TFileText(int elements, int ins, int outs, const std::string& description) {
    Line("[general]");
    Line("description=" + description);
    Line("introduced_by=qel benchmarks");
    Line("elements=" + std::to_string(elements));
    Line("iclamps=" + std::to_string(ins));
    Line("oclamps=" + std::to_string(outs));
    Line("clk=0");
    Line("idlst=" + std::to_string(elements > 0 ? elements - 1 : 0));
    Line("appver=2.1.3.1 qel");
    Line("frmver=2.0");
  }
  void Files(const std::string& f0) {
    Line("[files]");
    Line("f0=" + f0);
  }
  // An element: `kind` 0..4 for gates, 5 for a macro element of file 0. `inputs` holds, per
  // input, "" (open), "-n" (the circuit's input clamp n-1), "e" or "e.k" (output k of
  // element e).
  void Element(int id, int kind, const std::vector<std::string>& inputs) {
    Line("[dev" + std::to_string(id) + "]");
    if (kind == 5) Line("file=0");
    Line("type=" + std::to_string(kind));
    Line("id=" + std::to_string(id));
    Line("left=" + std::to_string(1 + (id % 100) * 64));
    Line("top=" + std::to_string(1 + (id / 100) * 64));
    for (std::size_t i = 0; i < inputs.size(); ++i) Wire("x" + std::to_string(i), inputs[i]);
    Line("zord=" + std::to_string(id + 1));
  }
  void Panels(int ins, const std::vector<std::string>& outs) {
    Line("[in]");
    for (int i = 0; i < ins; ++i) Line("x" + std::to_string(i) + "=");
    Line("[out]");
    for (std::size_t i = 0; i < outs.size(); ++i) Wire("y" + std::to_string(i), outs[i]);
  }
  void Write(const std::string& file) const { std::ofstream(file, std::ios::binary) << fText; }

 private:
  void Line(const std::string& s) { fText += s + "\r\n"; }
  void Wire(const std::string& key, const std::string& from) {
    if (from.empty()) return;
    const std::size_t dot = from.find('.');
    Line(key + "=" + from.substr(0, dot));
    if (dot != std::string::npos) Line(key + "y=" + from.substr(dot + 1));
  }
  std::string fText;
};

std::string Out(int element, int k) { return std::to_string(element) + "." + std::to_string(k); }
std::string In(int clamp) { return std::to_string(-(clamp + 1)); }

// Full adder: s = a xor b xor ci, co = a.b + ci.(a xor b).
void WriteFullAdder(const std::string& file) {
  TFileText t(5, 3, 2, "full adder");
  t.Element(0, 4, {In(0), In(1)});
  t.Element(1, 3, {In(0), In(1)});
  t.Element(2, 4, {"0", In(2)});
  t.Element(3, 3, {"0", In(2)});
  t.Element(4, 2, {"3", "1"});
  t.Panels(3, {"2", "4"});
  t.Write(file);
}

// n-bit ripple-carry adder: inputs a (bits 0..n-1) and b (bits n..2n-1), outputs s and co.
void WriteAdder(const std::string& file, int n) {
  TFileText t(n, 2 * n, n + 1, std::to_string(n) + "-bit ripple-carry adder");
  t.Files("fa.qel");
  for (int i = 0; i < n; ++i) t.Element(i, 5, {In(i), In(n + i), i == 0 ? "" : Out(i - 1, 1)});
  std::vector<std::string> outs;
  for (int i = 0; i < n; ++i) outs.push_back(Out(i, 0));
  outs.push_back(Out(n - 1, 1));
  t.Panels(2 * n, outs);
  t.Write(file);
}

// Master-slave toggle flip-flop of nand gates; toggles when its clock falls. y0 = Q, y1 = nQ.
void WriteToggleFlipFlop(const std::string& file) {
  TFileText t(9, 1, 2, "toggle flip-flop");
  const int nand = 1;
  t.Element(0, nand, {In(0), In(0)});  // not clock
  t.Element(1, nand, {In(0), "8"});    // master set
  t.Element(2, nand, {In(0), "7"});    // master reset
  t.Element(3, nand, {"1", "4"});      // M
  t.Element(4, nand, {"2", "3"});      // not M
  t.Element(5, nand, {"0", "3"});      // slave set
  t.Element(6, nand, {"0", "4"});      // slave reset
  t.Element(7, nand, {"5", "8"});      // Q
  t.Element(8, nand, {"6", "7"});      // not Q
  t.Panels(1, {"7", "8"});
  t.Write(file);
}

// The same adder with the full adders' gates laid out flat (five per bit, in the order of the
// full adder's elements), so a settle costs no macro elements at all.
void WriteFlatAdder(const std::string& file, int n) {
  TFileText t(5 * n, 2 * n, n + 1, std::to_string(n) + "-bit ripple-carry adder, flat");
  for (int i = 0; i < n; ++i) {
    const int g = 5 * i;
    const std::string carry = i == 0 ? "" : std::to_string(g - 1);
    t.Element(g, 4, {In(i), In(n + i)});
    t.Element(g + 1, 3, {In(i), In(n + i)});
    t.Element(g + 2, 4, {std::to_string(g), carry});
    t.Element(g + 3, 3, {std::to_string(g), carry});
    t.Element(g + 4, 2, {std::to_string(g + 3), std::to_string(g + 1)});
  }
  std::vector<std::string> outs;
  for (int i = 0; i < n; ++i) outs.push_back(std::to_string(5 * i + 2));
  outs.push_back(std::to_string(5 * n - 1));
  t.Panels(2 * n, outs);
  t.Write(file);
}

// 16-bit ripple counter: bit i is clocked by bit i-1's Q.
void WriteCounter(const std::string& file) {
  constexpr int n = 16;
  TFileText t(n, 1, n, "16-bit ripple counter of nand flip-flops");
  t.Files("tff.qel");
  for (int i = 0; i < n; ++i) t.Element(i, 5, {i == 0 ? In(0) : Out(i - 1, 0)});
  std::vector<std::string> outs;
  for (int i = 0; i < n; ++i) outs.push_back(Out(i, 0));
  t.Panels(1, outs);
  t.Write(file);
}

// Random acyclic gates: every input reads one of 32 input clamps or an earlier gate.
void WriteBig(const std::string& file) {
  TFileText t(BigGates, 32, 32, "100,000 random gates");
  std::mt19937 rng(20240611u);
  auto driver = [&](int before) {
    const int r = std::uniform_int_distribution<int>(0, before + 31)(rng);
    return r < 32 ? In(r) : std::to_string(r - 32);
  };
  for (int i = 0; i < BigGates; ++i)
    t.Element(i, static_cast<int>(rng() % 5), {driver(i), driver(i)});
  std::vector<std::string> outs;
  for (int i = 0; i < 32; ++i) outs.push_back(std::to_string(BigGates - 1 - i));
  t.Panels(32, outs);
  t.Write(file);
}

void WriteWords(const std::string& file, const std::vector<std::int32_t>& words) {
  std::string text;
  for (std::int32_t w : words) text += HexText(static_cast<std::uint32_t>(w)) + "\n";
  std::ofstream(file, std::ios::binary) << text;
}

// The scratch folder with every file, written once per run and removed at exit.
struct TWorkloads {
  TWorkloads() {
    const char* keep = std::getenv("QEL_BENCH_DIR");
    Keep = keep && *keep;
    Path = Keep ? std::filesystem::path(keep)
                : std::filesystem::temp_directory_path() /
                      ("qel-bench-work-" + std::to_string(::getpid()));
    if (!Keep) std::filesystem::remove_all(Path);
    std::filesystem::create_directories(Path);
    ::setenv("QEL_HOME", Path.c_str(), 1);
    WriteFullAdder(File("fa.qel"));
    WriteAdder(File("w1.qel"), 8);
    WriteAdder(File("w2.qel"), 16);
    WriteFlatAdder(File("w1flat.qel"), 8);
    WriteFlatAdder(File("w2flat.qel"), 16);
    WriteToggleFlipFlop(File("tff.qel"));
    WriteCounter(File("w3.qel"));
    WriteBig(File("big.qel"));
    TFileText(0, 0, 0, "empty").Write(File("empty.qel"));
    std::mt19937 rng(7u);
    for (int i = 0; i < W2Words; ++i) W2.push_back(static_cast<std::int32_t>(rng()));
    for (int i = 0; i < W3Cycles; ++i) {
      W3.push_back(1);
      W3.push_back(0);
    }
    WriteWords(File("w2.words"), W2);
    WriteWords(File("w3.words"), W3);
  }
  ~TWorkloads() {
    std::error_code ec;
    if (!Keep) std::filesystem::remove_all(Path, ec);
  }
  std::string File(const std::string& name) const { return (Path / name).string(); }
  // The circuit of workload W1..W3; W1 and W2 also come laid out flat.
  std::string Circuit(int workload, bool flat) const {
    return File("w" + std::to_string(workload) + (flat ? "flat" : "") + ".qel");
  }

  std::filesystem::path Path;
  bool Keep = false;
  std::vector<std::int32_t> W2, W3;
};

TWorkloads& Work() {
  static TWorkloads w;
  return w;
}

// W2 must add, W3 must count: a benchmark of a broken circuit would time nothing useful.
bool CheckResult(int workload, TDeviceLst& k, const std::vector<std::int32_t>& words,
                 std::int32_t firstOut) {
  const auto y = static_cast<std::uint32_t>(k.OutputPanel->ReadValue());
  if (workload == 2) {
    const auto w = static_cast<std::uint32_t>(words.back());
    return y == (w & 0xFFFFu) + (w >> 16);
  }
  const auto cycles = static_cast<std::uint32_t>(words.size() / 2 - 1);
  return ((y - static_cast<std::uint32_t>(firstOut)) & 0xFFFFu) == (cycles & 0xFFFFu);
}

void BM_InProcess(benchmark::State& state) {
  const auto workload = static_cast<int>(state.range(0));
  const bool reference = state.range(1) != 0;
  TWorkloads& work = Work();
  TBenchSession s;
  s.Ctx.UseReferenceEngine = reference;
  if (!s.Open(work.Circuit(workload, state.range(2) != 0))) {
    state.SkipWithError("the generated circuit did not load");
    return;
  }
  TGUIDeviceLst& k = s.Circuit();
  std::int64_t passes = 0;
  for (auto _ : state) {
    if (workload == 1) {
      TStatusTable table;
      if (MakeCircuitTable(k, k, s.Window, table, false) != TTableOutcome::Shown) {
        state.SkipWithError("no table");
        return;
      }
      benchmark::DoNotOptimize(table.RowCount());
      continue;
    }
    const std::vector<std::int32_t>& words = workload == 2 ? work.W2 : work.W3;
    std::int32_t firstOut = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
      k.InputPanel->WriteValue(words[i]);
      passes += Recalculate(k);
      if (i == 1) firstOut = k.OutputPanel->ReadValue();
    }
    if (!CheckResult(workload, k, words, firstOut)) {
      state.SkipWithError("wrong result");
      return;
    }
  }
  if (workload != 1)
    state.counters["passes_per_word"] =
        benchmark::Counter(static_cast<double>(passes) /
                               static_cast<double>(workload == 2 ? work.W2.size() : work.W3.size()),
                           benchmark::Counter::kAvgIterations);
}
// W, engine, flat: every workload of macro elements, W1 and W2 also flat.
void WorkloadArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"W", "engine", "flat"});
  for (int w = 1; w <= 3; ++w)
    for (int flat = 0; flat <= (w < 3 ? 1 : 0); ++flat)
      for (int engine = 0; engine <= 1; ++engine) b->Args({w, engine, flat});
}

BENCHMARK(BM_InProcess)->Apply(WorkloadArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs qel-cli with `args`, standard input from `in` (or /dev/null), output to /dev/null;
// returns the exit code and the child's peak resident set in KiB.
int RunCli(const std::vector<std::string>& args, const std::string& in, bool reference,
           long& maxRssKb) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::freopen(in.empty() ? "/dev/null" : in.c_str(), "r", stdin);
    std::freopen("/dev/null", "w", stdout);
    if (reference)
      ::setenv("QEL_REFERENCE_ENGINE", "1", 1);
    else
      ::unsetenv("QEL_REFERENCE_ENGINE");
    std::vector<char*> argv{const_cast<char*>(QEL_CLI)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(QEL_CLI, argv.data());
    std::_Exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  maxRssKb = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_Cli(benchmark::State& state) {
  const auto workload = static_cast<int>(state.range(0));
  const bool reference = state.range(1) != 0;
  TWorkloads& work = Work();
  const std::string file = work.Circuit(workload, state.range(2) != 0);
  std::vector<std::string> args{workload == 1 ? "table" : "eval", file};
  std::string in;
  if (workload != 1) {
    args.push_back("-");
    in = work.File("w" + std::to_string(workload) + ".words");
  }
  for (auto _ : state) {
    long rss = 0;
    if (RunCli(args, in, reference, rss) != 0) {
      state.SkipWithError("qel-cli failed");
      return;
    }
  }
}
BENCHMARK(BM_Cli)->Apply(WorkloadArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CliPeakMemory(benchmark::State& state) {
  TWorkloads& work = Work();
  long big = 0, empty = 0;
  for (auto _ : state) {
    if (RunCli({"eval", work.File("big.qel"), "1"}, "", false, big) != 0 ||
        RunCli({"eval", work.File("empty.qel")}, "", false, empty) != 0) {
      state.SkipWithError("qel-cli failed");
      return;
    }
  }
  state.counters["peak_rss_kib"] = static_cast<double>(big);
  state.counters["empty_rss_kib"] = static_cast<double>(empty);
  state.counters["bytes_per_gate"] = static_cast<double>(big) * 1024.0 / BigGates;
  state.counters["bytes_per_gate_over_empty"] =
      static_cast<double>(big - empty) * 1024.0 / BigGates;
}
BENCHMARK(BM_CliPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
