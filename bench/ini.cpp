// Load and save of an INI image the size of a 10,000-element circuit: 10,000 sections of 15
// keys each, the way the circuit writer lays out its element sections; and as many keys in one
// section, the way the event log writes them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fileio.h"
#include "platform/inifile.h"

namespace {

namespace fs = std::filesystem;
using qel::TIniFile;

constexpr int kElements = 10000;
const std::vector<std::string> kKeys = {"id", "kind", "left", "top", "caption", "x0", "x1", "x2",
                                        "x3", "y0",   "y1",   "c0",  "c1",      "c2", "c3"};

std::string SectionName(int element) { return "Element" + std::to_string(element); }

std::string ValueOf(int element, size_t key) {
  return key == 4 ? "Z\xC3\xA4hler " + std::to_string(element)
                  : std::to_string(element * 17 + static_cast<int>(key) * 8);
}

class TScratch {
 public:
  TScratch() : fDir(fs::temp_directory_path() / ("qel_bench_ini_" + std::to_string(::getpid()))) {
    fs::create_directories(fDir);
  }
  ~TScratch() { fs::remove_all(fDir); }
  std::string PathOf(const std::string& name) const { return (fDir / name).string(); }

 private:
  fs::path fDir;
};

// The image is written as text directly, so the load benchmark does not depend on the writer.
std::string BuildImage(const TScratch& scratch) {
  std::string text = "[Header]\r\nVersion=3\r\n";
  for (int e = 0; e < kElements; ++e) {
    text += "[" + SectionName(e) + "]\r\n";
    for (size_t k = 0; k < kKeys.size(); ++k) {
      text += kKeys[k] + "=" + ValueOf(e, k) + "\r\n";
    }
  }
  const std::string path = scratch.PathOf("big.qel");
  if (!qel::WriteFileAtomic(path, text, nullptr)) return {};
  return path;
}

void BM_LoadAndReadAll(benchmark::State& state) {
  TScratch scratch;
  const std::string path = BuildImage(scratch);
  if (path.empty()) {
    state.SkipWithError("cannot write the image");
    return;
  }
  for (auto _ : state) {
    TIniFile ini(path);
    long sum = 0;
    for (const std::string& section : ini.ReadSections()) {
      for (const std::string& key : kKeys) {
        sum += key == "caption" ? static_cast<long>(ini.ReadString(section, key, "").size())
                                : ini.ReadInteger(section, key, 0);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["keys"] = static_cast<double>(kElements * kKeys.size());
}
BENCHMARK(BM_LoadAndReadAll)->Unit(benchmark::kMillisecond);

void BM_WriteAllAndSave(benchmark::State& state) {
  TScratch scratch;
  const std::string path = scratch.PathOf("out.qel");
  // Section names and values are made outside the timed loop; the circuit writer has them too.
  std::vector<std::string> names, values;
  for (int e = 0; e < kElements; ++e) {
    names.push_back(SectionName(e));
    for (size_t k = 0; k < kKeys.size(); ++k) values.push_back(ValueOf(e, k));
  }
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(path);
    state.ResumeTiming();
    TIniFile ini(path);
    ini.WriteInteger("Header", "Version", 3);
    size_t v = 0;
    for (const std::string& name : names) {
      for (const std::string& key : kKeys) ini.WriteString(name, key, values[v++]);
    }
    if (!ini.UpdateFile()) {
      state.SkipWithError(ini.LastError().c_str());
      break;
    }
  }
  state.counters["keys"] = static_cast<double>(kElements * kKeys.size());
}
BENCHMARK(BM_WriteAllAndSave)->Unit(benchmark::kMillisecond);

// The event log's pattern: every key in one section, each written once and read back.
void BM_OneSectionWriteReadAndSave(benchmark::State& state) {
  TScratch scratch;
  const std::string path = scratch.PathOf("log.ini");
  const int count = kElements * static_cast<int>(kKeys.size());
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) keys.push_back(std::to_string(i) + "_IN_gate.x0");
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(path);
    state.ResumeTiming();
    TIniFile ini(path);
    for (const std::string& key : keys) ini.WriteString("Log", key, "0->1");
    long sum = 0;
    for (const std::string& key : keys)
      sum += static_cast<long>(ini.ReadString("Log", key, "").size());
    benchmark::DoNotOptimize(sum);
    if (!ini.UpdateFile()) {
      state.SkipWithError(ini.LastError().c_str());
      break;
    }
  }
  state.counters["keys"] = static_cast<double>(count);
}
BENCHMARK(BM_OneSectionWriteReadAndSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
