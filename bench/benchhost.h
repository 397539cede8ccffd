#pragma once
// The scripted host of the benchmarks: it answers every dialog, and its clock is the real one,
// so the "let pending events run" throttle behaves as it does in the program. A benchmark may
// keep the fake clock (a field read) to see what reading the real one costs.

#include <chrono>
#include <cstdint>

#include "platform/scriptedhost.h"

namespace qel {

class TBenchHost : public TScriptedHost {
 public:
  explicit TBenchHost(bool wallClock = true) : fWallClock(wallClock) {}
  std::int64_t NowMs() const override {
    if (!fWallClock) return Now;
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

 private:
  bool fWallClock;
};

}  // namespace qel
