// The RAM: writing and reading a cell at an address, its status and file lines, its data file
// and its markers.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/numtext.h"
#include "platform/recordingpainter.h"
#include "platform/stdctrls.h"
#include "schieber_support.h"

namespace qel::test {
namespace {

const std::string Blanks9 = "         ";

class RamTest : public ::testing::Test, public TMemoryFixture {
 protected:
  // Data on x0..x7, the address on a0..a7.
  static void Put(TRAM* r, std::uint32_t address, std::uint32_t data) {
    SetInputs(r, data | (address << 8), 16);
  }
};

TEST_F(RamTest, WriteThenReadAtAnAddress) {
  TRAM* r = Ram();
  ASSERT_EQ(r->Words.size(), 256u);
  r->OutputPanel().WriteValue(0x5);
  Put(r, 0x12, 0xAB);
  Clock(r);
  EXPECT_EQ(r->Words[0x12], 0xABu);
  EXPECT_EQ(r->OutputPanel().ReadValue(), 0x5);  // writing leaves the outputs alone
  EXPECT_EQ(r->ReadPointer, 0x12);
  EXPECT_EQ(r->StatusLine->Caption, Blanks9 + "@12h=ABh");
  EXPECT_TRUE(r->DataModified);
  // The address is brought into view as the last of the four shown cells.
  EXPECT_EQ(r->FirstVisible, 0x12 - 3);

  // Address and data changes without a clock change nothing.
  Put(r, 0x34, 0x01);
  EXPECT_EQ(r->OutputPanel().ReadValue(), 0x5);
  EXPECT_EQ(r->StatusLine->Caption, Blanks9 + "@12h=ABh");

  SetRw(r, true);
  Put(r, 0x12, 0x00);
  Clock(r);
  EXPECT_EQ(r->OutputPanel().ReadValue(), 0xAB);
  EXPECT_EQ(r->Words[0x12], 0xABu);
  EXPECT_EQ(r->Words.size(), 256u);
}

TEST_F(RamTest, ReadShowsTheLowEightBitsOfALargeCell) {
  TRAM* r = Ram();
  r->Words[3] = 0x1FF;
  SetRw(r, true);
  Put(r, 3, 0);
  Clock(r);
  EXPECT_EQ(r->OutputPanel().ReadValue(), 0xFF);
  EXPECT_EQ(r->StatusLine->Caption, Blanks9 + "@3h=1FFh");
}

TEST_F(RamTest, DataFilesFillAtMost256Cells) {
  struct {
    int Lines;
    std::uint32_t Cell2, Cell255;
  } cases[] = {{300, 3, 256}, {3, 3, 0}, {0, 0, 0}};
  for (const auto& c : cases) {
    std::string text = "qel-datafile\n";
    for (int i = 1; i <= c.Lines; ++i) text += HexText(static_cast<std::uint32_t>(i)) + "\n";
    const std::string file = S.Dir.Write("ram" + std::to_string(c.Lines) + ".txt", text);
    TRAM* r = Ram();
    S.Host.FileAnswers.push_back(file);
    r->LoadButton->Click();
    EXPECT_EQ(r->Words.size(), 256u);
    EXPECT_EQ(r->Words[2], c.Cell2) << c.Lines;
    EXPECT_EQ(r->Words[255], c.Cell255) << c.Lines;
    EXPECT_EQ(r->DataFileName, file);
  }
  // The loaded RAM's memory is never empty, so it never reports "No data found in: ".
  EXPECT_TRUE(S.Host.Messages.empty());
}

TEST_F(RamTest, StoreWritesAllCellsAndClearZeroesThemWithoutAsking) {
  TRAM* r = Ram();
  r->Words[1] = 0x7F;
  const std::string file = S.Dir.File("ram.txt");
  S.Host.FileAnswers.push_back(file);
  r->StoreButton->Click();
  const std::vector<std::uint32_t> stored = ParseDataFile(S.Dir.Read("ram.txt"));
  ASSERT_EQ(stored.size(), 256u);
  EXPECT_EQ(stored[1], 0x7Fu);

  r->ClearButton->RightClick();  // does nothing on a RAM
  EXPECT_EQ(r->Words[1], 0x7Fu);
  r->ClearButton->Click();
  EXPECT_TRUE(S.Host.Messages.empty());
  EXPECT_EQ(r->Words.size(), 256u);
  EXPECT_EQ(r->Words[1], 0u);
  EXPECT_EQ(r->DataFileName, "");
}

TEST_F(RamTest, FileLineAndWidthPrompt) {
  const std::string file = S.Dir.Write("r.txt", "1\n");
  TRAM* r = Ram(file, 64);
  EXPECT_EQ(r->FileLine->Caption, Blanks9 + "<64>  " + file);
  r->ChangeDepth(2, false);
  EXPECT_EQ(r->FileLine->Caption, Blanks9 + "<2>  r.txt");
  EXPECT_EQ(r->AdditionalMemory, nullptr);
  S.Host.InputAnswers.push_back(std::string("3"));
  r->ChangeMemoryWidth();
  EXPECT_EQ(r->Depth, 3);
  EXPECT_EQ(S.Host.Queries.back().Prompt, "Width (Display) 1...64:");
}

TEST_F(RamTest, MarkerFollowsTheAddress) {
  TRAM* r = Ram("", 4);
  Put(r, 2, 9);
  Clock(r);  // write mode: aqua at the written cell
  TRecordingPainter p;
  r->PaintGrid(p);
  EXPECT_NE(std::find(p.Calls.begin(), p.Calls.end(), "Fill 36,0,44,2"), p.Calls.end());
  const auto at = std::find(p.Calls.begin(), p.Calls.end(), "Fill 36,0,44,2");
  EXPECT_EQ(*(at - 1), "Brush FFFF00");
  SetRw(r, true);  // read mode: green, and the view shows the current address
  p.Calls.clear();
  r->PaintGrid(p);
  const auto green = std::find(p.Calls.begin(), p.Calls.end(), "Fill 36,0,44,2");
  ASSERT_NE(green, p.Calls.end());
  EXPECT_EQ(*(green - 1), "Brush 008000");
  EXPECT_EQ(r->ViewMin(), 3);
  EXPECT_EQ(r->ViewMax(), 255);
}

}  // namespace
}  // namespace qel::test
