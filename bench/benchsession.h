#pragma once
// A program session without a screen, as the benchmarks open circuits in it: the benchmark
// host, a context and a circuit window.

#include <string>

#include "benchhost.h"
#include "commands/circuitwindow.h"
#include "core/appcontext.h"
#include "files/loader.h"

namespace qel {

struct TBenchSession {
  TBenchSession() : Ctx(Host), Window(Ctx) {}
  TGUIDeviceLst& Circuit() { return *Window.Circuit; }
  // Loads `file` into the window as the program opens a file.
  bool Open(const std::string& file) {
    return LoadFromFile(Circuit(), MakeLoadInfo(file, false, false, true, false));
  }

  TBenchHost Host;
  TAppContext Ctx;
  TCircuitWindow Window;
};

}  // namespace qel
