// Test vector files: what they check, how they repeat, and the faults that stop them before
// anything runs.

#include "core/testvectors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tempdir.h"
#include "world.h"

namespace qel::test {
namespace {

// A half adder with inputs a, b and outputs s (xor) and c (and).
struct THalfAdder : TWorld {
  // Builds the circuit from two input clamps, two output clamps, an xor gate and an and gate. Both
  // gates read a on In0 and b on In1.
  THalfAdder() {
    TClamp* a = X();
    TClamp* b = X();
    a->Caption = "a";
    b->Caption = "b";
    TClamp* s = Y();
    TClamp* c = Y();
    s->Caption = "s";
    c->Caption = "c";
    TNOR* x = Gate(dkXor);
    TNOR* n = Gate(dkAnd);
    for (TNOR* g : {x, n}) {
      Wire(g->In0, a);
      Wire(g->In1, b);
    }
    Wire(s, x->Out);
    Wire(c, n->Out);
    // Settles once, so every value is defined before a vector file runs.
    Recalculate(*Circuit);
  }
  // Opens and runs `text`; the failures' texts are collected.
  bool Run(const std::string& text) {
    const std::string path = Dir.Write("v.txt", text, false);
    // Open parses the whole file against the circuit's clamp names. On refusal it returns false
    // and leaves the reason in Vectors.Error.
    if (!Vectors.Open(path, *Circuit)) return false;
    // The callback is called once per failing row run, so a row repeated inside a loop is reported
    // each time it fails.
    return Vectors.Run(*Circuit, [this](const TTestVectors::TFailure& f) {
      Failures.push_back(Vectors.FailureText(f));
    });
  }
  TTempDir Dir;
  TTestVectors Vectors;
  std::vector<std::string> Failures;
};

// Rows may omit the bar, omit blanks ("10|1x"), end in CRLF or carry a trailing "#" comment. Blank
// lines are skipped, repeats nest, and the keyword case is ignored.
TEST(TestVectors, EveryFormOfARowPasses) {
  THalfAdder h;
  ASSERT_TRUE(
      h.Run("# half adder\n"
            "a b | s c\n"
            "0 0 | 0 0\n"
            "0 1   1 0   # no bar\n"
            "10|1x\r\n"
            "11 01\n"
            "\n"
            "repeat 3\n"
            "  repeat 2\n"
            "    1 1 | 0 1\n"
            "  end\n"
            "  0 0 | x x\n"
            "end\n"
            "REPEAT 0\n"
            "  1 1 | 1 1\n"
            "end\n"))
      << h.Vectors.Error;
  // Four plain rows plus 3 × (2 + 1) from the loops gives 13. The REPEAT 0 body never runs; it
  // would fail, since 1 1 gives s = 0.
  EXPECT_EQ(h.Vectors.RowsRun, 4 + 3 * 3);
  EXPECT_EQ(h.Vectors.RowsFailed, 0);
  EXPECT_TRUE(h.Failures.empty());
}

// The header order differs from the order of the clamps, and the failure texts follow the header
// order.
TEST(TestVectors, FailingRowsNameTheirLineAndBothValues) {
  THalfAdder h;
  ASSERT_TRUE(
      h.Run("b a | c s\n"
            "1 1 | 1 0\n"
            "1 1 | 0 0\n"
            "repeat 2\n"
            "0 1 | x 0\n"
            "end\n"
            "0 0 | 0 0 timeout\n"));
  EXPECT_EQ(h.Vectors.RowsRun, 5);
  EXPECT_EQ(h.Vectors.RowsFailed, 4);
  EXPECT_EQ(h.Failures, (std::vector<std::string>{
                            "line 3: b=1 a=1: expected c=0 s=0, got c=1 s=0",
                            "line 5: b=0 a=1: expected c=x s=0, got c=0 s=1",
                            "line 5: b=0 a=1: expected c=x s=0, got c=0 s=1",
                            "line 7: b=0 a=0: expected c=0 s=0 timeout, got c=0 s=0",
                        }));
}

TEST(TestVectors, TimeoutRowsOnARing) {
  TWorld w;
  TNOR* g = w.Ring();
  TClamp* y = w.Y();
  TWorld::Wire(y, g->Out);
  TTempDir dir;
  TTestVectors v;
  ASSERT_TRUE(v.Open(dir.Write("v.txt", "| y0\ntimeout\nx\n", false), *w.Circuit)) << v.Error;
  std::vector<std::string> failures;
  ASSERT_TRUE(v.Run(*w.Circuit, [&](const auto& f) { failures.push_back(v.FailureText(f)); }));
  EXPECT_EQ(v.RowsRun, 2);
  ASSERT_EQ(failures.size(), 1u);
  // The value the ring stops at is not fixed, so only the text before the value and the timeout
  // mark are checked.
  EXPECT_EQ(failures[0].rfind("line 3: : expected y0=x, got y0=", 0), 0u) << failures[0];
  EXPECT_NE(failures[0].find(" timeout"), std::string::npos);
}

struct TBadCase {
  std::string Text;
  const char* Error;  // a part of the message
};

class BadVectorFile : public ::testing::TestWithParam<TBadCase> {};

// LastSettlePasses starts at -1 and still reads -1 afterwards, which shows no row was settled
// before the refusal.
TEST_P(BadVectorFile, IsRefusedWithItsLineBeforeAnythingRuns) {
  THalfAdder h;
  h.Ctx.LastSettlePasses = -1;
  EXPECT_FALSE(h.Run(GetParam().Text));
  EXPECT_NE(h.Vectors.Error.find(GetParam().Error), std::string::npos) << h.Vectors.Error;
  EXPECT_EQ(h.Vectors.RowsRun, 0);
  EXPECT_EQ(h.Ctx.LastSettlePasses, -1) << "nothing settled";
}

// The last case gives the length 21 explicitly, so the embedded NUL stays in the text instead of
// ending the literal.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadVectorFile,
    ::testing::Values(
        TBadCase{"", "line 1: no header line"}, TBadCase{"# only\n\n", "no header line"},
        TBadCase{"a b s c\n", "line 1: the header must name the inputs, '|'"},
        TBadCase{"a q | s\n", "line 1: no input clamp named q (there are: a b)"},
        TBadCase{"a b | s s\n", "line 1: the header names s twice"},
        TBadCase{"a | b | s\n", "line 1: the header has more than one '|'"},
        TBadCase{"a b | s c\n0 0 | 0\n", "line 2: 3 values, the header names 2 inputs and 2"},
        TBadCase{"a b | s c\n0 0 0 | 0\n", "line 2: 3 values before '|'"},
        TBadCase{"a b | s c\n0 2 | 0 0\n", "line 2: '2' is not 0, 1, x or '|'"},
        TBadCase{"a b | s c\n0 x | 0 0\n", "line 2: x is for outputs; input b"},
        TBadCase{"a b | s c\n0 0 | 0 0\nrepeat\n", "line 3: \"repeat\" needs one count"},
        TBadCase{"a b | s c\nrepeat -1\nend\n", "line 2: the repeat count -1 is no number"},
        TBadCase{"a b | s c\nrepeat 9999999999\nend\n", "line 2: the repeat count is above"},
        TBadCase{"a b | s c\nrepeat 2\n0 0 | 0 0\n", "line 2: \"repeat\" without \"end\""},
        TBadCase{"a b | s c\n0 0 | 0 0\nend\n", "line 3: \"end\" without \"repeat\""},
        TBadCase{"a b | s c\n0 0 | 0 0\n\x7f\x45LF\x01\x02\n", "line 3: binary data"},
        TBadCase{std::string("a b | s c\n0 0 | 0\0 0\n", 21), "line 2: binary data"}));

// One line beyond MaxLineLength, MaxRepeatDepth + 1 open repeats, and a file that does not exist
// are each refused. The missing file's error carries the system's reason after the file name.
TEST(TestVectors, LinesAndNestingAreBounded) {
  THalfAdder h;
  EXPECT_FALSE(h.Run("a b | s c\n" + std::string(TTestVectors::MaxLineLength + 1, '0')));
  EXPECT_NE(h.Vectors.Error.find("line 2: line longer than"), std::string::npos) << h.Vectors.Error;
  std::string deep = "a b | s c\n";
  for (int i = 0; i <= TTestVectors::MaxRepeatDepth; ++i) deep += "repeat 1\n";
  TTestVectors v;
  TTempDir dir;
  EXPECT_FALSE(v.Open(dir.Write("deep.txt", deep, false), *h.Circuit));
  EXPECT_NE(v.Error.find("nested deeper than"), std::string::npos) << v.Error;
  EXPECT_FALSE(v.Open(dir.File("missing.txt"), *h.Circuit));
  EXPECT_NE(v.Error.find("missing.txt: No such file"), std::string::npos) << v.Error;
}

}  // namespace
}  // namespace qel::test
