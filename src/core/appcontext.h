#pragma once
// TAppContext: the program-wide state every circuit reaches by reference — the host, the
// message and constant tables, the engine flags, the shown circuit and the event log. There
// are no mutable globals: each test builds a fresh context.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/eventlog.h"
#include "core/langconsts.h"
#include "core/level.h"
#include "core/msgs.h"
#include "core/oscillation.h"
#include "core/settings.h"
#include "platform/host.h"

namespace qel {

class TDeviceLst;
class TFastEngine;

// Told about settles (the waveform recorder). The engine calls it only while one is set, so
// settles cost nothing extra without one.
class TSettleObserver {
 public:
  virtual ~TSettleObserver() = default;
  // After pass `n` of a settle of `k`, when WantsPasses is set.
  virtual void PassDone(TDeviceLst& k, int n, bool show) noexcept = 0;
  // After a settle of `k` that made `n` passes (not after a refused or unwound one), before
  // a timeout is reported.
  virtual void SettleDone(TDeviceLst& k, int n, bool show) noexcept = 0;
  bool WantsPasses = false;
};

class TAppContext {
 public:
  explicit TAppContext(THost& host);
  ~TAppContext();
  TAppContext(const TAppContext&) = delete;
  TAppContext& operator=(const TAppContext&) = delete;

  THost& Host;
  TMsgs Msgs;
  TLangConsts Consts;
  TSettings Settings;

  // A settle is running; only one runs at a time in the whole program.
  bool fRunning = false;
  // A circuit file is being read.
  bool Loading = false;
  // The window is closing: elements freed now unhook nothing.
  bool Closing = false;
  // Level changes and settle steps go to the event log.
  bool LogEnabled = false;
  TEventLog Log;
  // The circuit shown in the window (null when there is none, e.g. in some tests).
  TDeviceLst* Shown = nullptr;
  // The program's random numbers (the random generator element draws from it; tests seed it).
  std::mt19937 Random{std::random_device{}()};
  // Passes of the last settle that ran (0 for a refused one).
  int LastSettlePasses = 0;
  // The elements whose outputs still changed in the last passes of the last settle, when it
  // reached the pass limit; empty after any other settle.
  std::vector<TOscillator> Oscillators;
  // Toggle Input has not run yet in this program run.
  bool fFirstToggle = true;
  // The last Single clock run made its first tick.
  bool fSingleRun = false;
  // Counts frees of elements and clamps. A settle notes it when it starts; if it moves while
  // the settle lets events run, the settle unwinds without touching what it was walking.
  std::uint64_t FreeCount = 0;
  std::uint64_t SettleFreeMark = 0;

  // Settles run the pass-by-pass reference engine instead of the incremental one (for the
  // differential test and the benchmarks; the event log always uses the reference engine).
  bool UseReferenceEngine = false;
  // Nothing ever shows this context's circuits (qel-cli): settles leave out the status bar's
  // words and panel captions and the clamp repaints, and connections are never collected for
  // drawing; all of it only feeds a window. Boxes (a timeout) still come.
  bool Headless = false;
  // Hears of every settle while set (a waveform recording).
  TSettleObserver* SettleObserver = nullptr;
  // The incremental engine, created on first use.
  TFastEngine& FastEngine();
  // The engine whose build is live (only while some clamp's EngineEpoch equals LiveEpoch).
  TFastEngine& LiveEngine() { return *fFastEngine; }
  // Moves whenever connections, elements, clamps or their order change, or when levels are
  // stored without SetValue: the incremental engine rebuilds its arrays on the next settle.
  std::uint64_t StructureVersion = 0;
  void StructureChanged() {
    ++StructureVersion;
    LiveEpoch = NoEpoch;
  }
  // The build of the incremental engine that clamps stamped with it belong to; NoEpoch while
  // its arrays are out of date. SetValue reports level changes only to the live build.
  static constexpr std::uint32_t NoEpoch = 0xFFFFFFFFu;
  std::uint32_t LiveEpoch = NoEpoch;
  // Canonical paths of the circuit files being read right now, outermost first: a macro whose
  // file is among them would contain itself.
  std::vector<std::string> FilesBeingLoaded;

  // Let pending user-interface events run. The passes call it after every EventMask + 1
  // (a power of two) elements and once per pass; here the host is asked at most every
  // EventIntervalMs milliseconds, and the clock is read only every 16th call. An interval of 0
  // forwards every call, and tests set EventMask to 0 as well, so they can act after any element.
  void LetEventsRun() {
    if (EventIntervalMs > 0 && (++fEventCalls & 15) != 0) [[likely]]
      return;
    LetEventsRunNow();
  }
  void LetEventsRunNow();
  int EventIntervalMs = 15;
  int EventMask = 255;
  // A settle gives up after this many passes. Only the fuzzer lowers it: an oscillating
  // circuit would otherwise cost every input the full PassLimit.
  int SettlePassLimit = PassLimit;

  // Switches the event log on, into `fileName`.
  void EnableLog(const std::string& fileName);

 private:
  std::unique_ptr<TFastEngine> fFastEngine;
  std::uint32_t fEventCalls = 0;
  std::int64_t fLastEvents = 0;
};

}  // namespace qel
