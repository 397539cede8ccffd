#include "clisession.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "clilanguage.h"
#include "core/level.h"
#include "core/oscillation.h"
#include "editor/configuration.h"
#include "files/filecheck.h"
#include "files/loader.h"
#include "platform/fileio.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/portlib.h"

namespace qel::cli {

namespace {

// The program's start-up rule for a file named on the command line: FILE, or FILE.qel when
// FILE does not exist and has no extension.
bool ResolveStartFile(const std::string& arg, const TAppContext& ctx, std::string& file) {
  std::error_code ec;
  file = arg;
  if (std::filesystem::exists(file, ec)) return true;  // a folder or pipe is refused later
  const std::string name = ExtractFileName(arg);
  if (name.find('.') == std::string::npos) {
    file = arg + "." + ctx.Consts.FileExtension;
    if (std::filesystem::exists(file, ec)) return true;
  }
  std::fprintf(stderr, "%s%s\n", name.c_str(), ctx.Msgs.Get(3).c_str());
  return false;
}

// The environment a run depends on besides its arguments. The port library is bound only when
// QEL_PORT_LIBRARY names one, so a script never touches a printer port by accident. Random
// generators draw from a fixed seed unless QEL_RANDOM_SEED gives another, so that a run
// prints the same lines every time. QEL_REFERENCE_ENGINE runs the pass-by-pass reference
// engine (for benchmarks and comparisons; same results).
void ApplyEnvironment(TAppContext& ctx) {
  if (const char* lib = std::getenv("QEL_PORT_LIBRARY"); lib && *lib) {
    if (BindPortLibrary(lib) != TPortBindResult::Available)
      std::fprintf(stderr, "port I/O unavailable: %s\n", DefaultPortLibrary().Error.c_str());
  }
  const char* seed = std::getenv("QEL_RANDOM_SEED");
  ctx.Random.seed(static_cast<std::uint32_t>(StrToIntDef(seed ? seed : "", 1)));
  ctx.UseReferenceEngine = std::getenv("QEL_REFERENCE_ENGINE") != nullptr;
  // The desktop program's qel.ini (found the same way) names the folders macro elements and
  // data files are looked for in and whether saving keeps a backup, so a circuit that opens
  // in the window runs here too.
  const TConfigPlaces places = DefaultConfigPlaces(ctx.Consts);
  TConfiguration cfg = DefaultConfiguration(places);
  ReadConfiguration(places.ConfigFile, ctx.Consts, cfg);
  DefaultEmptyFolders(cfg, places);
  ApplyToSettings(cfg, ctx.Settings);
}

}  // namespace

TCliSession::TCliSession() : Ctx(Host), Window(Ctx) {
  Host.EchoMessages = true;
  ApplyCliLanguage(Ctx);
  // Only texts are shown: loads, edits and settles need not keep a picture up to date.
  Ctx.Headless = true;
  ApplyEnvironment(Ctx);
}

bool TCliSession::Load(const std::string& arg) {
  std::string file;
  if (!ResolveStartFile(arg, Ctx, file)) return false;
  if (const std::string problem = CircuitFileProblem(Ctx, file); !problem.empty()) {
    // The box's text as a line: without its leading line break.
    std::fprintf(stderr, "%s\n", problem.substr(problem.find_first_not_of("\r\n")).c_str());
    return false;
  }
  LastLoad = LoadCircuit(*Window.Circuit, MakeLoadInfo(file, false, false, true, false));
  LoadedFile = file;
  return LastLoad == TLoadResult::Read || LastLoad == TLoadResult::Stopped;
}

void ReportOscillation(const TAppContext& ctx) {
  if (ctx.LastSettlePasses < PassLimit || ctx.Oscillators.empty()) return;
  const std::string list = OscillatorList(ctx.Oscillators, ctx, ctx.Oscillators.size());
  std::fprintf(stderr, "oscillating: %s\n", list.c_str());
}

bool IsInputWord(const std::string& w) {
  if (w.empty() || w.size() > 8) return false;
  for (char c : w)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::int32_t InputWordValue(const std::string& word) {
  std::uint32_t v = 0;
  for (char c : word) {
    const auto u = static_cast<unsigned char>(c);
    const std::uint32_t d = u <= '9' ? u - '0' : (u | 0x20u) - 'a' + 10;
    v = (v << 4) | d;
  }
  return static_cast<std::int32_t>(v);
}

bool TInputWords::Next(std::string& word) {
  auto space = [](int c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  word.clear();
  int c = Get();
  while (c != EOF && space(c)) c = Get();
  if (c == EOF) return false;
  while (c != EOF && !space(c)) {
    word += static_cast<char>(c);
    c = Get();
  }
  return true;
}

int TInputWords::Get() {
  if (fPos == fEnd) {
    fPos = 0;
    fEnd = std::fread(fBuf, 1, sizeof fBuf, fIn);
    if (fEnd == 0) return EOF;
  }
  return static_cast<unsigned char>(fBuf[fPos++]);
}

}  // namespace qel::cli
