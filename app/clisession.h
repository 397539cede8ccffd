#pragma once
// What the qel-cli commands share: a session without a screen (a scripted host that echoes
// boxes to standard error, a context, a circuit window), the start-up file rule, the
// environment a run depends on, and the hexadecimal input words of eval and trace.

#include <cstdint>
#include <cstdio>
#include <string>

#include "commands/circuitwindow.h"
#include "core/appcontext.h"
#include "files/loader.h"
#include "platform/scriptedhost.h"

namespace qel::cli {

constexpr int ExitOk = 0;
constexpr int ExitUsage = 1;
constexpr int ExitFile = 2;

struct TCliSession {
  TCliSession();
  // Loads FILE (or FILE.qel) into the window's circuit as the desktop program loads its
  // start-up file; false (message on standard error) when it is not found or not read. A
  // folder, pipe or binary file is refused, as the window refuses it, rather than read as an
  // empty circuit. A load that stopped early counts as read: LastLoad tells.
  bool Load(const std::string& arg);
  TGUIDeviceLst& Circuit() { return *Window.Circuit; }

  TScriptedHost Host;
  TAppContext Ctx;
  TCircuitWindow Window;
  TLoadResult LastLoad = TLoadResult::Missing;
  std::string LoadedFile;
};

// After a settle that reached the pass limit: "oscillating: ID KIND, ..." on standard error,
// naming every element whose outputs still changed in its last passes.
void ReportOscillation(const TAppContext& ctx);

// 1 to 8 hexadecimal digits.
bool IsInputWord(const std::string& w);
// The value of a word IsInputWord accepted.
std::int32_t InputWordValue(const std::string& word);

// The next white-space separated word of a stream (white space of the C locale), read in
// blocks; false at the end of input.
class TInputWords {
 public:
  explicit TInputWords(std::FILE* in) : fIn(in) {}
  bool Next(std::string& word);

 private:
  int Get();
  std::FILE* fIn;
  char fBuf[1 << 16];
  std::size_t fPos = 0, fEnd = 0;
};

}  // namespace qel::cli
