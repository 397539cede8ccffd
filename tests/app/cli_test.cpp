// qel-cli as scripts use it: output formats, exit codes and golden outputs, and the round
// trip of every sample through resave.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "clirun.h"
#include "platform/numtext.h"
#include "tempdir.h"

namespace qel::test {
namespace {

using TRun = TCliRun;

std::string Quote(const std::string& s) { return ShellQuote(s); }

// Runs qel-cli with `args` (already quoted where needed) and `input` on standard input;
// `env` holds further variable assignments for its environment; `cwd`, when given, is the
// folder it runs in.
TRun Cli(const std::string& args, const std::string& input = "", const std::string& env = "",
         const std::string& program = QEL_CLI, const std::string& cwd = "") {
  return RunCli(program, args, input, env, cwd);
}

std::string Sample(const std::string& name) { return Quote(std::string(QEL_SAMPLES) + "/" + name); }
std::string Data(const std::string& name) { return std::string(QEL_TEST_DATA) + "/cli/" + name; }
std::string Hostile(const std::string& name) {
  return std::string(QEL_TEST_DATA) + "/hostile/" + name;
}

// --language NAME takes NAME.LGF beside qel-cli: a copy of the program beside the German file.
TEST(Cli, LanguageGivesTheMessages) {
  TTempDir dir;
  const std::string cli = dir.File("qel-cli");
  std::filesystem::copy_file(QEL_CLI, cli);
  std::filesystem::copy_file(std::string(QEL_LANGUAGES) + "/Deutsch.LGF", dir.File("Deutsch.LGF"));
  const std::string latch = "table " + Sample("srlatch.qel");
  TRun r = Cli("--language Deutsch " + latch, "", "", cli);
  EXPECT_EQ(r.Code, 3);
  EXPECT_EQ(r.Err, "Die Schaltung hat kein statisches Verhalten.\n");
  r = Cli("--language deutsch table nowhere.qel", "", "", cli);
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err, "nowhere.qel nicht gefunden.\n");
  // A language that is not there is said once; the run goes on in English. Without the
  // option nothing changes, even with a language file beside the program.
  r = Cli("--language Klingon " + latch, "", "", cli);
  EXPECT_EQ(r.Code, 3);
  EXPECT_EQ(r.Err, "Languagefile " + dir.Path + "/Klingon.LGF not found.\n" +
                       "Circuit does not have static behavior.\n");
  EXPECT_EQ(Cli(latch, "", "", cli).Err, "Circuit does not have static behavior.\n");
  EXPECT_EQ(Cli("--language", "", "", cli).Code, 1);
  EXPECT_EQ(Cli("--language ../x " + latch, "", "", cli).Code, 3);
}

TEST(Cli, EvalPrintsOneLinePerState) {
  TRun r = Cli("eval " + Sample("halfadder.qel") + " 0 1 2 3 00000003");
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Out,
            "x=0 y=0 passes=2 changed=0 timeout=0\n"
            "x=0 y=0 passes=2 changed=0 timeout=0\n"
            "x=1 y=1 passes=2 changed=1 timeout=0\n"
            "x=2 y=1 passes=2 changed=1 timeout=0\n"
            "x=3 y=2 passes=2 changed=1 timeout=0\n"
            "x=3 y=2 passes=2 changed=0 timeout=0\n");
}

TEST(Cli, EvalReadsWordsFromStandardInput) {
  TRun r = Cli("eval " + Sample("halfadder.qel") + " 1 -", "2\n3   0\n");
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Out,
            "x=0 y=0 passes=2 changed=0 timeout=0\n"
            "x=1 y=1 passes=2 changed=1 timeout=0\n"
            "x=2 y=1 passes=2 changed=1 timeout=0\n"
            "x=3 y=2 passes=2 changed=1 timeout=0\n"
            "x=0 y=0 passes=2 changed=1 timeout=0\n");
}

// Words on standard input are split at any white space of the C locale, across the blocks
// they are read in; a word that is not hexadecimal stops the run after the lines before it.
TEST(Cli, StandardInputWordsAndTheirErrors) {
  const std::string start = "x=0 y=0 passes=2 changed=0 timeout=0\n";
  const std::string one = "x=1 y=1 passes=2 changed=1 timeout=0\n";
  const std::string three = "x=3 y=2 passes=2 changed=1 timeout=0\n";
  struct TCase {
    const char* Args;
    std::string Input;
    std::string Out;
    int Code;
    const char* Err;
  } cases[] = {
      {"-", "\t\r\n\v\f 1\r\n3\f", start + one + three, 0, ""},
      {"- -", "1 3", start + one + three, 0, ""},
      {"-", "", start, 0, ""},
      {"-", "1 3 12345678A 1", start + one + three, 1, "not a hexadecimal word: 12345678A\n"},
      {"-", "1 x", start + one, 1, "not a hexadecimal word: x\n"},
      {"- 3", "1", start + one + three, 0, ""},
  };
  for (const TCase& c : cases) {
    TRun r = Cli("eval " + Sample("halfadder.qel") + " " + c.Args, c.Input);
    EXPECT_EQ(r.Code, c.Code) << c.Args << " / " << c.Input;
    EXPECT_EQ(r.Out, c.Out) << c.Args << " / " << c.Input;
    EXPECT_EQ(r.Err, c.Err) << c.Args << " / " << c.Input;
  }
  // Far more than one block of input and of output: every word arrives whole, every line
  // is written.
  std::string input, expected = start;
  // Words 0, 3, 2, 1, 0, ...: each differs from the one before, except the first from the
  // state after loading.
  const std::string lines[4] = {"x=0 y=0 passes=2 changed=1 timeout=0\n", one,
                                "x=2 y=1 passes=2 changed=1 timeout=0\n", three};
  for (int i = 0; i < 20000; ++i) {
    const int word = (i * 7) % 4;
    input += std::string(static_cast<std::size_t>(i % 5), ' ') + "0000000" + std::to_string(word) +
             (i % 3 ? "\n" : "\t");
    expected += i == 0 ? start : lines[word];
  }
  TRun r = Cli("eval " + Sample("halfadder.qel") + " -", input);
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Out, expected);
}

// The reference engine, chosen by the environment, prints the same states: the same levels,
// passes, pass counts and timeouts, for adders of macro elements, a latch and an oscillator.
TEST(Cli, ReferenceEngineGivesTheSameStates) {
  const struct {
    const char* File;
    const char* Words;
  } cases[] = {
      {"adder8.qel", "64C8 FFFF 0 8001 1234 FF00 -"},
      {"srlatch.qel", "1 0 2 0 3 0 -"},
      {"ring.qel", "0 -"},
  };
  for (const auto& c : cases) {
    const std::string args = "eval " + Sample(c.File) + " " + c.Words;
    const TRun fast = Cli(args, "1 2 3\n");
    const TRun reference = Cli(args, "1 2 3\n", "QEL_REFERENCE_ENGINE=1");
    EXPECT_EQ(fast.Code, 0) << c.File << fast.Err;
    EXPECT_EQ(reference.Code, 0) << c.File << reference.Err;
    EXPECT_EQ(fast.Out, reference.Out) << c.File;
    EXPECT_NE(fast.Out.find("passes="), std::string::npos);
  }
}

TEST(Cli, FileRulesAndUsageErrors) {
  struct {
    std::string Args;
    int Code;
    std::string Err;
  } cases[] = {
      {"", 1, ""},
      {"frobnicate", 1, ""},
      {"eval " + Sample("halfadder.qel") + " 123456789", 1, ""},
      {"eval " + Sample("halfadder.qel") + " 0x1", 1, ""},
      {"eval " + Sample("halfadder.qel") + " ''", 1, ""},
      {"eval /no/such/thing", 2, "thing not found.\n"},
      {"eval /no/such/circuit.qel", 2, "circuit.qel not found.\n"},
      {"table", 1, ""},
      {"resave " + Sample("halfadder.qel"), 1, ""},
  };
  for (const auto& c : cases) {
    TRun r = Cli(c.Args);
    EXPECT_EQ(r.Code, c.Code) << c.Args;
    EXPECT_TRUE(r.Out.empty()) << c.Args;
    if (!c.Err.empty()) {
      EXPECT_EQ(r.Err, c.Err) << c.Args;
    }
    if (c.Code == 1) {
      EXPECT_NE(r.Err.find("usage:"), std::string::npos) << c.Args;
    }
  }
  // Without extension the .qel file is found.
  std::string noExt = std::string(QEL_SAMPLES) + "/halfadder";
  EXPECT_EQ(Cli("eval " + Quote(noExt)).Code, 0);
}

TEST(Cli, TablesMatchTheirGoldenFiles) {
  for (const char* name : {"halfadder", "fulladder", "adder4", "singleclamps"}) {
    TRun r = Cli("table " + Sample(std::string(name) + ".qel"));
    EXPECT_EQ(r.Code, 0) << name << r.Err;
    EXPECT_EQ(r.Out, TTempDir::ReadPath(Data(std::string(name) + ".table"))) << name;
  }
}

TEST(Cli, TableRefusalsAndMemory) {
  TTempDir dir;
  struct {
    std::string Text;
    int Code;
    std::string Err;
  } cases[] = {
      {"[dev0]\n", 2, "No external Clamping defined.\n"},
      {"[in]\nx0=\n", 2, "No external Output defined.\n"},
      {"[out]\ny0=\n", 2, "No external Input defined.\n"},
      {"[dev0]\nx0=-1\nx1=0\n[dev1]\nx0=-2\nx1=0\n[in]\nx0=\nx1=\n[out]\ny0=1\n", 3,
       "Circuit does not have static behavior.\n"},
  };
  for (const auto& c : cases) {
    TRun r = Cli("table " + Quote(dir.Write("c.qel", c.Text)));
    EXPECT_EQ(r.Code, c.Code) << c.Text;
    EXPECT_EQ(r.Err, c.Err) << c.Text;
    EXPECT_TRUE(r.Out.empty());
  }
  TRun latch = Cli("table " + Sample("srlatch.qel"));
  EXPECT_EQ(latch.Code, 3);
  EXPECT_EQ(latch.Err, "Circuit does not have static behavior.\n");
  std::string many = "[in]\n";
  for (int i = 0; i < 17; ++i) many += "x" + std::to_string(i) + "=\n";
  TRun r = Cli("table " + Quote(dir.Write("c.qel", many + "[out]\ny0=\n")));
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err, "The Statustable will consist of more than 65536 Rows.\n");
}

// A table or states that could not be written are not a success.
TEST(Cli, OutputThatCannotBeWrittenFails) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TTempDir dir;
  const std::string err = dir.File("stderr");
  for (const std::string& args :
       {"table " + Sample("adder8.qel"), "eval " + Sample("halfadder.qel") + " 1 2"}) {
    const int status =
        std::system((Quote(QEL_CLI) + " " + args + " >/dev/full 2>" + Quote(err)).c_str());
    ASSERT_TRUE(WIFEXITED(status)) << args;
    EXPECT_EQ(WEXITSTATUS(status), 2) << args;
    EXPECT_EQ(TTempDir::ReadPath(err), "cannot write standard output: No space left on device\n")
        << args;
  }
}

TEST(Cli, EverySampleSurvivesResave) {
  TTempDir dir;
  const std::string words = " 0 1 2 3 5 A 1F 7F 155 1FF AAAA FFFF";
  for (const auto& entry : std::filesystem::directory_iterator(QEL_SAMPLES)) {
    if (entry.path().extension() != ".qel") continue;
    const std::string name = entry.path().filename().string();
    const std::string original = Quote(entry.path().string());
    // Resaved next to the originals' copies, so macro files are found beside them.
    for (const auto& other : std::filesystem::directory_iterator(QEL_SAMPLES))
      std::filesystem::copy_file(other.path(), dir.File(other.path().filename().string()),
                                 std::filesystem::copy_options::overwrite_existing);
    TRun first = Cli("resave " + original + " " + Quote(dir.File("once-" + name)));
    ASSERT_EQ(first.Code, 0) << name << first.Err;
    TRun second =
        Cli("resave " + Quote(dir.File("once-" + name)) + " " + Quote(dir.File("twice-" + name)));
    ASSERT_EQ(second.Code, 0) << name << second.Err;
    EXPECT_EQ(dir.Read("once-" + name), dir.Read("twice-" + name)) << name;
    TRun a = Cli("eval " + original + words);
    TRun b = Cli("eval " + Quote(dir.File("once-" + name)) + words);
    EXPECT_EQ(a.Code, 0) << name << a.Err;
    EXPECT_EQ(a.Out, b.Out) << name;
    EXPECT_FALSE(a.Out.empty());
  }
}

// The output word of every line that `eval` printed.
std::vector<std::string> Outputs(const std::string& out) {
  std::vector<std::string> ys;
  std::size_t at = 0;
  while ((at = out.find(" y=", at)) != std::string::npos) {
    at += 3;
    ys.push_back(out.substr(at, out.find(' ', at) - at));
  }
  return ys;
}

// qel-cli reads the desktop program's qel.ini: a macro element's file is found in the
// configured project folder, and resave keeps the old file as FILE.bak unless backups are off.
TEST(Cli, ReadsTheFoldersAndBackupsOfTheConfiguration) {
  TTempDir home, circuits, project, empty;
  std::filesystem::copy_file(std::string(QEL_SAMPLES) + "/adder4.qel", circuits.File("adder4.qel"));
  std::filesystem::copy_file(std::string(QEL_SAMPLES) + "/fulladder.qel",
                             project.File("fulladder.qel"));
  const std::string env = "QEL_HOME=" + Quote(home.Path);
  auto configure = [&](const std::string& projectPath, const std::string& backups) {
    home.Write("qel.ini", "[cfg]\nProjectpath=" + projectPath + "\nLibrarypath=" + empty.Path +
                              "\nProjectlibrarypath=" + empty.Path + "\n" + backups);
  };
  const std::string adder = Quote(circuits.File("adder4.qel"));
  configure(project.Path, "");
  TRun found = Cli("eval " + adder + " 1F A5 FF", "", env);
  ASSERT_EQ(found.Code, 0) << found.Err;
  EXPECT_EQ(found.Out, Cli("eval " + Sample("adder4.qel") + " 1F A5 FF").Out);
  configure(empty.Path, "");
  TRun missing = Cli("eval " + adder + " 1F A5 FF", "", env);
  EXPECT_NE(missing.Code == 0 ? missing.Out : std::string(), found.Out);

  configure(project.Path, "");
  const std::string target = circuits.File("copy.qel");
  circuits.Write("copy.qel", "old contents\n");
  TRun saved = Cli("resave " + adder + " " + Quote(target), "", env);
  ASSERT_EQ(saved.Code, 0) << saved.Err;
  EXPECT_EQ(circuits.Read("copy.qel.bak"), "old contents\r\n");
  std::filesystem::remove(target + ".bak");
  configure(project.Path, "crbuf=0\n");
  ASSERT_EQ(Cli("resave " + adder + " " + Quote(target), "", env).Code, 0);
  EXPECT_FALSE(std::filesystem::exists(target + ".bak"));
}

// x0 low and high `cycles` times: a rising clock edge on every odd word.
std::string ClockWords(int cycles) {
  std::string words;
  for (int i = 0; i < cycles; ++i) words += " 1 0";
  return words;
}

// What the outputs show after each rising edge.
std::vector<std::string> AfterRisingEdges(const std::string& out) {
  const std::vector<std::string> ys = Outputs(out);
  std::vector<std::string> after;
  for (std::size_t i = 1; i < ys.size(); i += 2) after.push_back(ys[i]);
  return after;
}

// Input word: data + 256 * address + 0x10000 * r/w + 0x20000 * clk.
TEST(Cli, RamSampleIsWrittenAndReadThroughItsInputs) {
  TRun r =
      Cli("eval " + Sample("ram.qel") + " 10000 30000 12AB 212AB 112AB 10100 30100 11200 31200");
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  EXPECT_EQ(
      Outputs(r.Out), (std::vector<std::string>{"0",    // loaded: nothing read yet
                                                "0",    // read mode, no clock
                                                "48",   // cell 0 from ram.txt, an "H"
                                                "48",   // address 12, data AB, write mode
                                                "48",   // the write clock leaves the outputs alone
                                                "48",   // r/w back to read, no clock
                                                "48",   // address 1
                                                "65",   // cell 1 from ram.txt, an "e"
                                                "65",   // address 12, clock low
                                                "AB"})  // address 12 read back
  );
}

TEST(Cli, GateCounterCountsAndWrapsAndResets) {
  TRun r = Cli("eval " + Sample("counter4.qel") + ClockWords(17) + " 2 0 1");
  EXPECT_EQ(r.Code, 0) << r.Err;
  const std::vector<std::string> ys = Outputs(r.Out);
  ASSERT_EQ(ys.size(), 38u) << r.Out;
  EXPECT_EQ(ys[0], "0");  // the reset pulse of the load
  const std::vector<std::string> counts = AfterRisingEdges(r.Out);
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(counts[i], HexText((i + 1) & 15)) << "edge " << i + 1;
    EXPECT_EQ(ys[2 * i + 2], counts[i]) << "falling edge " << i + 1;  // only rising edges count
  }
  EXPECT_EQ(ys[35], "0");  // reset
  EXPECT_EQ(ys[37], "1");
  EXPECT_EQ(r.Out.find("timeout=1"), std::string::npos);
}

TEST(Cli, ShiftRegisterSampleReplaysItsDataFileInALoop) {
  TRun r = Cli("eval " + Sample("shiftreg.qel") + ClockWords(18));
  EXPECT_EQ(r.Code, 0) << r.Err;
  std::string played;
  for (const std::string& y : AfterRisingEdges(r.Out)) played += y;
  EXPECT_EQ(played, "314159265358979331");
}

TEST(Cli, SourceAndMeterSample) {
  TRun r = Cli("eval " + Sample("meter.qel") + " 1 0");
  EXPECT_EQ(r.Code, 0) << r.Err;
  // The source's stored value from the first settle on; y4 is the lamp's input.
  EXPECT_EQ(Outputs(r.Out), (std::vector<std::string>{"D", "1D", "D"}));
}

TEST(Cli, RandomNumbersRepeatForASeed) {
  const std::string args = "eval " + Sample("random.qel") + ClockWords(20);
  TRun first = Cli(args);
  TRun again = Cli(args);
  TRun other = Cli(args, "", "QEL_RANDOM_SEED=7");
  EXPECT_EQ(first.Code, 0) << first.Err;
  EXPECT_EQ(first.Out, again.Out);
  EXPECT_NE(first.Out, other.Out);
  std::set<std::string> seen;
  for (const std::string& y : AfterRisingEdges(first.Out)) {
    EXPECT_EQ(y.size(), 1u) << y;  // 0 to F
    seen.insert(y);
  }
  EXPECT_GT(seen.size(), 4u);
}

TEST(Cli, ClockedElementsDrivenFromTheInputsHaveNoStatusTable) {
  for (const char* name : {"shiftreg.qel", "random.qel", "counter4.qel"}) {
    TRun r = Cli("table " + Sample(name));
    EXPECT_EQ(r.Code, 3) << name;
    EXPECT_EQ(r.Err, "Circuit does not have static behavior.\n") << name;
    EXPECT_TRUE(r.Out.empty()) << name;
  }
}

TEST(Cli, PortLibraryIsBoundOnlyWhenNamed) {
  TTempDir dir;
  std::string out = "[dev0]\ntype=14\nid=0\n";
  for (int i = 0; i < 13; ++i) out += "x" + std::to_string(i) + "=" + std::to_string(-i - 1) + "\n";
  out += "[in]\n";
  for (int i = 0; i < 13; ++i) out += "x" + std::to_string(i) + "=\n";
  std::string in = "[dev0]\ntype=13\nid=0\nx0=-1\n[in]\nx0=\n[out]\n";
  for (int i = 0; i < 17; ++i)
    in += "y" + std::to_string(i) + "=0\ny" + std::to_string(i) + "y=" + std::to_string(i) + "\n";
  const std::string outFile = Quote(dir.Write("out.qel", out));
  const std::string inFile = Quote(dir.Write("in.qel", in));
  const std::string log = dir.File("ports.log");
  const std::string fake = "QEL_PORT_LIBRARY=" + Quote(QEL_FAKEPORT) +
                           " QEL_FAKEPORT_LOG=" + Quote(log) +
                           " QEL_FAKEPORT_REGISTERS=378=12,37A=FF,379=87";

  // Data A5C, then a rising clk (x12): the data byte, then the control nibble.
  TRun r = Cli("eval " + outFile + " A5C 1A5C", "", fake);
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  EXPECT_EQ(TTempDir::ReadPath(log), "out 378 5C\nout 37A A\n");
  r = Cli("eval " + inFile + " 0 1", "", fake);
  EXPECT_EQ(Outputs(r.Out), (std::vector<std::string>{"0", "0", "10F12"}));
  EXPECT_EQ(TTempDir::ReadPath(log), "out 378 5C\nout 37A A\nin 378\nin 37A\nin 379\n");

  // Without the variable no library is loaded: the clock edges do nothing.
  std::filesystem::remove(log);
  const std::string unnamed = " QEL_FAKEPORT_LOG=" + Quote(log);
  EXPECT_EQ(Outputs(Cli("eval " + inFile + " 0 1", "", unnamed).Out),
            (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_EQ(Cli("eval " + outFile + " A5C 1A5C", "", unnamed).Code, 0);
  EXPECT_FALSE(std::filesystem::exists(log));

  // A library that does not load, or lacks the port functions, leaves port I/O unavailable.
  for (const char* lib : {"/no/such/libport.so", "libc.so.6"}) {
    r = Cli("eval " + inFile + " 0 1", "", std::string("QEL_PORT_LIBRARY=") + lib);
    EXPECT_EQ(r.Code, 0) << lib;
    EXPECT_EQ(r.Err.rfind("port I/O unavailable: ", 0), 0u) << lib << r.Err;
    EXPECT_EQ(Outputs(r.Out), (std::vector<std::string>{"0", "0", "0"})) << lib;
  }
}

// What the file info window shows, for every sample: dates, the login name and the samples
// folder vary from machine to machine and are masked.
TEST(Cli, InfoOfEverySample) {
  const std::regex date(R"(\d\d\.\d\d\.\d\d(\d\d)?  \d\d:\d\d)");
  const std::regex user("User:  [^\n]*");
  int samples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(QEL_SAMPLES)) {
    if (entry.path().extension() != ".qel") continue;
    ++samples;
    const std::string name = entry.path().stem().string();
    TRun r = Cli("info " + Quote(entry.path().string()));
    EXPECT_EQ(r.Code, 0) << name << r.Err;
    std::string out = r.Out;
    for (std::size_t at; (at = out.find(QEL_SAMPLES)) != std::string::npos;)
      out.replace(at, std::string(QEL_SAMPLES).size(), "<samples>");
    out = std::regex_replace(std::regex_replace(out, date, "<date>"), user, "User:  <user>");
    EXPECT_EQ(out, TTempDir::ReadPath(Data(name + ".info"))) << name;
  }
  EXPECT_GT(samples, 0);
}

TEST(Cli, InfoErrors) {
  EXPECT_EQ(Cli("info").Code, 1);
  TRun r = Cli("info /no/such/file");
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err, "file not found.\n");
  // A circuit without the ".qel" is found as the program finds it.
  EXPECT_EQ(Cli("info " + Sample("halfadder")).Out, Cli("info " + Sample("halfadder.qel")).Out);
}

}  // namespace
}  // namespace qel::test

namespace qel::test {
namespace {

// Width and height of a PNG file, from its header.
bool PngSize(const std::string& bytes, int& w, int& h) {
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return false;
  auto be = [&](std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) |
           (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) |
           static_cast<unsigned char>(bytes[at + 3]);
  };
  w = be(16);
  h = be(20);
  return true;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(CliPrint, EverySampleToPdfSvgAndPng) {
  TTempDir dir;
  for (const auto& entry : std::filesystem::directory_iterator(QEL_SAMPLES)) {
    if (entry.path().extension() != ".qel") continue;
    const std::string name = entry.path().stem().string();
    for (const char* ext : {".pdf", ".svg", ".png"}) {
      const std::string out = dir.File(name + ext);
      TRun r = Cli("print " + Quote(entry.path().string()) + " " + Quote(out));
      ASSERT_EQ(r.Code, 0) << name << ext << ": " << r.Err;
      EXPECT_EQ(r.Err, "") << name << ext;
      const std::string bytes = TTempDir::ReadPath(out);
      if (std::string(ext) == ".pdf") {
        EXPECT_EQ(bytes.rfind("%PDF", 0), 0u) << name;
        // One page, A4 landscape: wider than high.
        EXPECT_EQ(Count(bytes, "/Type /Page\n"), 1) << name;
        EXPECT_NE(bytes.find("/MediaBox [0 0 842.000000 595.000000]"), std::string::npos) << name;
      } else if (std::string(ext) == ".svg") {
        EXPECT_NE(bytes.find("<svg"), std::string::npos) << name;
        EXPECT_NE(bytes.find("</svg>"), std::string::npos) << name;
      } else {
        int w = 0, h = 0;
        ASSERT_TRUE(PngSize(bytes, w, h)) << name;
        EXPECT_EQ(w, 1446);
        EXPECT_EQ(h, 1008);
      }
    }
  }
}

TEST(CliPrint, WordsSetTheLevelsOnPaperAndScaleSizesThePicture) {
  TTempDir dir;
  const std::string low = dir.File("low.svg"), high = dir.File("high.svg");
  ASSERT_EQ(Cli("print " + Sample("halfadder.qel") + " " + Quote(low)).Code, 0);
  ASSERT_EQ(Cli("print " + Sample("halfadder.qel") + " " + Quote(high) + " --words 3").Code, 0);
  // Bold clamp names only where a clamp is HIGH: none with both inputs low.
  const std::string lowText = TTempDir::ReadPath(low), highText = TTempDir::ReadPath(high);
  EXPECT_LT(Count(lowText, "font-weight=\"700\""), Count(highText, "font-weight=\"700\""));

  const std::string big = dir.File("big.png");
  TRun r = Cli("print " + Sample("halfadder.qel") + " " + Quote(big) + " --scale 2 --words 1 2");
  ASSERT_EQ(r.Code, 0) << r.Err;
  int w = 0, h = 0;
  ASSERT_TRUE(PngSize(TTempDir::ReadPath(big), w, h));
  EXPECT_EQ(w, 2892);
  EXPECT_EQ(h, 2016);
}

TEST(CliPrint, RefusalsLeaveNoFileBehind) {
  TTempDir dir;
  const std::string empty = dir.Write("empty.qel", "[general]\n");
  const std::string kept = dir.Write("kept.pdf", "old page", false);
  struct {
    std::string Args;
    int Code;
    std::string Err;
  } cases[] = {
      {Quote(empty) + " " + Quote(kept), 2, "nothing to print\n"},
      {Sample("halfadder.qel") + " " + Quote(dir.File("page.doc")), 1,
       "cannot print to " + dir.File("page.doc") + ": the name must end in .pdf, .svg or .png\n"},
      {Sample("halfadder.qel") + " " + Quote(dir.File("missing/page.pdf")), 2,
       "cannot write " + dir.File("missing/page.pdf") + ": No such file or directory\n"},
      {Sample("halfadder.qel") + " " + Quote(kept) + " --scale 0", 1, ""},
      {Sample("halfadder.qel") + " " + Quote(kept) + " --words 123456789", 1,
       "not a hexadecimal word: 123456789\n"},
      {Sample("nothere.qel") + " " + Quote(kept), 2, "nothere.qel not found.\n"},
  };
  for (const auto& c : cases) {
    TRun r = Cli("print " + c.Args);
    EXPECT_EQ(r.Code, c.Code) << c.Args;
    if (!c.Err.empty()) {
      EXPECT_EQ(r.Err, c.Err) << c.Args;
    }
    EXPECT_EQ(dir.Read("kept.pdf"), "old page") << c.Args;
  }
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path))
    names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"empty.qel", "kept.pdf"}));
}

}  // namespace
}  // namespace qel::test

namespace qel::test {
namespace {

// Files and targets that broke qel before, each run through qel-cli in a scratch folder that
// holds a copy of tests/data/hostile: the exit code, a piece of standard error, and the file
// that must come out of it byte for byte as it went in.
struct THostileCase {
  std::string Name;
  // Prepares the scratch folder and returns the arguments of qel-cli.
  std::function<std::string(const TTempDir&)> Setup;
  int Code;
  std::string Message;
  std::string Untouched;  // a file of the scratch folder, "" for none
};

std::string Resave(const TTempDir& dir, const std::string& in, const std::string& out) {
  return "resave " + Quote(dir.File(in)) + " " + Quote(dir.File(out));
}

// A chain n0.qel -> n1.qel -> ... of `depth` macro files, the last one a gate.
void NestedFiles(const TTempDir& dir, int depth) {
  for (int i = 0; i < depth; ++i)
    dir.Write("n" + std::to_string(i) + ".qel",
              "[dev0]\ntype=5\nfile=n" + std::to_string(i + 1) + ".qel\nid=0\n[in]\nx0=\n");
  dir.Write("n" + std::to_string(depth) + ".qel", "[dev0]\ntype=0\nid=0\nx0=-1\n[in]\nx0=\n");
}

const std::vector<THostileCase>& HostileCases() {
  static const std::vector<THostileCase> cases = {
      // Loads that stop are never saved, not even under another name.
      {"macro that contains itself",
       [](const TTempDir& d) { return Resave(d, "selfmacro.qel", "selfmacro.qel"); }, 5,
       "Element cannot contain itself: selfmacro.qel", "selfmacro.qel"},
      {"macro without a file name",
       [](const TTempDir& d) { return Resave(d, "emptymacroname.qel", "emptymacroname.qel"); }, 5,
       "Failure while creating Element.", "emptymacroname.qel"},
      {"nesting deeper than 200 levels",
       [](const TTempDir& d) {
         NestedFiles(d, 205);
         return Resave(d, "n0.qel", "n0.qel");
       },
       5, "Element nesting deeper than 200 levels: ", "n0.qel"},
      {"stopped load into another file",
       [](const TTempDir& d) { return Resave(d, "selfmacro.qel", "other.qel"); }, 5,
       "nothing written", ""},
      // Input that is no circuit.
      {"binary input", [](const TTempDir& d) { return "eval " + Quote(d.File("binary.qel")); }, 2,
       "is not a circuit file.", "binary.qel"},
      {"text without a section",
       [](const TTempDir& d) { return "eval " + Quote(d.File("nosection.qel")); }, 2,
       "is not a circuit file.", "nosection.qel"},
      {"folder as input", [](const TTempDir& d) { return "eval " + Quote(d.File("parts")); }, 2,
       "is a folder, not a circuit file.", ""},
      {"pipe as input",
       [](const TTempDir& d) {
         ::mkfifo(d.File("pipe.qel").c_str(), 0600);
         return "eval " + Quote(d.File("pipe.qel"));
       },
       2, "is not a circuit file.", ""},
      {"more than 1,000,000 elements",
       [](const TTempDir& d) {
         std::string text;
         for (int i = 0; i <= 1000000; ++i) text += "[dev" + std::to_string(i) + "]\n";
         d.Write("million.qel", text, false);
         return Resave(d, "million.qel", "million.qel");
       },
       2, "holds more than 1000000 elements and is not loaded.", "million.qel"},
      // Targets that are no regular file are refused untouched, without blocking.
      {"pipe as target",
       [](const TTempDir& d) {
         ::mkfifo(d.File("out.qel").c_str(), 0600);
         return Resave(d, "cronly.qel", "out.qel");
       },
       2, "out.qel kann nicht geschrieben werden: ", ""},
      {"folder as target", [](const TTempDir& d) { return Resave(d, "cronly.qel", "parts"); }, 2,
       "parts is a folder, not a file", "parts/half.qel"},
      // Macro and data files that are something else are named for what they are.
      {"device as macro file",
       [](const TTempDir& d) { return "eval " + Quote(d.File("devicemacro.qel")); }, 0,
       "File /dev/zero is a device, not a file.", "devicemacro.qel"},
      // Files that load: odd line ends, far-out coordinates.
      {"CR-only line ends", [](const TTempDir& d) { return "eval " + Quote(d.File("cronly.qel")); },
       0, "", "cronly.qel"},
      {"coordinates near 2^31",
       [](const TTempDir& d) { return Resave(d, "hugecoordinates.qel", "huge-out.qel"); }, 0, "",
       "hugecoordinates.qel"},
  };
  return cases;
}

TEST(Cli, HostileFilesAndTargets) {
  for (const THostileCase& c : HostileCases()) {
    SCOPED_TRACE(c.Name);
    TTempDir dir;
    std::filesystem::copy(std::string(QEL_TEST_DATA) + "/hostile", dir.Path,
                          std::filesystem::copy_options::recursive);
    const std::string args = c.Setup(dir);
    const std::string before = c.Untouched.empty() ? "" : dir.Read(c.Untouched);
    const auto filesBefore = std::distance(std::filesystem::directory_iterator(dir.Path), {});
    TRun r = Cli(args);
    EXPECT_EQ(r.Code, c.Code) << r.Err;
    EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    if (!c.Untouched.empty()) {
      EXPECT_EQ(dir.Read(c.Untouched), before);
    }
    // A refusal creates nothing (no output, no temporary file).
    if (c.Code != 0) {
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path), {}), filesBefore);
    }
  }
}

// Elements that share an id, or whose id the reader could not take back (2147483647, negative),
// get new ids; connections naming an id keep going to its first holder; the resaved file
// behaves as the original and holds every element.
TEST(Cli, DuplicateAndOutOfRangeIdsSurviveResave) {
  TTempDir dir;
  const std::string words = " 0 1 2 3";
  for (const std::string name : {"duplicateids.qel", "outofrangeids.qel"}) {
    SCOPED_TRACE(name);
    TRun first = Cli("resave " + Quote(Hostile(name)) + " " + Quote(dir.File(name)));
    ASSERT_EQ(first.Code, 0) << first.Err;
    const std::string saved = dir.Read(name);
    EXPECT_EQ(saved.find("dev2147483647"), std::string::npos);
    EXPECT_EQ(saved.find("[dev-"), std::string::npos);
    TRun a = Cli("eval " + Quote(Hostile(name)) + words);
    TRun b = Cli("eval " + Quote(dir.File(name)) + words);
    EXPECT_EQ(a.Out, b.Out);
    TRun again = Cli("resave " + Quote(dir.File(name)) + " " + Quote(dir.File("again.qel")));
    ASSERT_EQ(again.Code, 0);
    EXPECT_EQ(dir.Read("again.qel"), saved);
  }
  // Three elements in, three sections out; the second holder of id 0 got id 3.
  const std::string dup = dir.Read("duplicateids.qel");
  EXPECT_NE(dup.find("[dev0]"), std::string::npos);
  EXPECT_NE(dup.find("[dev2]"), std::string::npos);
  EXPECT_NE(dup.find("[dev3]\r\ntype=3\r\nid=3\r\n"), std::string::npos);
  // y0 = xor, y1 = nor of (xor, xor): the third gate reads the first holder of id 0.
  EXPECT_EQ(Outputs(Cli("eval " + Quote(dir.File("duplicateids.qel")) + " 0 1 3").Out),
            (std::vector<std::string>{"2", "2", "1", "2"}));
}

// Text outside CP1252 makes the whole file UTF-8 instead of turning into "?".
TEST(Cli, TextOutsideCp1252IsWrittenAsUtf8) {
  TTempDir dir;
  ASSERT_EQ(Cli("resave " + Quote(Hostile("utf8labels.qel")) + " " + Quote(dir.File("u.qel"))).Code,
            0);
  const std::string saved = dir.Read("u.qel");
  EXPECT_NE(saved.find("x0Label=\xE6\x97\xA5\xE6\x9C\xAC\r\n"), std::string::npos);
  EXPECT_NE(saved.find("y0Label=\xC3\xA4\xE2\x82\xAC\r\n"), std::string::npos);
  EXPECT_NE(saved.find("description=\xCE\xA9 "), std::string::npos);
  EXPECT_EQ(saved.find('?'), std::string::npos);
  ASSERT_EQ(Cli("resave " + Quote(dir.File("u.qel")) + " " + Quote(dir.File("v.qel"))).Code, 0);
  EXPECT_EQ(dir.Read("v.qel"), saved);
  // Text that fits stays CP1252: the "ä" of a sample becomes one byte.
  dir.Write("latin.qel", "[general]\ndescription=\xC3\xA4\n");
  ASSERT_EQ(Cli("resave " + Quote(dir.File("latin.qel")) + " " + Quote(dir.File("l.qel"))).Code, 0);
  EXPECT_NE(dir.Read("l.qel").find("description=\xE4\r\n"), std::string::npos);
}

// A macro path with a folder part starts from the folder of the circuit that names it,
// wherever qel-cli runs; a decoy at the same path below the current folder is not read.
TEST(Cli, RelativeMacroPathsStartFromTheNamingCircuit) {
  TTempDir decoy;
  std::filesystem::create_directories(decoy.File("parts"));
  std::filesystem::copy_file(std::string(QEL_SAMPLES) + "/srlatch.qel",
                             decoy.File("parts/half.qel"),
                             std::filesystem::copy_options::overwrite_existing);
  const std::string words = " 0 1 2 3";
  TRun fromData =
      Cli("eval " + Quote(Hostile("relativemacro.qel")) + words, "", "", QEL_CLI, QEL_TEST_DATA);
  TRun fromDecoy =
      Cli("eval " + Quote(Hostile("relativemacro.qel")) + words, "", "", QEL_CLI, decoy.Path);
  TRun half = Cli("eval " + Sample("halfadder.qel") + words);
  EXPECT_EQ(fromData.Code, 0) << fromData.Err;
  EXPECT_TRUE(fromData.Err.empty()) << fromData.Err;
  EXPECT_EQ(Outputs(fromData.Out), Outputs(half.Out));
  EXPECT_EQ(fromDecoy.Out, fromData.Out);
}

// A save removes the temporary files that killed saves left in the target's folder, and only
// those: not one of a running process, nor a file that merely looks alike.
TEST(Cli, ResaveRemovesTemporariesOfDeadSaves) {
  TTempDir dir;
  // Process ids above the kernel's limit (4194304 at most) belong to no process.
  const std::string dead = ".out.qel.qelsave-99999999-0";
  const std::string live = ".out.qel.qelsave-" + std::to_string(::getpid()) + "-3";
  const std::string alike = "out.qel.qelsave-99999999-0";
  for (const std::string& name : {dead, live, alike}) dir.Write(name, "partial");
  ASSERT_EQ(Cli("resave " + Sample("halfadder.qel") + " " + Quote(dir.File("out.qel"))).Code, 0);
  EXPECT_FALSE(std::filesystem::exists(dir.File(dead)));
  EXPECT_TRUE(std::filesystem::exists(dir.File(live)));
  EXPECT_TRUE(std::filesystem::exists(dir.File(alike)));
}

}  // namespace
}  // namespace qel::test
