// qel-cli beyond eval: test vectors, waveforms read back and checked against eval, and the
// oscillation report of a timeout.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "clirun.h"
#include "tempdir.h"

namespace qel::test {
namespace {

// Every command goes through one string: the tests quote each path with ShellQuote so that spaces
// or shell characters in the temp or sample folders survive.
TCliRun Cli(const std::string& args, const std::string& input = "") {
  return RunCli(QEL_CLI, args, input);
}
// The name is passed as given: the tests use both "counter4.qel" and "fulladder", so the program
// itself must accept a circuit name without its extension.
std::string Sample(const std::string& name) {
  return ShellQuote(std::string(QEL_SAMPLES) + "/" + name);
}

// A VCD file read back: the wires of the top scope by name, nested scopes' by path, and the
// level of every wire at every time step (the last change at or before it).
struct TVcd {
  // The key drops the top scope: a wire s in scope adder8 > a > b is stored as "a.b.s", and a
  // top-level clk is stored as plain "clk".
  std::map<std::string, std::string> CodeOf;  // "scope.sub.name" -> code, top scope left out
  // Each $scope in order of appearance, as a dotted path from the top, so Scopes[0] is the top
  // scope and Scopes[1] is the first nested one.
  std::vector<std::string> Scopes;
  std::map<std::string, std::map<long long, char>> Changes;  // code -> time -> level
  // The last timestamp seen in the value section, or 0 if there is none.
  long long EndTime = 0;

  explicit TVcd(const std::string& text) {
    std::istringstream in(text);
    std::string word;
    std::vector<std::string> path;
    // Header words are read one at a time, and only $scope, $upscope and $var are acted on. Other
    // keywords and their words ($timescale, $end, ...) fall through unmatched.
    while (in >> word && word != "$enddefinitions") {
      if (word == "$scope") {
        std::string kind, name;
        in >> kind >> name;
        path.push_back(name);
        std::string full;
        // For example, path {"adder8", "x"} gives "adder8.x".
        for (const std::string& p : path) full += (full.empty() ? "" : ".") + p;
        Scopes.push_back(full);
      } else if (word == "$upscope") {
        path.pop_back();
      } else if (word == "$var") {
        std::string type, width, code, name;
        in >> type >> width >> code >> name;
        std::string full;
        // The loop starts at 1 so that path[0], the top scope, is left out of every wire name.
        for (std::size_t i = 1; i < path.size(); ++i) full += path[i] + ".";
        CodeOf[full + name] = code;
      }
    }
    long long t = 0;
    // Only scalar changes are kept, those whose word starts with '0', '1' or 'x'. Words such as
    // $dumpvars, $end or vector values are skipped.
    while (in >> word) {
      if (word[0] == '#') {
        // For example, "#12" sets the current time to 12, and every change read after it belongs
        // to time 12 until the next '#'.
        t = std::stoll(word.substr(1));
        EndTime = t;
      } else if (word[0] == '0' || word[0] == '1' || word[0] == 'x') {
        // For example, "1!" at time 3 stores Changes["!"][3] = '1'. A second change of the same
        // code at the same time overwrites the first.
        Changes[word.substr(1)][t] = word[0];
      }
    }
  }
  // upper_bound finds the first change after t, so the one before it is the last change at or
  // before t. With changes at 0 and 5, At(n, 4) gives the level set at 0. '?' means nothing had
  // changed yet. An unknown name or code throws from map::at.
  char At(const std::string& name, long long t) const {
    const auto& changes = Changes.at(CodeOf.at(name));
    auto it = changes.upper_bound(t);
    return it == changes.begin() ? '?' : std::prev(it)->second;
  }
  // names[0] becomes bit 0. Only '1' sets a bit, so 'x' and '?' count as 0. For example, q0..q3 =
  // 1,0,1,0 gives 5.
  unsigned Word(const std::vector<std::string>& names, long long t) const {
    unsigned v = 0;
    for (std::size_t i = 0; i < names.size(); ++i)
      if (At(names[i], t) == '1') v |= 1u << i;
    return v;
  }
};

TEST(CliTrace, CounterWaveformEqualsEvalAtEveryStepAndConverts) {
  TTempDir dir;
  std::string words;
  // Twenty clock ticks of two words each give 40 words, and the reset below makes 42.
  for (int tick = 0; tick < 20; ++tick) words += " 1 0";
  words += " 2 0";  // reset
  const std::string vcd = dir.File("counter.vcd");
  // With -o the waveform goes to the file and nothing goes to stdout.
  const TCliRun trace = Cli("trace " + Sample("counter4.qel") + " -o " + ShellQuote(vcd) + words);
  ASSERT_EQ(trace.Code, 0) << trace.Err;
  EXPECT_EQ(trace.Out, "");
  const TCliRun eval = Cli("eval " + Sample("counter4.qel") + words);
  ASSERT_EQ(eval.Code, 0) << eval.Err;

  const TVcd v(dir.Read("counter.vcd"));
  EXPECT_EQ(v.Scopes, (std::vector<std::string>{"counter4"}));
  std::istringstream lines(eval.Out);
  std::string line;
  long long t = 0;
  // Line t of eval's output is compared with VCD time t. Each line must start with x (clk as bit
  // 0, reset as bit 1) and y (q0..q3), both in uppercase hex as read back from the waveform. The
  // reset word 2 therefore expects "x=2".
  for (; std::getline(lines, line); ++t) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "x=%X y=%X ", v.Word({"clk", "reset"}, t),
                  v.Word({"q0", "q1", "q2", "q3"}, t));
    // rfind(expected, 0) == 0 is a prefix test: eval may print more after y.
    EXPECT_EQ(line.rfind(expected, 0), 0u) << "step " << t << ": " << line;
  }
  EXPECT_EQ(t, 43);  // the loaded state and 42 words
  // The end time is one past the last step: steps 0..42 end at 43.
  EXPECT_EQ(v.EndTime, 43);

  // GTKWave's own converter reads it without a word of complaint.
  const std::string cmd = "vcd2fst " + ShellQuote(vcd) + " " + ShellQuote(dir.File("c.fst")) +
                          " >" + ShellQuote(dir.File("conv.txt")) + " 2>&1";
  // The skip comes after the waveform checks, so those still count when vcd2fst is missing.
  if (std::system("command -v vcd2fst >/dev/null") != 0) GTEST_SKIP() << "vcd2fst not installed";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  const std::string said = dir.Read("conv.txt");
  // "rror" and "arn" match Error/error and Warning/warning whatever the case of the first letter.
  EXPECT_EQ(said.find("rror"), std::string::npos) << said;
  EXPECT_EQ(said.find("arn"), std::string::npos) << said;
}

TEST(CliTrace, AllLevelsNestMacroElementsAndPassesShowATimeout) {
  TTempDir dir;
  // Without -o the VCD text is written to stdout and parsed from r.Out.
  TCliRun r = Cli("trace " + Sample("adder8.qel") + " --all-levels 64C8");
  ASSERT_EQ(r.Code, 0) << r.Err;
  const TVcd nested(r.Out);
  // At least 11 scopes: the top, two adder4s, and eight full adders.
  ASSERT_GE(nested.Scopes.size(), 1u + 2 + 2 * 4);  // two adder4s of four full adders each
  EXPECT_EQ(nested.Scopes[1].rfind("adder8.", 0), 0u) << nested.Scopes[1];
  EXPECT_NE(nested.Scopes[1].find("_adder4"), std::string::npos) << nested.Scopes[1];
  // The carry out of the sum 200 + 100 = 12C, on the top level and on the second adder4.
  std::string carry;
  // Only top-level wires (no dot in the name) at step 1 are checked. The test asks for at least
  // one high wire, not a particular one.
  for (const auto& [name, code] : nested.CodeOf)
    if (name.find('.') == std::string::npos && nested.At(name, 1) == '1') carry += name + " ";
  EXPECT_NE(carry, "");
  // One word gives steps 0 and 1, so the end marker falls at 2, as with the counter.
  EXPECT_EQ(nested.EndTime, 2);

  r = Cli("trace " + Sample("ring.qel") + " --passes 0");
  ASSERT_EQ(r.Code, 0) << r.Err;
  const TVcd passes(r.Out);
  EXPECT_EQ(passes.EndTime, 20001);  // one unit per pass of the timed-out settle
  // The output toggles throughout the last passes.
  EXPECT_NE(passes.At("y0", 19999), passes.At("y0", 20000));
}

TEST(CliTrace, FilesThatCannotBeWrittenStopWithAMessage) {
  // /dev/full opens but every write fails with ENOSPC, so the message carries that error's text
  // and the exit code is 2.
  TCliRun r = Cli("trace " + Sample("halfadder.qel") + " -o /dev/full 1 2 3");
  EXPECT_EQ(r.Code, 2);
  EXPECT_NE(r.Err.find("cannot write /dev/full: No space left on device"), std::string::npos)
      << r.Err;
  r = Cli("trace " + Sample("halfadder.qel") + " -o /nonexistent/dir/x.vcd 1");
  EXPECT_EQ(r.Code, 2);
  EXPECT_NE(r.Err.find("cannot write /nonexistent/dir/x.vcd"), std::string::npos) << r.Err;
  // Usage errors exit with 1 and file errors with 2. The three usage errors are a missing -o
  // argument, an unknown option, and a bad word ("zz") read from stdin through "-".
  EXPECT_EQ(Cli("trace " + Sample("halfadder.qel") + " -o").Code, 1);
  EXPECT_EQ(Cli("trace " + Sample("halfadder.qel") + " --bogus 1").Code, 1);
  EXPECT_EQ(Cli("trace " + Sample("halfadder.qel") + " -", "1 zz").Code, 1);
}

TEST(CliOscillation, EvalNamesTheGatesOfATimeoutAndNothingElse) {
  // The ring never settles: eval still exits 0, but stderr names each oscillating gate by index
  // and kind.
  TCliRun r = Cli("eval " + Sample("ring.qel") + " 0");
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_NE(r.Err.find("Timeout/circular Connection\noscillating: 0 nor, 1 nor, 2 nor\n"),
            std::string::npos)
      << r.Err;
  // A circuit that settles writes nothing to stderr.
  r = Cli("eval " + Sample("counter4.qel") + " 1 0 1 0");
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Err, "");
}

TEST(CliOscillation, ADeepMacroIsNamedByItsPath) {
  TTempDir dir;
  // ring.qel inside a macro inside a macro: the gates are named through both elements.
  const std::string ring = TTempDir::ReadPath(std::string(QEL_SAMPLES) + "/ring.qel");
  dir.Write("ring.qel", ring, false);
  auto wrap = [&](const std::string& name, const std::string& inner) {
    // Each wrapper's dev1 (id 4) loads the inner file, so a ring gate is named through both levels
    // as 4/4/n: outer element 4, middle element 4, gate n.
    dir.Write(name, "[general]\nelements=2\niclamps=0\noclamps=0\nidlst=4\n[files]\nf0=" + inner +
                        "\n[dev0]\ntype=0\nid=0\nleft=10\ntop=10\n"
                        "[dev1]\nfile=0\ntype=5\nid=4\nleft=100\ntop=10\n[in]\n[out]\n");
  };
  wrap("middle.qel", "ring.qel");
  wrap("outer.qel", "middle.qel");
  const TCliRun r = Cli("eval " + ShellQuote(dir.File("outer.qel")) + " 0");
  EXPECT_NE(r.Err.find("oscillating: 4/4/0 nor, 4/4/1 nor, 4/4/2 nor\n"), std::string::npos)
      << r.Err << r.Out;
}

TEST(CliTest, VectorsPassFailAndAreChecked) {
  TTempDir dir;
  // Six rows in all: two plain rows, three from the repeat block and the last one. Its x is
  // expected to pass even though s of 0+1+1 is 0.
  const std::string pass = dir.Write("pass.txt",
                                     "# full adder\n"
                                     "a b ci | s co\n"
                                     "0 0 0 | 0 0\n"
                                     "1 1 0 | 0 1\n"
                                     "repeat 3\n"
                                     "1 1 1 | 1 1\n"
                                     "end\n"
                                     "0 1 1 | x 1\n");
  TCliRun r = Cli("test " + Sample("fulladder") + " " + ShellQuote(pass));
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Out, "ok 6 rows\n");

  const std::string fail = dir.Write("fail.txt", "a b ci | s co\n1 0 0 | 1 0\n1 1 0 | 1 1\n");
  r = Cli("test " + Sample("fulladder") + " " + ShellQuote(fail));
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Out,
            "line 3: a=1 b=1 ci=0: expected s=1 co=1, got s=0 co=1\n"
            "failed 1 of 2 rows\n");

  // A row with no inputs whose expected result is "timeout" passes for the oscillating ring.
  const std::string ring = dir.Write("ring.txt", "| y0\ntimeout\n");
  r = Cli("test " + Sample("ring") + " " + ShellQuote(ring));
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Out, "ok 1 rows\n");

  // The third line has two inputs for three names: a malformed file exits with 2 before any row
  // output.
  const std::string bad = dir.Write("bad.txt", "a b ci | s co\n0 0 0 | 0 0\n0 0 | 0 0\n");
  r = Cli("test " + Sample("fulladder") + " " + ShellQuote(bad));
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Out, "");
  EXPECT_NE(r.Err.find("bad.txt: line 3: 2 values before '|'"), std::string::npos) << r.Err;
  // A missing vector file, a missing argument and an unknown circuit each exit with 2.
  r = Cli("test " + Sample("fulladder") + " " + ShellQuote(dir.File("none.txt")));
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(Cli("test " + Sample("fulladder")).Code, 2);
  EXPECT_EQ(Cli("test nosuchcircuit " + ShellQuote(pass)).Code, 2);
}

}  // namespace
}  // namespace qel::test
