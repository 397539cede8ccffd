// qel-cli as scripts use it: output formats, exit codes and golden outputs, and the round
// trip of every sample through resave.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tempdir.h"

namespace qel::test {
namespace {

struct TRun {
  std::string Out;
  std::string Err;
  int Code = -1;
};

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs qel-cli with `args` (already quoted where needed) and `input` on standard input;
// `env` is put before the command (variable assignments).
TRun Cli(const std::string& args, const std::string& input = "", const std::string& env = "") {
  static TTempDir scratch;
  const std::string in = scratch.Write("stdin", input, false);
  const std::string out = scratch.File("stdout");
  const std::string err = scratch.File("stderr");
  const std::string cmd = env + " QEL_HOME=" + Quote(scratch.Path) + " " + Quote(QEL_CLI) + " " +
                          args + " <" + Quote(in) + " >" + Quote(out) + " 2>" + Quote(err);
  const int status = std::system(cmd.c_str());
  TRun r;
  r.Out = TTempDir::ReadPath(out);
  r.Err = TTempDir::ReadPath(err);
  r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string Sample(const std::string& name) { return Quote(std::string(QEL_SAMPLES) + "/" + name); }
std::string Data(const std::string& name) { return std::string(QEL_TEST_DATA) + "/cli/" + name; }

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
  for (const char* name : {"halfadder", "fulladder", "adder4"}) {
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

}  // namespace
}  // namespace qel::test
