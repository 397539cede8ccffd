// qel-cli: the headless tool. Loads circuits as the desktop program does and prints what its
// window would show. Scripts depend on the output formats and exit codes:
//   0 success, 1 usage error, 2 file or refusal error, 3 a status table of a circuit that
//   has memory, 5 resave of a circuit whose load stopped early (nothing written).

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "clicommands.h"
#include "clihelp.h"
#include "cliinfo.h"
#include "clilanguage.h"
#include "clisession.h"
#include "commands/circuitwindow.h"
#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/engine.h"
#include "core/nor.h"
#include "files/saver.h"
#include "printcommand.h"
#include "statustable/statustable.h"

namespace {

using namespace qel;

constexpr int ExitOk = 0;
constexpr int ExitUsage = 1;
constexpr int ExitFile = 2;
constexpr int ExitNotStatic = 3;
constexpr int ExitIncomplete = 5;

int Usage() {
  PrintSynopses(stderr);
  return ExitUsage;
}

// A box's text as a line of standard error: without its leading line break.
std::string BoxText(const std::string& text) {
  std::size_t start = text.find_first_not_of("\r\n");
  return start == std::string::npos ? std::string() : text.substr(start);
}

// The state lines, gathered into one buffer and handed to stdio in large pieces: formatting
// and writing a line each through printf would cost as much as a settle of a small circuit.
class TStateLines {
 public:
  TStateLines() { fText.reserve(Capacity); }
  ~TStateLines() { Flush(); }
  TStateLines(const TStateLines&) = delete;
  TStateLines& operator=(const TStateLines&) = delete;

  void Add(TDeviceLst& k, int passes) {
    fText += "x=";
    Hex(static_cast<std::uint32_t>(k.InputPanel->ReadValue()));
    fText += " y=";
    Hex(static_cast<std::uint32_t>(k.OutputPanel->ReadValue()));
    fText += " passes=";
    Decimal(passes);
    fText += " changed=";
    Decimal(k.PassCount);
    fText += passes >= PassLimit ? " timeout=1\n" : " timeout=0\n";
    if (fText.size() >= Capacity - 128) Flush();
  }
  void Flush() {
    if (fText.empty()) return;
    std::fwrite(fText.data(), 1, fText.size(), stdout);
    fText.clear();
  }

 private:
  static constexpr std::size_t Capacity = 1 << 16;
  // As HexText: upper case, no leading zeros.
  void Hex(std::uint32_t v) {
    char buf[8];
    int n = 0;
    do {
      buf[n++] = "0123456789ABCDEF"[v & 15u];
      v >>= 4;
    } while (v);
    while (n > 0) fText += buf[--n];
  }
  void Decimal(int v) {
    char buf[12];
    auto* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    fText.append(buf, end);
  }
  std::string fText;
};

int Eval(int argc, char** argv) {
  if (argc < 3) return Usage();
  for (int i = 3; i < argc; ++i)
    if (std::strcmp(argv[i], "-") != 0 && !cli::IsInputWord(argv[i])) return Usage();
  cli::TCliSession s;
  if (!s.Load(argv[2])) return ExitFile;
  TGUIDeviceLst& k = s.Circuit();
  TStateLines lines;
  lines.Add(k, s.Ctx.LastSettlePasses);
  cli::ReportOscillation(s.Ctx);
  auto apply = [&](const std::string& word) {
    k.InputPanel->WriteValue(cli::InputWordValue(word));
    lines.Add(k, Recalculate(k));
    cli::ReportOscillation(s.Ctx);
  };
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "-") != 0) {
      apply(argv[i]);
      continue;
    }
    std::string word;
    cli::TInputWords reader(stdin);
    while (reader.Next(word)) {
      if (!cli::IsInputWord(word)) {
        lines.Flush();
        std::fflush(stdout);
        std::fprintf(stderr, "not a hexadecimal word: %s\n", word.c_str());
        return ExitUsage;
      }
      apply(word);
    }
  }
  return ExitOk;
}

int Table(int argc, char** argv) {
  if (argc != 3) return Usage();
  cli::TCliSession s;
  if (!s.Load(argv[2])) return ExitFile;
  s.Host.EchoMessages = false;  // the outcome decides what is printed
  const std::size_t before = s.Host.Messages.size();
  TStatusTable table;
  const TTableOutcome outcome = MakeCircuitTable(s.Circuit(), s.Circuit(), s.Window, table, false);
  switch (outcome) {
    case TTableOutcome::Shown: {
      const std::string text = table.CopyText(1, table.RowCount() - 1, "\n");
      std::fwrite(text.data(), 1, text.size(), stdout);
      return ExitOk;
    }
    case TTableOutcome::NotStatic:
      std::fprintf(stderr, "%s\n", s.Ctx.Msgs.Get(174).c_str());
      return ExitNotStatic;
    default:
      if (s.Host.Messages.size() > before)
        std::fprintf(stderr, "%s\n", BoxText(s.Host.Messages.back().Text).c_str());
      return ExitFile;
  }
}

int Resave(int argc, char** argv) {
  if (argc != 4) return Usage();
  cli::TCliSession s;
  if (!s.Load(argv[2])) return ExitFile;
  if (s.LastLoad == TLoadResult::Stopped) {
    // Saving part of a circuit would lose the rest, wherever it went.
    const std::string status = s.Host.StatusField(0);
    if (status.find_first_not_of(' ') != std::string::npos)
      std::fprintf(stderr, "%s\n", status.c_str());
    std::fprintf(stderr, "%s was not loaded completely; nothing written.\n", s.LoadedFile.c_str());
    return ExitIncomplete;
  }
  s.Circuit().Modified = false;
  return SaveToFile(s.Circuit(), argv[3], false) ? ExitOk : ExitFile;
}

// A half adder built in code: y0 = x0 xor x1, y1 = x0 and x1, for every input word.
int Demo() {
  cli::TCliSession s;
  TGUIDeviceLst& k = s.Circuit();
  TClamp* x0 = k.InputPanel->AddClamp(true);
  TClamp* x1 = k.InputPanel->AddClamp(true);
  TClamp* sum = k.OutputPanel->AddClamp(true);
  TClamp* carry = k.OutputPanel->AddClamp(true);
  auto gate = [&](std::uint8_t kind) {
    auto* g = new TNOR(k.Board, s.Ctx, k.NextId(), kind, &k);
    g->Visible = true;
    k.Add(g);
    g->In0->Source = x0;
    g->In1->Source = x1;
    return g;
  };
  sum->Source = gate(dkXor)->Out;
  carry->Source = gate(dkAnd)->Out;
  TStateLines lines;
  lines.Add(k, Recalculate(k));
  for (std::int32_t word = 0; word < 4; ++word) {
    k.InputPanel->WriteValue(word);
    lines.Add(k, Recalculate(k));
  }
  return ExitOk;
}

// Output that did not reach its file (a full disk, say) is incomplete: the run has failed,
// whatever the command made of it.
int AfterOutput(int code) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return code;
  std::fprintf(stderr, "cannot write standard output: %s\n", std::strerror(errno));
  return code == ExitOk ? ExitFile : code;
}

bool IsHelp(const char* arg) {
  return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
}

int Run(int argc, char** argv) {
  if (!TakeLanguageOption(argc, argv) || argc < 2) return Usage();
  const std::string command = argv[1];
  if (IsHelp(argv[1])) return argc == 2 && PrintHelp(stdout) ? ExitOk : Usage();
  if (argc == 3 && IsHelp(argv[2])) return PrintHelp(stdout, command) ? ExitOk : Usage();
  if (command == "eval") return Eval(argc, argv);
  if (command == "table") return Table(argc, argv);
  if (command == "resave") return Resave(argc, argv);
  if (command == "info") return InfoCommand(argc, argv);
  if (command == "demo" && argc == 2) return Demo();
  if (command == "print") {
    std::unique_ptr<cli::TCliSession> s;
    return PrintCommand(argc, argv, [&s](const std::string& file) -> TGUIDeviceLst* {
      s = std::make_unique<cli::TCliSession>();
      return s->Load(file) ? &s->Circuit() : nullptr;
    });
  }
  if (command == "test") return cli::TestCommand(argc, argv);
  if (command == "trace") return cli::TraceCommand(argc, argv);
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  std::ios::sync_with_stdio(false);
  return AfterOutput(Run(argc, argv));
}
