// qel-cli trace FILE [--all-levels] [--passes] [-o OUT.vcd] WORD...: applies the input words as
// eval does and records every settle as a waveform (core/vcdrecorder.h), to OUT.vcd or to
// standard output. A WORD "-" reads further words from standard input. Exit codes: 0 the
// recording is complete, 1 usage, 2 the circuit could not be loaded or the file not written.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "clicommands.h"
#include "clisession.h"
#include "core/clamppanel.h"
#include "core/engine.h"
#include "core/vcdrecorder.h"

namespace qel::cli {

namespace {

int TraceUsage() {
  std::fputs("usage: qel-cli trace FILE [--all-levels] [--passes] [-o OUT.vcd] WORD ...\n", stderr);
  return ExitUsage;
}

}  // namespace

int TraceCommand(int argc, char** argv) {
  if (argc < 3) return TraceUsage();
  TVcdRecorder::TOptions options;
  std::string out = "-";
  std::vector<std::string> words;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--all-levels") {
      options.AllLevels = true;
    } else if (a == "--passes") {
      options.Passes = true;
    } else if (a == "-o") {
      if (++i >= argc) return TraceUsage();
      out = argv[i];
    } else if (a == "-" || IsInputWord(a)) {
      words.push_back(a);
    } else {
      return TraceUsage();
    }
  }
  TCliSession s;
  if (!s.Load(argv[2])) return ExitFile;
  TGUIDeviceLst& k = s.Circuit();
  TVcdRecorder recorder(s.Ctx);
  bool failed = false;
  recorder.OnFailed = [&](const std::string& error) {
    std::fprintf(stderr, "recording stopped: %s\n", error.c_str());
    failed = true;
  };
  if (!recorder.Start(k, out, options)) {
    if (!failed) std::fprintf(stderr, "%s\n", recorder.Error.c_str());
    return ExitFile;
  }
  s.Ctx.SettleObserver = &recorder;
  auto apply = [&](const std::string& word) {
    k.InputPanel->WriteValue(InputWordValue(word));
    Recalculate(k);
    ReportOscillation(s.Ctx);
  };
  for (const std::string& word : words) {
    if (failed) break;
    if (word != "-") {
      apply(word);
      continue;
    }
    TInputWords reader(stdin);
    std::string w;
    while (!failed && reader.Next(w)) {
      if (!IsInputWord(w)) {
        recorder.Stop();
        std::fprintf(stderr, "not a hexadecimal word: %s\n", w.c_str());
        return ExitUsage;
      }
      apply(w);
    }
  }
  if (failed) return ExitFile;
  if (!recorder.Stop()) {
    std::fprintf(stderr, "recording stopped: %s\n", recorder.Error.c_str());
    return ExitFile;
  }
  return ExitOk;
}

}  // namespace qel::cli
