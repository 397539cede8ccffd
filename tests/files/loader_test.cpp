// Reading qel-Files: keys in any case, kinds, defaults, references, external clamps, the
// z-order, the reset pulse, and files from Windows.

#include "files/loader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/engine.h"
#include "core/makro.h"
#include "core/nor.h"
#include "session.h"

namespace qel::test {
namespace {

const char* const kExample = R"([general]
description=Half adder
bkgtext=Half adder|sum and carry|
release=1
introduced_by=designer
clk=0
idlst=2
ival=3
iidleval=1
val4=9
icltop=31
ocltop=31
[dev0]
type=4
id=0
left=97
top=41
x0=-1
x1=-2
zord=1
[dev1]
type=3
id=1
left=97
top=105
x0=-1
x1=-2
zord=2
[files]
f0=D:\circuits\buffer.qel
[dev2]
file=0
type=5
id=2
left=201
top=105
wcl=0
x0=1
zord=3
[in]
x0=
x0Label=a
x1=
x1Label=b
[out]
y0=0
y0Label=s
y1=2
y1y=0
y1Label=c
)";

// A buffer: y0 = x0, through two nor inverters.
const char* const kBuffer = R"([general]
[dev0]
type=0
id=0
x0=-1
x1=-1
[dev1]
type=0
id=1
x0=0
x1=0
[in]
x0=
[out]
y0=1
)";

TEST(Loader, ReadsTheExampleWithItsWindowsMacroPath) {
  TSession s;
  s.Dir.Write("Buffer.QEL", kBuffer);  // another case than the file names it
  const std::string file = s.Dir.Write("half.qel", kExample);
  ASSERT_TRUE(s.Open(file));
  TGUIDeviceLst& k = s.Circuit();
  ASSERT_EQ(k.Count(), 3);
  auto* sum = k.Item(0)->AsGate();
  auto* carry = k.Item(1)->AsGate();
  TMAKRO* buffer = k.Item(2)->AsMakro();
  ASSERT_TRUE(sum && carry && buffer);
  EXPECT_EQ(sum->Kind, dkXor);
  EXPECT_EQ(sum->In0->Source, k.InputPanel->Clamp(0));
  EXPECT_EQ(sum->In1->Source, k.InputPanel->Clamp(1));
  EXPECT_EQ(buffer->FileName, s.Dir.File("Buffer.QEL"));
  EXPECT_EQ(buffer->InputPanel().Clamp(0)->Source, carry->Out);
  EXPECT_EQ(k.OutputPanel->Clamp(1)->Source, buffer->OutputPanel().Clamp(0));
  EXPECT_EQ(k.InputPanel->Clamp(0)->Caption, "a");
  EXPECT_EQ(k.OutputPanel->Clamp(1)->Caption, "c");
  EXPECT_EQ(sum->Left, 97);
  EXPECT_EQ(buffer->Top, 105);
  EXPECT_EQ(k.Description, "Half adder");
  EXPECT_EQ(k.IntroducedBy, "designer");
  EXPECT_EQ(k.BackgroundText, (std::vector<std::string>{"Half adder", "sum and carry"}));
  EXPECT_EQ(k.LastId, 2);
  EXPECT_EQ(s.Window.Inputs->ActiveInput, 3);
  EXPECT_EQ(s.Window.Inputs->IdleInput, 1);
  EXPECT_EQ(s.Window.Inputs->PredefinedInputs[4], 9);
  EXPECT_EQ(k.WindowFileName, file);
  EXPECT_EQ(k.FileName, file);
  EXPECT_FALSE(k.Modified);
  EXPECT_FALSE(s.Ctx.Loading);
  EXPECT_EQ(k.Check(), "");
  // It works: a=1, b=1 gives s=0, c=1 through the buffer.
  k.InputPanel->WriteValue(3);
  Recalculate(k);
  EXPECT_EQ(k.OutputPanel->ReadValue(), 2);
  EXPECT_TRUE(s.Host.Messages.empty());
}

TEST(Loader, KindsKeysAndDefaults) {
  TSession s;
  const std::string file = s.Dir.Write("kinds.qel", R"([dev3]
TYPE=2
LEFT=40
[dev4]
id=4
[dev5]
type=260
id=5
[dev6]
type=15
id=6
[dev7]
type=255
id=7
[devX]
type=1
[nodev]
type=1
[dev2147483647]
type=1
)");
  ASSERT_TRUE(s.Open(file));
  TGUIDeviceLst& k = s.Circuit();
  ASSERT_EQ(k.Count(), 3);
  EXPECT_EQ(k.Item(0)->Kind, dkOr);
  EXPECT_EQ(k.Item(0)->Left, 40);
  EXPECT_EQ(k.Item(0)->Top, 24);  // 8 times the section number
  EXPECT_EQ(k.Item(0)->Id, 0);    // no "id" key
  EXPECT_EQ(k.Item(1)->Kind, dkNor);
  EXPECT_EQ(k.Item(2)->Kind, dkXor);
  EXPECT_EQ(k.Item(2)->Left, 40);
}

// Inputs on which the reader once failed (found by the fuzzer, kept in fuzz/crashes): each
// loads, keeps the model's invariants and settles again without harm.
TEST(Loader, InputsThatOnceBrokeTheReaderLoad) {
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(QEL_FUZZ_CRASHES)) {
    TSession s;
    const std::string name = entry.path().filename().string();
    s.Open(entry.path().string());
    EXPECT_EQ(s.Circuit().Check(), "") << name;
    Recalculate(s.Circuit());
    // A new element still gets a number of its own, and never a negative one (in a file a
    // negative reference names an external input clamp).
    const int id = s.Circuit().NextId();
    EXPECT_GE(id, 0) << name;
    for (const TCustomDevice* d : s.Circuit().Items()) EXPECT_NE(d->Id, id) << name;
    ++seen;
  }
  EXPECT_GT(seen, 0);
}

TEST(Loader, ReferencesAndExternalClamps) {
  TSession s;
  const std::string file = s.Dir.Write("refs.qel", R"([dev0]
type=0
id=0
x0=-3
x1=-2
[dev1]
type=3
id=7
x0=5
x1=1
[dev2]
type=3
id=8
x0=7
x1=-2147483648
[in]
x0=
x2=
x1=
[out]
y0=
y1=7
)");
  // dev0 reads x2 (there are only x0 and x1: unconnected) and x1.
  ASSERT_TRUE(s.Open(file));
  TGUIDeviceLst& k = s.Circuit();
  EXPECT_EQ(k.InputPanel->ClampCount(), 3);  // x0, x1 — and x2 after x1 was found
  TNOR* g0 = k.Item(0)->AsGate();
  TNOR* g1 = k.Item(1)->AsGate();
  TNOR* g2 = k.Item(2)->AsGate();
  EXPECT_EQ(g0->In0->Source, k.InputPanel->Clamp(2));
  EXPECT_EQ(g0->In1->Source, k.InputPanel->Clamp(1));
  EXPECT_EQ(g1->In0->Source, nullptr);  // no id 5, no position 5
  EXPECT_EQ(g1->In1->Source, g1->Out);  // no id 1: position 1
  EXPECT_EQ(g2->In0->Source, g1->Out);  // id 7
  EXPECT_EQ(g2->In1->Source, nullptr);  // external clamp far out of range
  EXPECT_EQ(k.OutputPanel->Clamp(0)->Source, nullptr);
  EXPECT_EQ(k.OutputPanel->Clamp(1)->Source, g1->Out);
}

TEST(Loader, ExternalClampsStopAtTheFirstGap) {
  TSession s;
  ASSERT_TRUE(s.Open(s.Dir.Write("gap.qel", "[in]\nx0=\nx2=\n[out]\ny1=\n")));
  EXPECT_EQ(s.Circuit().InputPanel->ClampCount(), 1);
  EXPECT_EQ(s.Circuit().OutputPanel->ClampCount(), 0);
}

TEST(Loader, BackgroundTextLines) {
  TSession s;
  ASSERT_TRUE(s.Open(s.Dir.Write("bkg.qel", "[general]\nbkgtext=  a||b|\nbkgtextpos=4\n")));
  EXPECT_EQ(s.Circuit().BackgroundText, (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(s.Circuit().BackgroundTextPos, 4);
}

// Elements stack by their zord values above the paint box, which stays at the bottom. The
// values compare as their hexadecimal texts of at least four digits: 10000h sorts before FFFFh,
// FFFFFFFFh (a zord of -1) after both; equal ones keep the file's order.
TEST(Loader, ZOrderStacksByZordAsHexadecimalText) {
  struct TCase {
    std::vector<std::string> Zords;  // of dev0, dev1, ...
    std::vector<int> Bottom;         // the ids from the bottom up
  };
  const TCase cases[] = {
      {{"5", "1", "3"}, {1, 2, 0}},
      {{"65535", "-1", "65536", "2", "65536", "4096"}, {3, 5, 2, 4, 0, 1}},
  };
  for (const TCase& c : cases) {
    TSession s;
    std::string text;
    for (std::size_t i = 0; i < c.Zords.size(); ++i)
      text +=
          "[dev" + std::to_string(i) + "]\nid=" + std::to_string(i) + "\nzord=" + c.Zords[i] + "\n";
    ASSERT_TRUE(s.Open(s.Dir.Write("z.qel", text)));
    TControl* board = s.Circuit().Board;
    ASSERT_EQ(board->ChildCount(), static_cast<int>(c.Bottom.size()) + 1);
    EXPECT_EQ(board->Child(0), s.Circuit().LinePaintBox);
    for (std::size_t i = 0; i < c.Bottom.size(); ++i)
      EXPECT_EQ(board->Child(static_cast<int>(i) + 1), s.ById(c.Bottom[i]))
          << c.Zords[0] << " " << i;
  }
}

TEST(Loader, ResetInputsGetAPulse) {
  TSession s;
  // A latch: q = nor(reset, nq), nq = nor(x1, q) — the pulse leaves q LOW, nq HIGH.
  const std::string file = s.Dir.Write("reset.qel", R"([dev0]
id=0
x0=1
x1=-2
[dev1]
id=1
x0=-1
x1=0
[in]
x0=
x0Label=RESET
x1=
[out]
y0=1
)");
  ASSERT_TRUE(s.Open(file));
  TGUIDeviceLst& k = s.Circuit();
  EXPECT_EQ(k.InputPanel->Clamp(0)->Value, LOW);
  EXPECT_EQ(k.Item(1)->AsGate()->Out->Value, LOW);  // q was reset
  EXPECT_EQ(k.Item(0)->AsGate()->Out->Value, HIGH);
}

TEST(Loader, MissingFileShowsTheBoxAndChangesNothing) {
  TSession s;
  s.Window.Inputs->AddClamp(true);
  const std::string missing = s.Dir.File("none.qel");
  EXPECT_FALSE(s.Open(missing));
  ASSERT_EQ(s.Host.Messages.size(), 1u);
  EXPECT_EQ(s.Host.Messages[0].Text, "\r\nFile " + missing + " not found.");
  EXPECT_EQ(s.Circuit().InputPanel->ClampCount(), 1);
  // A folder is no circuit file either.
  EXPECT_FALSE(s.Open(s.Dir.Path));
}

TEST(Loader, ReadOnlyFilesMarkTheCircuitReadOnly) {
  TSession s;
  const std::string file = s.Dir.Write("ro.qel", "[dev0]\nid=0\n");
  std::filesystem::permissions(
      file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  ASSERT_TRUE(s.Open(file));
  EXPECT_TRUE(s.Circuit().ReadOnly);
}

TEST(Loader, LfLinesAndCp1252Labels) {
  TSession s;
  std::string text = "[in]\nx0=\nx0Label=Z\xE4hler\n";
  ASSERT_TRUE(s.Open(s.Dir.Write("lf.qel", text, false)));
  EXPECT_EQ(s.Circuit().InputPanel->Clamp(0)->Caption, "Z\xC3\xA4hler");
}

}  // namespace
}  // namespace qel::test
