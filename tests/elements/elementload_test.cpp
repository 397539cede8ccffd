// Special elements as a loaded file leaves them: Digits brought into range, a source's stored
// value on its outputs, clock levels that arrive while the file is read, a shift register
// inside a macro element; the order in which one fetch hands levels to an element; and data
// files that are damaged or are no file at all.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/engine.h"
#include "elements/random.h"
#include "files/saver.h"
#include "platform/inifile.h"
#include "platform/numtext.h"
#include "schieber_support.h"

namespace qel::test {
namespace {

struct TDigitsCase {
  int Kind;
  const char* Dig;  // nullptr: no key
  int Ins, Outs;
  int Saved;
};

TEST(ElementLoad, DigitsOutsideTheirRangeAreBroughtIntoIt) {
  const TDigitsCase cases[] = {
      {6, "0", 0, 4, 4},          {6, "36", 0, 4, 4},       {6, "-5", 0, 4, 4},
      {6, "2147483647", 0, 4, 4}, {6, "1", 0, 1, 1},        {6, "35", 0, 35, 35},
      {7, "0", 4, 0, 4},          {7, "36", 4, 0, 4},       {7, "-5", 4, 0, 4},
      {7, "2147483647", 4, 0, 4}, {7, "35", 35, 0, 35},     {11, "0", 1, 4, 4},
      {11, "-5", 1, 4, 4},        {11, "16", 1, 16, 16},    {10, "0", 4, 1, 4},
      {10, "36", 4, 1, 4},        {10, "-5", 4, 1, 4},      {10, "2147483647", 4, 1, 4},
      {10, "1", 4, 1, 4},         {10, "2", 4, 1, 4},       {10, "3", 4, 1, 4},
      {10, "35", 35, 32, 35},     {10, nullptr, 11, 8, 11},
  };
  for (const TDigitsCase& c : cases) {
    const std::string what = std::to_string(c.Kind) + " dig=" + (c.Dig ? c.Dig : "(none)");
    TSession s;
    std::string text = "[dev0]\ntype=" + std::to_string(c.Kind) + "\nid=0\nVal=-1\n";
    if (c.Dig) text += std::string("dig=") + c.Dig + "\n";
    ASSERT_TRUE(s.Open(s.Dir.Write("d.qel", text))) << what;
    ASSERT_EQ(s.Circuit().Count(), 1) << what;
    auto* e = static_cast<TGeber*>(s.Circuit().Item(0));
    EXPECT_EQ(e->InputPanel().ClampCount(), c.Ins) << what;
    EXPECT_EQ(e->OutputPanel().ClampCount(), c.Outs) << what;
    EXPECT_EQ(e->Digits, c.Saved) << what;
    if (c.Kind == 10) {
      EXPECT_EQ(e->InputPanel().Clamp(c.Ins - 1)->Caption, "clk") << what;
    }
    s.Circuit().Modified = false;
    ASSERT_TRUE(SaveToFile(s.Circuit(), s.Dir.File("again.qel"), false)) << what;
    EXPECT_EQ(TIniFile(s.Dir.File("again.qel")).ReadInteger("dev0", "dig", -1), c.Saved) << what;
  }
}

// The stored value reaches the readers in the first settle; bits above Digits are dropped, and
// what is saved again is what the outputs hold.
TEST(ElementLoad, SourceDrivesItsStoredValueFromTheFirstSettle) {
  for (const char* val : {"31", "-1"}) {
    TSession s;
    ASSERT_TRUE(
        s.Open(s.Dir.Write("src.qel", std::string("[dev0]\ntype=6\nid=0\ndig=4\nVal=") + val +
                                          "\n[dev1]\ntype=3\nid=1\nx0=0\nx0y=0\nx1=0\nx1y=3\n"
                                          "[out]\ny0=1\ny1=0\ny1y=3\n")))
        << val;
    TGUIDeviceLst& k = s.Circuit();
    EXPECT_EQ(static_cast<TGeber*>(k.Item(0))->OutputPanel().ReadValue(), 15) << val;
    EXPECT_EQ(k.OutputPanel->ReadValue(), 3) << val;  // the and gate saw bits 0 and 3
    k.Modified = false;
    ASSERT_TRUE(SaveToFile(k, s.Dir.File("again.qel"), false));
    EXPECT_EQ(TIniFile(s.Dir.File("again.qel")).ReadInteger("dev0", "Val", -1), 15) << val;
  }
}

// The loader's settles run while the file is read: the levels arrive, the edges are lost.
TEST(ElementLoad, AClockThatIsHighAfterLoadingGivesNoEdgeUntilItRisesAgain) {
  TSession s;
  ASSERT_TRUE(s.Open(s.Dir.Write("clk.qel", R"([dev0]
type=6
id=0
dig=1
Val=1
[dev1]
type=6
id=1
dig=3
Val=5
[dev2]
type=10
id=2
dig=6
mem=1
x0=1
x0y=0
x1=1
x1y=1
x2=1
x2y=2
x5=0
x5y=0
[dev3]
type=11
id=3
dig=4
x0=0
x0y=0
[dev4]
type=10
id=4
dig=6
mem=1
x0=1
x0y=0
x1=1
x1y=1
x2=1
x2y=2
x5=-1
[in]
x0=
x0Label=reset
)")));
  TGUIDeviceLst& k = s.Circuit();
  auto* clk = static_cast<TGeber*>(k.Item(0));
  auto* reg = static_cast<TSchieber*>(k.Item(2));
  auto* rnd = static_cast<TRandom*>(k.Item(3));
  auto* pulsed = static_cast<TSchieber*>(k.Item(4));
  EXPECT_EQ(GetValue(TMemoryFixture::Input(reg, 1)), HIGH);
  EXPECT_TRUE(reg->Words.empty());
  EXPECT_EQ(rnd->ReadOut1->Caption, "");  // no number drawn yet
  EXPECT_TRUE(pulsed->Words.empty());     // the reset pulse was no clock edge either

  clk->OutputPanel().WriteValue(0);
  Recalculate(k);
  EXPECT_TRUE(reg->Words.empty());
  EXPECT_EQ(rnd->ReadOut1->Caption, "");
  clk->OutputPanel().WriteValue(1);
  Recalculate(k);
  EXPECT_EQ(TMemoryFixture::List(reg), (std::vector<std::uint32_t>{5}));
  EXPECT_NE(rnd->ReadOut1->Caption, "");

  k.InputPanel->WriteValue(1);
  Recalculate(k);
  EXPECT_EQ(TMemoryFixture::List(pulsed), (std::vector<std::uint32_t>{5}));
}

// Inside a macro element a shift register has no additional-memory box, whatever its file
// says; a list that its data file made longer than the depth keeps its length.
TEST(ElementLoad, ShiftRegisterInsideAMacroElement) {
  TSession s;
  s.Dir.Write("words.txt", "1\n2\n3\n4\n5\n");
  s.Dir.Write("inner.qel", R"([dev0]
type=10
id=0
dig=6
mem=2
addmem=1
dfile=words.txt
x0=-1
x1=-2
x2=-3
x5=-4
[in]
x0=
x1=
x2=
x3=
[out]
y0=0
y0y=0
y1=0
y1y=1
y2=0
y2y=2
)");
  ASSERT_TRUE(s.Open(s.Dir.Write("top.qel", R"([dev0]
type=5
id=0
file=inner.qel
x0=-1
x1=-2
x2=-3
x3=-4
[in]
x0=
x1=
x2=
x3=
[out]
y0=0
y0y=0
y1=0
y1y=1
y2=0
y2y=2
)")));
  TGUIDeviceLst& k = s.Circuit();
  TMAKRO* m = k.Item(0)->AsMakro();
  ASSERT_TRUE(m && m->Inner->Count() == 1);
  auto* reg = static_cast<TSchieber*>(m->Inner->Item(0));
  EXPECT_EQ(reg->AdditionalMemory, nullptr);
  EXPECT_FALSE(reg->AdditionalMemoryOn());
  EXPECT_EQ(TMemoryFixture::List(reg), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));

  const struct {
    std::int32_t Word, Out;
    std::vector<std::uint32_t> List;
  } writes[] = {
      {6, 4, {2, 3, 4, 5, 6}},  // the word Depth places before the end, then the first goes
      {7, 5, {3, 4, 5, 6, 7}},
  };
  for (const auto& w : writes) {
    k.InputPanel->WriteValue(w.Word);
    Recalculate(k);
    k.InputPanel->WriteValue(w.Word | 8);
    Recalculate(k);
    EXPECT_EQ(k.OutputPanel->ReadValue(), w.Out) << w.Word;
    EXPECT_EQ(TMemoryFixture::List(reg), w.List) << w.Word;
  }
}

class FetchOrderTest : public ::testing::Test, public TMemoryFixture {
 protected:
  // Wires every input of `e` to an external input of the shown circuit, in order.
  void DriveFromOutside(TSchieber* e) {
    TGUIDeviceLst& k = S.Circuit();
    for (int i = 0; i < e->InputPanel().ClampCount(); ++i)
      e->InputPanel().Clamp(i)->Source = k.InputPanel->AddClamp(true);
  }
};

// Data, c/d and r/w are taken before the clock within the fetch that changes them all.
TEST_F(FetchOrderTest, TheClockEdgeSeesTheControlLevelsOfItsOwnFetch) {
  TGUIDeviceLst& k = S.Circuit();
  TRAM* ram = Ram();
  DriveFromOutside(ram);
  k.InputPanel->WriteValue(0x12AB);  // address 12, data AB, write
  Recalculate(k);
  k.InputPanel->WriteValue(0x212AB);  // clk rises: AB is written
  Recalculate(k);
  k.InputPanel->WriteValue(0x1234);
  Recalculate(k);
  // r/w and clk rise together, with new data: the edge reads.
  k.InputPanel->WriteValue(0x31234);
  Recalculate(k);
  EXPECT_EQ(ram->OutputPanel().ReadValue(), 0xAB);
  EXPECT_EQ(ram->Words[0x12], 0xABu);
}

TEST_F(FetchOrderTest, ADirectionChangeEmptiesTheRegisterBeforeTheEdgeOfTheSameFetch) {
  TGUIDeviceLst& k = S.Circuit();
  TSchieber* reg = Register(3, 2);
  DriveFromOutside(reg);
  for (std::int32_t w : {1, 1 | 0x20, 2, 2 | 0x20, 2}) {  // two words in, c/d = 0
    k.InputPanel->WriteValue(w);
    Recalculate(k);
  }
  ASSERT_EQ(List(reg), (std::vector<std::uint32_t>{1, 2}));
  k.InputPanel->WriteValue(7 | 0x08 | 0x20);  // c/d and clk rise together
  Recalculate(k);
  EXPECT_EQ(List(reg), (std::vector<std::uint32_t>{7}));
}

// The outputs an edge writes are there for readers later in the element list within the same
// fetch; a reader before the element takes them one pass later.
TEST_F(FetchOrderTest, ReadersAfterTheElementSeeItsNewOutputsInTheSameFetch) {
  for (bool gateFirst : {false, true}) {
    TMemoryFixture f;
    TGUIDeviceLst& k = f.S.Circuit();
    TNOR* before = gateFirst ? f.S.Gate(dkOr, 0, 0) : nullptr;
    TRAM* ram = f.Ram();
    TNOR* gate = gateFirst ? before : f.S.Gate(dkOr, 0, 0);
    for (int i = 0; i < ram->InputPanel().ClampCount(); ++i)
      ram->InputPanel().Clamp(i)->Source = k.InputPanel->AddClamp(true);
    gate->In0->Source = gate->In1->Source = ram->OutputPanel().Clamp(0);
    k.OutputPanel->AddClamp(true)->Source = gate->Out;
    ram->Words[0] = 1;
    k.InputPanel->WriteValue(0x10000);  // read mode, address 0
    Recalculate(k);
    k.InputPanel->WriteValue(0x30000);  // the clock rises
    EXPECT_EQ(Recalculate(k), gateFirst ? 3 : 2) << gateFirst;
    EXPECT_EQ(k.OutputPanel->ReadValue(), 1) << gateFirst;
  }
}

class BadDataFile : public ::testing::Test, public TMemoryFixture {};

TEST_F(BadDataFile, DamagedFilesAreReadLineByLine) {
  std::string many;
  for (std::uint32_t i = 0; i < 100000; ++i) many += HexText(i) + "\r\n";
  const struct {
    std::string Name, Text;
    std::vector<std::uint32_t> Words;  // the first and the last word, and how many
    std::size_t Count;
  } cases[] = {
      {"long.txt",
       std::string(10000, 'A') + "\n" + std::string(9998, '0') + "1F\n7\n",
       {0x1F, 7},
       2},
      {"many.txt", many, {0, 99999}, 100000},
      {"binary.txt",
       std::string("\x00\x01\xFF\xFE\n", 5) + std::string("A\0B\n", 4) + "\x80\x81\nC\n",
       {0xC, 0xC},
       1},
      {"wide.txt", "100000000\nFFFFFFFFF\n123456789ABCDEF\n-1\n+1\n1\n", {1, 1}, 1},
  };
  for (const auto& c : cases) {
    TSchieber* r = Register(8, 2, false, S.Dir.Write(c.Name, c.Text, false));
    ASSERT_EQ(r->Words.size(), c.Count) << c.Name;
    EXPECT_EQ(r->Words.front(), c.Words[0]) << c.Name;
    EXPECT_EQ(r->Words.back(), c.Words[1]) << c.Name;
    TRAM* ram = Ram(S.Dir.File(c.Name));
    ASSERT_EQ(ram->Words.size(), 256u) << c.Name;
    EXPECT_EQ(ram->Words[0], c.Words[0]) << c.Name;
  }
  EXPECT_TRUE(S.Host.Messages.empty());
}

TEST_F(BadDataFile, AFolderNamedAsDataFileIsReportedAsAFolder) {
  const std::string folder = S.Dir.File("words");
  std::filesystem::create_directories(folder);
  TSchieber* r = Register(8, 2, false, folder);
  EXPECT_TRUE(r->Words.empty());
  ASSERT_EQ(S.Host.Messages.size(), 1u);
  EXPECT_EQ(S.Host.Messages[0].Type, TMsgDlgType::Error);
  EXPECT_EQ(S.Host.Messages[0].Text, "\r\nFile " + folder + " is a folder, not a file.");
  // "Ld" on a folder: the same message, and the register stays empty.
  r->Words = {1, 2};
  S.Host.FileAnswers.push_back(folder + "/");
  r->LoadClick();
  EXPECT_TRUE(r->Words.empty());
  ASSERT_EQ(S.Host.Messages.size(), 2u);
  EXPECT_EQ(S.Host.Messages[1].Text, "\r\nFile " + folder + "/ is a folder, not a file.");
}

}  // namespace
}  // namespace qel::test
