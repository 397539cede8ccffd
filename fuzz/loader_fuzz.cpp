// libFuzzer target for the qel-File reader. Every input is read the ways the program reads a
// file: as the circuit of a fresh window (then settled once more, written and read back), and
// as the clipboard file of a paste into that circuit. The same bytes are also in m.qel beside
// the input, so a macro element naming "m.qel" reads them again one level down (and one level
// further the reader refuses the file that would contain itself).
//
// After every load the model's invariants must hold, and what was saved must read back with as
// many elements; a broken one traps, so libFuzzer keeps the input. Crashes, leaks and
// undefined behaviour come from the sanitizers.
//
// Settles give up after FuzzPassLimit passes instead of 20,000: an oscillating circuit would
// otherwise cost every input that finds one a second or more, and the passes beyond the first
// few hundred repeat what the first ones did.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "commands/circuitwindow.h"
#include "core/appcontext.h"
#include "core/engine.h"
#include "core/level.h"
#include "files/fileloadinfo.h"
#include "files/loader.h"
#include "files/saver.h"
#include "platform/scriptedhost.h"
#include "scratchbase.h"

namespace {

using namespace qel;

// One scratch folder per fuzzing process; the program's own files (clipboard, undo) go there
// too, through QEL_HOME.
class TScratch {
 public:
  TScratch() {
    Path = qel::fuzz::ScratchBase() / ("qel-fuzz-" + std::to_string(::getpid()));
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

void WriteBytes(const std::string& file, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A window without a screen, as the command-line tool has it. The fake clock of the scripted
// host never moves, so with a real interval the settles never stop to let events run.
constexpr int FuzzPassLimit = 200;

struct TSession {
  TSession() : Ctx(Host), Window(Ctx) {
    Ctx.EventIntervalMs = 15;
    Ctx.SettlePassLimit = FuzzPassLimit;
  }
  TGUIDeviceLst& Circuit() { return *Window.Circuit; }

  TScriptedHost Host;
  TAppContext Ctx;
  TCircuitWindow Window;
};

void MustHold(const TDeviceLst& k) {
  if (!k.Check().empty()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TScratch& scratch = Scratch();
  const std::string input = scratch.File("in.qel");
  const std::string saved = scratch.File("out.qel");
  WriteBytes(input, data, size);
  WriteBytes(scratch.File("m.qel"), data, size);

  {
    TSession s;
    TGUIDeviceLst& k = s.Circuit();
    LoadFromFile(k, MakeLoadInfo(input, false, false, true, false));
    MustHold(k);
    // A circuit that oscillates ran into the pass limit already; another settle of it would
    // only cost time.
    if (s.Ctx.LastSettlePasses < FuzzPassLimit) {
      Recalculate(k);
      MustHold(k);
    }
    if (SaveToFile(k, saved, false)) {
      TSession again;
      LoadFromFile(again.Circuit(), MakeLoadInfo(saved, false, false, true, false));
      MustHold(again.Circuit());
      // Nothing the writer writes may be skipped by the reader.
      if (again.Circuit().Count() != k.Count()) __builtin_trap();
    }

    // A paste of the same bytes into what was read.
    WriteBytes(ClipboardFileName(k), data, size);
    LoadFromFile(k, MakeLoadInfo("", false, false, true, false));
    MustHold(k);
  }
  return 0;
}
