// The shift register: its clock in write and read mode, the c/d and r/w changes, the depth,
// the status and file lines, the buttons and the mouse on the grid.

#include <gtest/gtest.h>

#include <cerrno>

#include "core/engine.h"
#include "core/nor.h"
#include "platform/fileio.h"
#include "platform/process.h"
#include "platform/recordingpainter.h"
#include "platform/stdctrls.h"
#include "schieber_support.h"

namespace qel::test {
namespace {

// Nine blanks open every status and file line caption.
const std::string Blanks9 = "         ";

class SchieberTest : public ::testing::Test, public TMemoryFixture {};

struct TWriteCase {
  // true puts each written word at the front of the list, false at the end.
  bool Front;                       // c/d
  bool AddMem;                      // additional memory ticked
  std::vector<std::uint32_t> List;  // after writing 1, 2, 3, 4
};

class SchieberWriteTest : public SchieberTest, public ::testing::WithParamInterface<TWriteCase> {};

// Depth 2: the outputs keep their levels for two clocks, then show the word written two clocks
// before; without additional memory the list never holds more than two words.
TEST_P(SchieberWriteTest, FourWritesAtDepthTwo) {
  const TWriteCase& c = GetParam();
  // Three data bits, depth 2, with or without additional memory as the case says.
  TSchieber* r = Register(3, 2, c.AddMem);
  ASSERT_EQ(r->AdditionalMemoryOn(), c.AddMem);
  SetCd(r, c.Front);
  // Outputs preset to 7 so the first two clocks visibly keep it.
  r->OutputPanel().WriteValue(7);
  // Depth 2 delays by two clocks: clocks 1 and 2 keep 7, clock 3 shows word 1 and clock 4 word 2.
  const std::int32_t expected[] = {7, 7, 1, 2};
  for (std::uint32_t w = 1; w <= 4; ++w) {
    SetInputs(r, w, 3);
    Clock(r);
    EXPECT_EQ(r->OutputPanel().ReadValue(), expected[w - 1]) << "clock " << w;
  }
  EXPECT_EQ(List(r), c.List);
  EXPECT_TRUE(r->DataModified);
  // The view shows the end where words enter.
  EXPECT_EQ(r->ViewPosition(), c.Front ? r->ViewMin() : r->ViewMax());
}

// Without additional memory only the last two words stay, in order of entry or reversed by c/d;
// with it all four stay.
INSTANTIATE_TEST_SUITE_P(Cases, SchieberWriteTest,
                         ::testing::Values(TWriteCase{false, false, {3, 4}},
                                           TWriteCase{true, false, {4, 3}},
                                           TWriteCase{false, true, {1, 2, 3, 4}},
                                           TWriteCase{true, true, {4, 3, 2, 1}}));

// Driven by the engine: the clock edge arrives in a fetch pass, and the word the register puts
// on its outputs reaches the gate behind it in the same settle.
TEST_F(SchieberTest, ClockThroughASettle) {
  TGUIDeviceLst& k = S.Circuit();
  // One-output sources drive the data input and the clock.
  auto* data = new TGeber(k.Board, S.Ctx, k.NextId(), &k, 1, 0);
  auto* clk = new TGeber(k.Board, S.Ctx, k.NextId(), &k, 1, 0);
  k.Add(data);
  k.Add(clk);
  TSchieber* r = Register(1, 1);
  // Both NOR inputs take the register's output, so the gate inverts it.
  TNOR* inverter = S.Gate(dkNor, 0, 0);
  r->InputPanel().Clamp(0)->Source = data->OutputPanel().Clamp(0);
  Input(r, 1)->Source = clk->OutputPanel().Clamp(0);
  inverter->In0->Source = r->OutputPanel().Clamp(0);
  inverter->In1->Source = r->OutputPanel().Clamp(0);
  Recalculate(k);
  std::vector<TLevel> seen;
  // Clock 1 stores 1 while the outputs are still 0 (inverter HIGH); clock 2 shows 1 (LOW); clock 3
  // shows 0 (HIGH).
  for (std::int32_t word : {1, 0, 1}) {
    data->OutputPanel().WriteValue(word);
    clk->OutputPanel().WriteValue(1);
    Recalculate(k);
    clk->OutputPanel().WriteValue(0);
    Recalculate(k);
    seen.push_back(GetValue(inverter->Out));
  }
  // Depth 1: the first clock fills the register, each later one shows the word before.
  EXPECT_EQ(seen, (std::vector<TLevel>{HIGH, LOW, HIGH}));
  // Depth 1 without additional memory keeps only the last word written.
  EXPECT_EQ(List(r), (std::vector<std::uint32_t>{1}));
}

TEST_F(SchieberTest, ReadModePlaysTheWordsBackInALoop) {
  TSchieber* r = Register(3, 2);
  // Three words at depth 2: read mode plays the whole list, not just the depth.
  r->Words = {5, 6, 7};
  SetRw(r, true);
  std::vector<std::int32_t> out;
  for (int i = 0; i < 4; ++i) {
    Clock(r);
    out.push_back(r->OutputPanel().ReadValue());
  }
  // After 7 the pointer wraps back to the first word.
  EXPECT_EQ(out, (std::vector<std::int32_t>{5, 6, 7, 5}));
  EXPECT_EQ(r->ReadPointer, 1);
  EXPECT_EQ(r->ViewPosition(), 1);  // the next word to be played
  // Reading marks nothing modified and leaves the list as it was.
  EXPECT_FALSE(r->DataModified);
  EXPECT_EQ(List(r), (std::vector<std::uint32_t>{5, 6, 7}));
}

TEST_F(SchieberTest, ReadModeOnAnEmptyListKeepsTheOutputs) {
  TSchieber* r = Register(3, 2);
  r->OutputPanel().WriteValue(3);
  SetRw(r, true);
  Clock(r);
  // An empty list gives nothing to play: outputs and pointer stay.
  EXPECT_EQ(r->OutputPanel().ReadValue(), 3);
  EXPECT_EQ(r->ReadPointer, 0);
}

TEST_F(SchieberTest, ChangingCdEmptiesTheRegister) {
  TSchieber* r = Register(3, 2);
  r->Words = {1, 2, 3};
  r->ReadPointer = 2;
  r->OutputPanel().WriteValue(5);
  // Changing c/d clears words and pointer and marks the data modified, but leaves the outputs as
  // they were.
  SetCd(r, true);
  EXPECT_TRUE(r->Words.empty());
  EXPECT_EQ(r->ReadPointer, 0);
  EXPECT_TRUE(r->DataModified);
  EXPECT_EQ(r->OutputPanel().ReadValue(), 5);
  // No file name: the file line shows only the depth and the modified star.
  EXPECT_EQ(r->FileLine->Caption, Blanks9 + "<2>   *");
}

TEST_F(SchieberTest, RwChangeMovesTheViewOnly) {
  TSchieber* r = Register(3, 1);
  r->Words = {1, 2, 3, 4};
  r->ReadPointer = 2;
  SetRw(r, true);
  // Read mode views the read pointer.
  EXPECT_EQ(r->ViewPosition(), 2);
  SetRw(r, false);  // c/d = 0: the last word
  EXPECT_EQ(r->ViewPosition(), 3);
  // Depth 1 shows one column, so the first visible word is the viewed one.
  EXPECT_EQ(r->FirstVisible, 3);
  EXPECT_EQ(List(r), (std::vector<std::uint32_t>{1, 2, 3, 4}));
}

TEST_F(SchieberTest, StatusLine) {
  struct {
    bool Read, Front;
    int ReadPointer;
    std::string Text;
  } cases[] = {
      {false, false, 0, Blanks9 + "w:3  @:0002h"},
      {false, true, 1, Blanks9 + "w:3  @:0000h"},
      {true, false, 1, Blanks9 + "w:3  @:0001h"},
  };
  for (const auto& c : cases) {
    TSchieber* r = Register(3, 4);
    SetCd(r, c.Front);
    SetRw(r, c.Read);
    r->Words = {1, 2, 3};
    r->ReadPointer = c.ReadPointer;
    r->RefreshAddressView();
    EXPECT_EQ(r->StatusLine->Caption, c.Text);
    EXPECT_EQ(r->StatusLine->Hint(), "");  // depth 4 is not < (21 - 7) / 3
  }
  // Integer division makes (21 - 7) / 3 equal 4, so depth 3 moves the text into the hint.
  TSchieber* narrow = Register(3, 3);
  narrow->Words = {1, 2, 3};
  narrow->RefreshAddressView();
  EXPECT_EQ(narrow->StatusLine->Hint(), "w:3  @:0002h");  // 3 < (21 - 7) / 3
}

TEST_F(SchieberTest, InspectingShowsTheWordUnderTheMouse) {
  struct {
    std::uint32_t Word;
    int X;
    std::string Text;
  } cases[] = {
      {0x41, 16, Blanks9 + "@1h=41h \"A\""},
      {0x7A, 16, Blanks9 + "@1h=7Ah"},
      {0x20, 16, Blanks9 + "@1h=20h \" \""},
      {0x41, 48, Blanks9 + "w:2  @:0001h"},  // column 3 is beyond the words
  };
  for (const auto& c : cases) {
    TSchieber* r = Register(8, 4);
    r->Words = {0, c.Word};
    EXPECT_FALSE(r->GridMouseDown(true, c.X, 5));
    EXPECT_TRUE(r->Inspecting);
    EXPECT_EQ(r->StatusLine->Caption, c.Text);
    // Releasing ends the inspection and hands the event on.
    EXPECT_TRUE(r->GridMouseUp(false, c.X, 5));
    EXPECT_FALSE(r->Inspecting);
    EXPECT_EQ(r->StatusLine->Caption, Blanks9 + "w:2  @:0001h");
  }
}

TEST_F(SchieberTest, InspectingAColumnLeftOfTheGridShowsNothing) {
  TSchieber* r = Register(8, 4);
  r->Words = {1};
  // Left of the grid the status line is emptied.
  r->GridMouseDown(true, -20, 0);
  EXPECT_EQ(r->StatusLine->Caption, "");
}

TEST_F(SchieberTest, FileLineShowsTheFullNameOnlyWhenItFits) {
  const std::string file = S.Dir.Write("words.txt", "1\n");
  // At depth 64 the full path fits on the file line.
  TSchieber* r = Register(3, 64, false, file);
  ASSERT_EQ(r->DataFileName, file);
  EXPECT_FALSE(r->DataModified);  // used as given
  EXPECT_EQ(r->FileLine->Caption, Blanks9 + "<64>  " + file);
  r->ChangeDepth(2, false);
  // At depth 2 only the file name is shown.
  EXPECT_EQ(r->FileLine->Caption, Blanks9 + "<2>  words.txt");
  // Inverts bit 0 of word 0, the 1 read from the file, and adds the star.
  r->GridDoubleClick(0, 0);
  EXPECT_EQ(r->FileLine->Caption, Blanks9 + "<2>  words.txt *");
  EXPECT_EQ(r->Words[0], 0u);
}

TEST_F(SchieberTest, DepthChanges) {
  TSchieber* r = Register(3, 1);
  r->Words = {1, 2, 3, 4, 5};
  S.Circuit().Modified = false;
  // 0 and 65 lie outside 1..64: the depth stays and the circuit is not marked modified.
  for (int bad : {0, 65}) {
    r->ChangeDepth(bad, true);
    EXPECT_EQ(r->Depth, 1);
  }
  EXPECT_FALSE(S.Circuit().Modified);
  r->DepthControl->ClickUp();
  EXPECT_EQ(r->Depth, 2);
  // Each column adds 16 to a width of 48; the grid is 2 * 16 wide and the outputs sit 24 from the
  // right edge.
  EXPECT_EQ(r->Width, 2 * 16 + 48);
  EXPECT_EQ(r->WordGrid->Width, 32);
  EXPECT_EQ(r->OutputPanel().Left, r->Width - 24);
  EXPECT_TRUE(S.Circuit().Modified);
  EXPECT_EQ(S.Circuit().Current, r);
  EXPECT_EQ(r->Words.size(), 5u);  // the depth adds or removes no word
  EXPECT_EQ(r->ViewMin(), 1);
  EXPECT_EQ(r->ViewPosition(), r->ViewMin());  // c/d = 0
  EXPECT_EQ(r->Slider->LargeChange, (4 - 1 + 1) / 2 + 1);
  r->DepthControl->ClickDown();
  r->DepthControl->ClickDown();
  // The second step down stays at the lower bound 1.
  EXPECT_EQ(r->Depth, 1);
}

TEST_F(SchieberTest, ChangeMemoryWidthAsksForTheDepth) {
  TSchieber* r = Register(3, 4);
  struct {
    const char* Answer;
    int Depth;
  } cases[] = {{"8", 8}, {"65", 8}, {"abc", 8}, {"0", 8}, {"1", 1}};
  for (const auto& c : cases) {
    S.Host.InputAnswers.push_back(std::string(c.Answer));
    r->ChangeMemoryWidth();
    EXPECT_EQ(r->Depth, c.Depth) << c.Answer;
  }
  ASSERT_FALSE(S.Host.Queries.empty());
  EXPECT_EQ(S.Host.Queries[0].Caption, "Width");
  EXPECT_EQ(S.Host.Queries[0].Prompt, "Width (Memory-Size and Display) 1...64:");
  EXPECT_EQ(S.Host.Queries[0].Default, "4");
}

TEST_F(SchieberTest, StoreAndLoadButtons) {
  TSchieber* r = Register(8, 2);
  // No words: nothing but the status message, not even a file dialog.
  r->StoreButton->Click();
  EXPECT_EQ(S.Host.StatusField(0), "no data to store");
  EXPECT_TRUE(S.Host.FileDialogs.empty());

  r->Words = {0x41, 0, 0xFF};
  const std::string file = S.Dir.File("out.txt");
  S.Host.FileAnswers.push_back(file);
  r->StoreButton->Click();
  ASSERT_EQ(S.Host.FileDialogs.size(), 1u);
  EXPECT_EQ(S.Host.FileDialogs[0].Title, "Store Data");
  EXPECT_EQ(S.Host.FileDialogs[0].Filter, "Textfiles *.txt|*.txt|All Files *.*|*.*");
  EXPECT_EQ(S.Host.FileDialogs[0].DefaultExt, "txt");
  EXPECT_EQ(S.Dir.Read("out.txt"),
            "qel-datafile\r\nversion: 2.1.3.1 qel\r\ndata: 2.0\r\n\r\n41\r\n0\r\nFF\r\n");
  EXPECT_EQ(r->DataFileName, file);
  EXPECT_EQ(S.Host.StatusField(0), "");

  // An existing file is only replaced after Yes.
  r->Words = {1};
  S.Host.FileAnswers.push_back(file);
  // Answering No to the overwrite question keeps the old file, which still holds FF.
  S.Host.BoxAnswers.push_back(TModalResult::No);
  r->StoreButton->Click();
  EXPECT_EQ(S.Host.Messages.back().Text, "\r\nOverwrite existing File " + file + " ?");
  EXPECT_NE(S.Dir.Read("out.txt").find("FF\r\n"), std::string::npos);

  TSchieber* other = Register(8, 2);
  S.Circuit().Modified = false;
  S.Host.FileAnswers.push_back(file);
  other->LoadButton->Click();
  EXPECT_EQ(S.Host.FileDialogs.back().Title, "Load Data");
  EXPECT_EQ(List(other), (std::vector<std::uint32_t>{0x41, 0, 0xFF}));
  // Three words loaded at depth 2: additional memory is switched on to keep them all.
  EXPECT_TRUE(other->AdditionalMemoryOn());  // three words at depth 2 are kept
  EXPECT_FALSE(other->DataModified);
  EXPECT_TRUE(S.Circuit().Modified);
  EXPECT_EQ(S.Host.StatusField(0), "");
}

TEST_F(SchieberTest, ClearButtons) {
  TSchieber* r = Register(3, 2, true);
  r->Words = {1, 2, 3};
  r->OutputPanel().WriteValue(6);
  S.Host.BoxAnswers.push_back(TModalResult::No);
  r->ClearButton->Click();
  // A left click asks first; No keeps all three words.
  EXPECT_EQ(S.Host.Messages.back().Text, "\r\nReject current Data?");
  EXPECT_EQ(r->Words.size(), 3u);

  // A right click removes only the newest word, without asking.
  r->ClearButton->RightClick();  // c/d = 0: the newest word is the last
  EXPECT_EQ(List(r), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_TRUE(r->DataModified);

  S.Host.BoxAnswers.push_back(TModalResult::Yes);
  r->ClearButton->Click();
  EXPECT_TRUE(r->Words.empty());
  EXPECT_FALSE(r->DataModified);
  // Yes clears words and outputs and drops the modified mark.
  EXPECT_EQ(r->OutputPanel().ReadValue(), 0);
  r->ClearButton->RightClick();  // nothing left to remove
  EXPECT_TRUE(r->Words.empty());
}

TEST_F(SchieberTest, StyleButtonCyclesBothWays) {
  TSchieber* r = Register(3, 2, false, "", 6);
  S.Circuit().Modified = false;
  // Seven styles 0..6: stepping up from 6 wraps to 0, stepping down from 0 wraps to 6.
  r->StyleButton->Click();
  EXPECT_EQ(r->Style, 0);
  EXPECT_TRUE(S.Circuit().Modified);
  r->StyleButton->RightClick();
  EXPECT_EQ(r->Style, 6);
  r->StyleButton->RightClick();
  EXPECT_EQ(r->Style, 5);
  r->SetStyle(2);
  EXPECT_EQ(r->WordGrid->Color, clBlack);
  // 7 is outside the styles and leaves 2 in place.
  r->SetStyle(7);
  EXPECT_EQ(r->Style, 2);
}

TEST_F(SchieberTest, AdditionalMemoryBoxDiscardsTheWords) {
  TSchieber* r = Register(3, 2);
  r->Words = {1, 2};
  r->ReadPointer = 1;
  S.Circuit().Modified = false;
  // Switching additional memory on discards the words and pointer and marks the circuit modified.
  r->AdditionalMemory->Click();
  EXPECT_TRUE(r->AdditionalMemoryOn());
  EXPECT_TRUE(r->Words.empty());
  EXPECT_EQ(r->ReadPointer, 0);
  EXPECT_TRUE(S.Circuit().Modified);
}

TEST_F(SchieberTest, GridDoubleClickInvertsOneBit) {
  TSchieber* r = Register(8, 2);
  r->Words = {0, 0x10, 0};
  r->SetViewRange();
  // Depth 2 shows two columns, words 1 and 2.
  r->SetViewPosition(2);  // words 1 and 2 are shown
  // x = 5 is the first shown column, word 1; y = 4 * 16 + 3 is row 4, bit 4, which clears 0x10.
  r->GridDoubleClick(5, 4 * 16 + 3);
  EXPECT_EQ(List(r), (std::vector<std::uint32_t>{0, 0, 0}));
  EXPECT_TRUE(r->DataModified);
  // Column 5 holds no word, so nothing changes.
  r->GridDoubleClick(16 * 5, 0);  // no word there
  EXPECT_EQ(List(r), (std::vector<std::uint32_t>{0, 0, 0}));
}

TEST_F(SchieberTest, InfoLineDoubleClickOpensTheDataFileInTheEditor) {
  TSchieber* r = Register(3, 2);
  std::vector<std::string> started;
  // Replaces process start-up; returning 0 means started.
  r->StartProgram = [&](const std::vector<std::string>& argv) {
    started = argv;
    return 0;
  };
  r->InfoLineDoubleClick();
  EXPECT_TRUE(started.empty());  // no data file

  // Spaces and a semicolon in the name must stay one argument: the canonical path is passed as a
  // single argv entry.
  r->DataFileName = S.Dir.Write("my words; rm.txt", "1\n");
  r->InfoLineDoubleClick();
  EXPECT_EQ(started, (std::vector<std::string>{"xdg-open", CanonicalPath(r->DataFileName)}));
  EXPECT_TRUE(S.Host.Messages.empty());

  // A start error, here ENOENT, is reported in an error box quoting the command.
  r->StartProgram = [](const std::vector<std::string>&) { return ENOENT; };
  r->InfoLineDoubleClick();
  ASSERT_EQ(S.Host.Messages.size(), 1u);
  EXPECT_EQ(S.Host.Messages[0].Type, TMsgDlgType::Error);
  EXPECT_EQ(S.Host.Messages[0].Text.rfind("Command 'xdg-open \"", 0), 0u);
  EXPECT_NE(S.Host.Messages[0].Text.find("' could not be executed.\n\rThe specified file was not"),
            std::string::npos);
}

TEST(Process, StartDetachedReportsWhatCouldNotStart) {
  EXPECT_EQ(StartDetached({"true"}), 0);
  EXPECT_EQ(StartDetached({"qel-no-such-program-here"}), ENOENT);
  EXPECT_EQ(StartDetached({"/nonexistent/folder/prog"}), ENOENT);
  // An empty argument list gives EINVAL.
  EXPECT_EQ(StartDetached({}), EINVAL);
  // NOTEPAD.EXE is replaced by xdg-open; any other editor is kept.
  EXPECT_EQ(EditorArguments("NOTEPAD.EXE", "a b.txt"),
            (std::vector<std::string>{"xdg-open", "a b.txt"}));
  EXPECT_EQ(EditorArguments("gedit", "x"), (std::vector<std::string>{"gedit", "x"}));
}

// ---- the grid ----

bool HasRun(const std::vector<std::string>& calls, const std::vector<std::string>& run) {
  // True when run appears in calls as consecutive entries; an empty run is always found.
  for (std::size_t i = 0; i + run.size() <= calls.size(); ++i) {
    std::size_t j = 0;
    while (j < run.size() && calls[i + j] == run[j]) ++j;
    if (j == run.size()) return true;
  }
  return false;
}

struct TStyleCase {
  int Style;
  std::vector<std::string> One;   // cell of word 0, bit 0 (set)
  std::vector<std::string> Zero;  // cell of word 0, bit 1 (clear)
};

class SchieberGridTest : public SchieberTest, public ::testing::WithParamInterface<TStyleCase> {};

TEST_P(SchieberGridTest, CellsInEachStyle) {
  const TStyleCase& c = GetParam();
  // Two data bits, depth 3; word 0 = 1 sets bit 0 and clears bit 1, word 1 = 2 the reverse.
  TSchieber* r = Register(2, 3, false, "", c.Style);
  r->Words = {1, 2};
  r->SetViewRange();
  r->SetViewPosition(0);
  TRecordingPainter p;
  r->PaintGrid(p);
  // Styles 2 and 3 paint on black, the others on white.
  const std::string board = c.Style == 2 || c.Style == 3 ? "Brush 000000" : "Brush FFFFFF";
  // Word 0 is column x 0..16; bit 0 is row y 0..16 and bit 1 row y 16..32.
  std::vector<std::string> one = {board, "Fill 0,0,16,16"};
  one.insert(one.end(), c.One.begin(), c.One.end());
  std::vector<std::string> zero = {board, "Fill 0,16,16,32"};
  zero.insert(zero.end(), c.Zero.begin(), c.Zero.end());
  EXPECT_TRUE(HasRun(p.Calls, one)) << ::testing::PrintToString(p.Calls);
  EXPECT_TRUE(HasRun(p.Calls, zero)) << ::testing::PrintToString(p.Calls);
  // The third column holds no word: board colour.
  EXPECT_TRUE(HasRun(p.Calls, {board, "Fill 32,0,48,32"}));
  // Records the style used for the last paint.
  EXPECT_EQ(r->DrawnStyle, c.Style);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, SchieberGridTest,
    ::testing::Values(
        TStyleCase{0, {"Pen 000000 1", "Line 0,3,16,3"}, {"Pen 808080 1", "Line 0,29,16,29"}},
        TStyleCase{1, {"Pen 0000FF 1", "Line 0,3,16,3"}, {"Pen FF0000 1", "Line 0,29,16,29"}},
        TStyleCase{2,
                   {"Pen 0000FF 1", "Brush 0000FF", "Ellipse 1,1,15,15"},
                   {"Pen 000056 1", "Brush 000056", "Ellipse 1,17,15,31"}},
        TStyleCase{3, {"Brush 0000FF", "Fill 2,2,14,14"}, {"Brush 000056", "Fill 2,18,14,30"}},
        TStyleCase{4,
                   {"Pen 000000 1", "Brush 000000", "Ellipse 1,1,15,15"},
                   {"Pen 000000 1", "Brush FFFFFF", "Ellipse 1,17,15,31"}},
        TStyleCase{5, {"Brush 000000", "Fill 0,0,16,16"}, {"Brush FFFFFF", "Fill 0,16,16,32"}},
        TStyleCase{6, {"Font Arial 8", "Text 5,1 1"}, {"Font Arial 8", "Text 5,17 0"}}));

TEST_F(SchieberTest, WaveformEdgesAndMarkers) {
  TSchieber* r = Register(2, 3);
  r->Words = {1, 2};
  r->SetViewRange();
  r->SetViewPosition(0);
  TRecordingPainter p;
  r->PaintGrid(p);
  // Bit 0 falls and bit 1 rises between word 0 and word 1; word 0 has no edge before it.
  EXPECT_TRUE(HasRun(p.Calls, {"Pen 808080 1", "Line 16,13,32,13", "Line 16,3,16,14"}));
  EXPECT_TRUE(HasRun(p.Calls, {"Pen 000000 1", "Line 16,19,32,19", "Line 16,19,16,30"}));
  EXPECT_FALSE(HasRun(p.Calls, {"Line 0,3,0,14"}));
  // Write mode, c/d = 0: the newest word is the last one, marked in aqua top and bottom.
  EXPECT_TRUE(HasRun(p.Calls, {"Brush FFFF00", "Fill 20,0,28,2", "Fill 20,30,28,32"}));
  EXPECT_TRUE(HasRun(p.Calls, {"Brush FFFFFF", "Fill 4,0,12,2"}));

  SetRw(r, true);  // read mode: the word played next, in green
  p.Calls.clear();
  r->PaintGrid(p);
  // Read mode marks word 0, the next to be played, in green.
  EXPECT_TRUE(HasRun(p.Calls, {"Brush 008000", "Fill 4,0,12,2"}));

  // x = 20 is column 1: inspecting greys its cell and suppresses the markers.
  r->GridMouseDown(true, 20, 0);  // inspecting column 1: grey underlay, no markers
  p.Calls.clear();
  r->PaintGrid(p);
  EXPECT_TRUE(HasRun(p.Calls, {"Brush F3F3F3", "Fill 16,0,32,16"}));
  EXPECT_FALSE(HasRun(p.Calls, {"Fill 4,0,12,2"}));
}

}  // namespace
}  // namespace qel::test
