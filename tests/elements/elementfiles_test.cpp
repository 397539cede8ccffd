// Special elements in circuit files: every kind is built with its clamp layout from its
// section's settings and written back with the same keys.

#include <gtest/gtest.h>

#include "core/clamp.h"
#include "core/clamppanel.h"
#include "elements/pio.h"
#include "elements/schieber.h"
#include "elements/sevensegments.h"
#include "files/saver.h"
#include "platform/inifile.h"
#include "session.h"

namespace qel::test {
namespace {

// Eight sections, one per special kind, with type values 6 to 14 except 12. The expected table
// below pairs each devN with its clamp counts and caption. Some keys are unusual on purpose: dev2
// has dig=0, dev4 an empty dfile and dev5 dig=99.
const char* const kAllKinds = R"([dev0]
Val=5
type=6
id=0
dig=3
[dev1]
type=7
id=1
dig=2
[dev2]
type=8
id=2
dig=0
dec=1
[dev3]
dfile=words.txt
style=2
type=9
id=3
mem=7
[dev4]
dfile=
style=1
addmem=1
type=10
id=4
dig=6
mem=3
[dev5]
type=11
id=5
dig=99
[dev6]
type=13
id=6
clf=1
[dev7]
type=14
id=7
)";

TEST(ElementFiles, EveryKindLoadsWithItsClampsAndSavesItsKeys) {
  TSession s;
  ASSERT_TRUE(s.Open(s.Dir.Write("kinds.qel", kAllKinds)));
  TGUIDeviceLst& k = s.Circuit();
  ASSERT_EQ(k.Count(), 8);
  // Indexed like the devN sections. For the RAM that means 18 inputs and 8 outputs, with Clamp(8)
  // checked below as the first address input and Clamp(17) as the clock.
  struct {
    int Ins, Outs;
    const char* Caption;
  } expected[] = {
      {0, 3, "0 Source"},     {2, 0, "1 Meter"},  {4, 0, "2 7S."},        {18, 8, "3 RAM 256x8"},
      {6, 3, "4 Shift-Reg."}, {1, 4, "5 Random"}, {1, 17, "6 par. Inp."}, {13, 0, "7 par. Outp."},
  };
  for (int i = 0; i < 8; ++i) {
    TMAKRO* m = k.Item(i)->AsMakro();
    ASSERT_TRUE(m && m->IsGeber()) << i;
    EXPECT_EQ(m->InputPanel().ClampCount(), expected[i].Ins) << i;
    EXPECT_EQ(m->OutputPanel().ClampCount(), expected[i].Outs) << i;
    EXPECT_EQ(m->CaptionText(), expected[i].Caption) << i;
  }
  EXPECT_EQ(k.Item(0)->AsMakro()->OutputPanel().ReadValue(), 5);
  auto* ram = static_cast<TSchieber*>(k.Item(3));
  EXPECT_EQ(ram->InputPanel().Clamp(8)->Caption, "a0");
  EXPECT_EQ(ram->InputPanel().Clamp(17)->Caption, "clk");
  EXPECT_EQ(ram->InputPanel().ReadValue(), 0);
  // Depth comes from the mem key of dev3.
  EXPECT_EQ(ram->Depth, 7);
  auto* reg = static_cast<TSchieber*>(k.Item(4));
  EXPECT_EQ(reg->InputPanel().Clamp(3)->Caption, "c/d");
  EXPECT_TRUE(reg->AdditionalMemoryOn());
  EXPECT_EQ(static_cast<TPIO*>(k.Item(6))->OutputPanel().Clamp(8)->Caption, "c0");
  EXPECT_EQ(static_cast<TPIO*>(k.Item(7))->InputPanel().Clamp(0)->Caption, "p2");

  k.Modified = false;
  const std::string out = s.Dir.File("again.qel");
  ASSERT_TRUE(SaveToFile(k, out, false));
  TIniFile ini(out);
  // ReadSection gives the keys in file order, so each list pins the order the saver writes. That
  // includes left, top, wcl and zord, which the input file never had.
  EXPECT_EQ(ini.ReadSection("dev0"),
            (std::vector<std::string>{"Val", "type", "id", "left", "top", "dig", "wcl", "zord"}));
  EXPECT_EQ(ini.ReadSection("dev2"), (std::vector<std::string>{"Val", "type", "id", "left", "top",
                                                               "dig", "dec", "wcl", "zord"}));
  EXPECT_EQ(ini.ReadString("dev2", "dig", ""), "0");
  EXPECT_EQ(ini.ReadSection("dev3"),
            (std::vector<std::string>{"dfile", "style", "type", "id", "left", "top", "dig", "mem",
                                      "wcl", "zord"}));
  EXPECT_EQ(ini.ReadSection("dev4")[2], "addmem");
  EXPECT_EQ(ini.ReadString("dev5", "dig", ""), "4");  // 99 is no Digits value
  // The parallel input keeps its clf key and gets no dig or wcl key.
  EXPECT_EQ(ini.ReadSection("dev6"),
            (std::vector<std::string>{"type", "id", "left", "top", "clf", "zord"}));
  // A second load and save must give the same bytes, so the saved form is stable once it has been
  // written.
  TSession again;
  ASSERT_TRUE(again.Open(out));
  again.Circuit().Modified = false;
  ASSERT_TRUE(SaveToFile(again.Circuit(), again.Dir.File("third.qel"), false));
  EXPECT_EQ(again.Dir.Read("third.qel"), s.Dir.Read("again.qel"));
}

// The same eight kinds are loaded as the inner file of a macro element that a file key names.
TEST(ElementFiles, DisplaysAreLeftOutOfMacroElements) {
  TSession s;
  s.Dir.Write("inner.qel", kAllKinds);
  s.Circuit().WindowFileName = s.Dir.File("top.qel");
  ASSERT_TRUE(s.Open(s.Dir.Write("top.qel", "[dev0]\ntype=5\nid=0\nfile=inner.qel\n")));
  TMAKRO* m = s.Circuit().Item(0)->AsMakro();
  ASSERT_NE(m, nullptr);
  // Meter, seven-segment display and parallel output have nobody to show anything to.
  EXPECT_EQ(m->Inner->Count(), 5);
  // The count alone would let any three kinds be missing, so each of the five survivors is checked
  // against the three display kinds.
  for (TCustomDevice* d : m->Inner->Items())
    EXPECT_TRUE(d->Kind != dkMeter && d->Kind != dkSevenSegments && d->Kind != dkParOutput);
}

}  // namespace
}  // namespace qel::test
