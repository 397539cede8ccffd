// Status tables: the grid of a combinational circuit, the refusals before a run, circuits with
// memory, the restored inputs, wide output values, gate tables, copying and macro files.

#include "statustable/statustable.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "tempdir.h"
#include "world.h"

namespace qel::test {
namespace {

// Counts clock stops and records each dialog open or close flag in order. Tests can then check
// that a run stops the clock once and brackets every message box with true, then false.
class TRecordingHooks : public TWindowHooks {
 public:
  void StopClock() override { ++StopClocks; }
  void SetDialogOpen(bool open) override { DialogStates.push_back(open); }
  int StopClocks = 0;
  std::vector<bool> DialogStates;
};

// Collects one row's texts across every column; row 0 is the header.
std::vector<std::string> RowTexts(const TStatusTable& t, int row) {
  std::vector<std::string> texts;
  for (int c = 0; c < t.ColCount(); ++c) texts.push_back(t.Cell(c, row).Text);
  return texts;
}

// y0 = x1 and x0.
TNOR* BuildAnd(TWorld& w) {
  // Clamps are made x0, x1, then y0. Because x1 feeds In0, the grid lists x1 first, as bit 1 of
  // the combination.
  TClamp* x0 = w.X();
  TClamp* x1 = w.X();
  TClamp* y0 = w.Y();
  TNOR* g = w.Gate(dkAnd);
  TWorld::Wire(g->In0, x1);
  TWorld::Wire(g->In1, x0);
  TWorld::Wire(y0, g->Out);
  return g;
}

TEST(StatusTable, AndGateCircuitGivesFourRowsAndRestoresItsInputs) {
  TWorld w;
  BuildAnd(w);
  w.Circuit->FileName = "D:\\circuits\\and.qel";
  // Input value 3 sets both inputs HIGH before the run, so the test can check that the run puts
  // them back.
  w.Circuit->InputPanel->WriteValue(3);
  Recalculate(*w.Circuit);
  TRecordingHooks hooks;
  TStatusTable t;

  ASSERT_EQ(MakeCircuitTable(*w.Circuit, *w.Circuit, hooks, t), TTableOutcome::Shown);
  EXPECT_EQ(hooks.StopClocks, 1);
  EXPECT_TRUE(hooks.DialogStates.empty());
  EXPECT_TRUE(w.Host.Messages.empty());
  EXPECT_FALSE(w.Host.Busy);
  EXPECT_EQ(t.Caption, " Statustable and.qel");
  EXPECT_FALSE(t.IsElement);
  ASSERT_EQ(t.ColCount(), 5);
  ASSERT_EQ(t.RowCount(), 5);
  // The columns are the combination in hex, one per input bit (highest first), the output value in
  // hex, and one per output bit. Row r holds combination r - 1, and only 0003h drives y0, giving
  // output value 0001h.
  const std::vector<std::vector<std::string>> rows = {
      {"", "x1", "x0", "", "y0"},        {"0000h", "0", "0", "0000h", "0"},
      {"0001h", "0", "1", "0000h", "0"}, {"0002h", "1", "0", "0000h", "0"},
      {"0003h", "1", "1", "0001h", "1"},
  };
  for (int r = 0; r < 5; ++r) EXPECT_EQ(RowTexts(t, r), rows[static_cast<std::size_t>(r)]) << r;
  // The header marks the two hex columns, 0 and 3, with 1. A later test shows that this mark makes
  // the output value column sort by number rather than by text.
  const int headerValues[] = {1, 0, 0, 1, 0};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(t.Cell(c, 0).Value, headerValues[c]) << c;
  // Data cells of the hex columns carry their numbers as well: combination r - 1 in column 0, and
  // the output value in column 3.
  for (int r = 1; r <= 4; ++r) {
    EXPECT_EQ(t.Cell(0, r).Value, r - 1);
    EXPECT_EQ(t.Cell(3, r).Value, r == 4 ? 1 : 0);
  }
  // A selection of one row copies the header and every data row, tab-separated, with the given
  // line end after each row.
  EXPECT_EQ(t.CopyText(t.CopyRowsFor(1, 1), "\n"),
            "\tx1\tx0\t\ty0\n0000h\t0\t0\t0000h\t0\n0001h\t0\t1\t0000h\t0\n"
            "0002h\t1\t0\t0000h\t0\n0003h\t1\t1\t0001h\t1\n");
  // The checking pass ended on combination 0; the inputs are back at 3 and settled again.
  EXPECT_EQ(w.Circuit->InputPanel->ReadValue(), 3);
  // Output 0 being HIGH shows that the circuit was settled again with inputs 3, not merely that
  // the panel was rewritten.
  EXPECT_EQ(w.Circuit->OutputPanel->Clamp(0)->Value, HIGH);
}

// One parameter row holds the clamp counts, whether a large table is asked about, the scripted box
// answer if any, the expected outcome, and the expected box text, type and buttons.
struct TRefusalCase {
  const char* Name;
  int Inputs;
  int Outputs;
  bool Ask;
  std::optional<TModalResult> Answer;
  TTableOutcome Outcome;
  const char* Box;  // nullptr: no box
  TMsgDlgType Type;
  unsigned Buttons;
};

class Refusals : public ::testing::TestWithParam<TRefusalCase> {};

TEST_P(Refusals, BoxAndOutcome) {
  const TRefusalCase& c = GetParam();
  TWorld w;
  for (int i = 0; i < c.Inputs; ++i) w.X();
  for (int i = 0; i < c.Outputs; ++i) w.Y();
  // Only the cases that expect a Yes/No/Cancel question queue an answer before the run.
  if (c.Answer) w.Host.BoxAnswers.push_back(*c.Answer);
  TRecordingHooks hooks;
  TStatusTable t;
  // A one-cell table with known text lets a refusal be checked for leaving the previous table
  // untouched.
  t.Resize(1, 1);
  t.Cell(0, 0).Text = "previous";

  EXPECT_EQ(MakeCircuitTable(*w.Circuit, *w.Circuit, hooks, t, c.Ask), c.Outcome);
  // Every case stops the clock exactly once, whether refused or shown.
  EXPECT_EQ(hooks.StopClocks, 1);
  EXPECT_FALSE(w.Host.Busy);
  if (c.Box) {
    ASSERT_EQ(w.Host.Messages.size(), 1u);
    EXPECT_EQ(w.Host.Messages[0].Text, c.Box);
    EXPECT_EQ(w.Host.Messages[0].Type, c.Type);
    EXPECT_EQ(w.Host.Messages[0].Buttons, c.Buttons);
    EXPECT_EQ(hooks.DialogStates, (std::vector<bool>{true, false}));
  } else {
    EXPECT_TRUE(w.Host.Messages.empty());
  }
  if (c.Outcome == TTableOutcome::Shown) {
    // A shown table has 2^inputs data rows plus the header, and two hex columns besides one per
    // clamp: 11 inputs and 1 output give 2049 rows and 14 columns.
    EXPECT_EQ(t.RowCount(), (1 << c.Inputs) + 1);
    EXPECT_EQ(t.ColCount(), c.Inputs + c.Outputs + 2);
  } else {
    EXPECT_EQ(t.Cell(0, 0).Text, "previous");  // a refusal leaves the last table alone
  }
}

constexpr const char* Ask2048 =
    "\r\nThe Statustable will consist of 2048 Rows.\r\nIs that what you want?";
constexpr auto Info = TMsgDlgType::Information;
constexpr auto Warn = TMsgDlgType::Warning;

// No clamps, no inputs or no outputs are refused with an information box. 17 inputs are refused
// with a warning even without asking. With Ask set, 11 inputs ask Yes/No/Cancel and proceed only
// on Yes; unasked, they proceed with no box. The name lambda turns each case's Name into the
// test's name.
INSTANTIATE_TEST_SUITE_P(
    StatusTable, Refusals,
    ::testing::Values(
        TRefusalCase{"NoClamps",
                     0,
                     0,
                     true,
                     {},
                     TTableOutcome::Refused,
                     "\r\nNo external Clamping defined.",
                     Info,
                     mbOK},
        TRefusalCase{"OutputsOnly",
                     0,
                     2,
                     true,
                     {},
                     TTableOutcome::Refused,
                     "\r\nNo external Input defined.",
                     Info,
                     mbOK},
        TRefusalCase{"InputsOnly",
                     2,
                     0,
                     true,
                     {},
                     TTableOutcome::Refused,
                     "\r\nNo external Output defined.",
                     Info,
                     mbOK},
        TRefusalCase{"SeventeenInputs",
                     17,
                     1,
                     false,
                     {},
                     TTableOutcome::Refused,
                     "\r\nThe Statustable will consist of more than 65536 Rows.",
                     Warn,
                     mbOK},
        TRefusalCase{"ElevenInputsNo", 11, 1, true, TModalResult::No, TTableOutcome::Refused,
                     Ask2048, Warn, mbYesNoCancel},
        TRefusalCase{"ElevenInputsCancel", 11, 1, true, TModalResult::Cancel,
                     TTableOutcome::Refused, Ask2048, Warn, mbYesNoCancel},
        TRefusalCase{"ElevenInputsYes", 11, 1, true, TModalResult::Yes, TTableOutcome::Shown,
                     Ask2048, Warn, mbYesNoCancel},
        TRefusalCase{
            "ElevenInputsUnasked", 11, 1, false, {}, TTableOutcome::Shown, nullptr, Info, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// Two cross-coupled NORs, with s as x0 and r as x1, make the output for a combination depend on
// earlier combinations, so the run reports NotStatic with one information box.
TEST(StatusTable, SrLatchIsNotStatic) {
  TWorld w;
  TClamp* s = w.X();
  TClamp* r = w.X();
  TClamp* y = w.Y();
  TNOR* q = w.Gate(dkNor);  // listed first, so the latch starts reset
  TNOR* qBar = w.Gate(dkNor);
  TWorld::Wire(q->In0, r);
  TWorld::Wire(q->In1, qBar->Out);
  TWorld::Wire(qBar->In0, s);
  TWorld::Wire(qBar->In1, q->Out);
  TWorld::Wire(y, q->Out);
  Recalculate(*w.Circuit);
  ASSERT_EQ(q->Out->Value, LOW);
  TRecordingHooks hooks;
  TStatusTable t;

  EXPECT_EQ(MakeCircuitTable(*w.Circuit, *w.Circuit, hooks, t), TTableOutcome::NotStatic);
  ASSERT_EQ(w.Host.Messages.size(), 1u);
  EXPECT_EQ(w.Host.Messages[0].Text,
            "\r\nCircuit does not have static behavior.\r\n"
            "Use 'Shift Register' to describe Characteristic.");
  EXPECT_EQ(w.Host.Messages[0].Type, TMsgDlgType::Information);
  EXPECT_EQ(hooks.DialogStates, (std::vector<bool>{true, false}));
  EXPECT_FALSE(w.Host.Busy);
  // The inputs are still restored to their value of 0 from before the run.
  EXPECT_EQ(w.Circuit->InputPanel->ReadValue(), 0);
  // The latch keeps what combination 1 set.
  EXPECT_EQ(q->Out->Value, HIGH);
}

TEST(StatusTable, RefusedWhileASettleRuns) {
  TWorld w;
  BuildAnd(w);
  // With a settle marked as running, the run is refused without a box and the table is not sized.
  w.Ctx.fRunning = true;
  TRecordingHooks hooks;
  TStatusTable t;
  EXPECT_EQ(MakeCircuitTable(*w.Circuit, *w.Circuit, hooks, t), TTableOutcome::Refused);
  EXPECT_EQ(t.RowCount(), 0);
  EXPECT_TRUE(w.Host.Messages.empty());
}

TEST(StatusTable, AbandonedWhenAnElementIsFreedDuringTheRun) {
  TWorld w;
  TNOR* g = BuildAnd(w);
  // The host's event pump frees the AND gate on its first call during the run; std::exchange nulls
  // g so this happens once. The run must give up without a box, restore the inputs, and leave
  // Check reporting nothing.
  w.Host.OnProcessEvents = [&] {
    if (g) w.Circuit->DeleteElement(std::exchange(g, nullptr));
  };
  TRecordingHooks hooks;
  TStatusTable t;
  EXPECT_EQ(MakeCircuitTable(*w.Circuit, *w.Circuit, hooks, t), TTableOutcome::Refused);
  w.Host.OnProcessEvents = nullptr;
  EXPECT_TRUE(w.Host.Messages.empty());
  EXPECT_FALSE(w.Host.Busy);
  EXPECT_EQ(w.Circuit->InputPanel->ReadValue(), 0);
  EXPECT_EQ(w.Circuit->Check(), "");
}

TEST(StatusTable, AbandonedWhenAClampIsAddedDuringTheRun) {
  for (bool input : {true, false}) {
    TWorld w;
    BuildAnd(w);
    bool added = false;
    w.Host.OnProcessEvents = [&] {
      // Adds one input clamp, or one output clamp in the second pass, on the first event pump call
      // only.
      if (!std::exchange(added, true)) input ? w.X() : w.Y();
    };
    TRecordingHooks hooks;
    TStatusTable t;
    EXPECT_EQ(MakeCircuitTable(*w.Circuit, *w.Circuit, hooks, t), TTableOutcome::Refused) << input;
    w.Host.OnProcessEvents = nullptr;
    EXPECT_TRUE(w.Host.Messages.empty());
    EXPECT_FALSE(w.Host.Busy);
    EXPECT_EQ(w.Circuit->Check(), "");
  }
}

// Every output follows x0, so combination 1 reads all outputs HIGH.
TEST(StatusTable, OutputValueHasTheHOnlyUpToFourDigits) {
  const struct {
    int Outputs;
    const char* Text;
  } cases[] = {{16, "FFFFh"}, {17, "1FFFF"}, {20, "FFFFF"}};
  for (const auto& c : cases) {
    TWorld w;
    TClamp* x0 = w.X();
    for (int i = 0; i < c.Outputs; ++i) TWorld::Wire(w.Y(), x0);
    TRecordingHooks hooks;
    TStatusTable t;
    ASSERT_EQ(MakeCircuitTable(*w.Circuit, *w.Circuit, hooks, t), TTableOutcome::Shown);
    // With one input, column 2 is the output value column and row 2 is combination 1.
    EXPECT_EQ(t.Cell(2, 1).Text, "0000h") << c.Outputs;
    EXPECT_EQ(t.Cell(2, 2).Text, c.Text) << c.Outputs;
    EXPECT_EQ(t.Cell(2, 2).Value, (1 << c.Outputs) - 1) << c.Outputs;
    // The first output bit column names the highest output.
    EXPECT_EQ(t.Cell(3, 0).Text, "y" + std::to_string(c.Outputs - 1));
  }
}

// Each two-input gate kind gives a table captioned by the gate name and marked as an element.
// Combinations are plain decimal, and column 3 is marked but empty and one pixel wide.
TEST(StatusTable, GateTables) {
  const struct {
    std::uint8_t Kind;
    const char* Name;
    const char* Outputs;
  } cases[] = {{dkNor, "NOR", "1000"},
               {dkNand, "NAND", "1110"},
               {dkOr, "OR", "0111"},
               {dkAnd, "AND", "0001"},
               {dkXor, "XOR", "0110"}};
  for (const auto& c : cases) {
    TWorld w;
    TRecordingHooks hooks;
    TStatusTable t;
    ASSERT_EQ(MakeGateTable(c.Kind, w.Ctx, hooks, t), TTableOutcome::Shown);
    EXPECT_EQ(hooks.StopClocks, 1);
    EXPECT_FALSE(w.Host.Busy);
    EXPECT_EQ(t.Caption, std::string(" Statustable ") + c.Name);
    EXPECT_TRUE(t.IsElement);
    ASSERT_EQ(t.ColCount(), 5);
    ASSERT_EQ(t.RowCount(), 5);
    EXPECT_EQ(RowTexts(t, 0), (std::vector<std::string>{"", "x1", "x0", "", "y"}));
    for (int col = 0; col < 5; ++col) {
      EXPECT_EQ(t.Cell(col, 0).Value, col == 0 || col == 3 ? 1 : 0) << col;
      EXPECT_EQ(t.ColWidth(col), col == 3 ? 1 : TStatusTable::DefaultColWidth) << col;
    }
    for (int k = 0; k < 4; ++k) {
      const std::string y(1, c.Outputs[k]);
      EXPECT_EQ(RowTexts(t, k + 1), (std::vector<std::string>{std::to_string(k), k & 2 ? "1" : "0",
                                                              k & 1 ? "1" : "0", "", y}))
          << c.Name << k;
    }
  }
  TWorld w;
  TStatusTable t;
  // The macro kind yields Nothing, with no table made.
  EXPECT_EQ(MakeGateTable(dkMakro, w.Ctx, w.Hooks, t), TTableOutcome::Nothing);
}

TEST(StatusTable, CopyTakesASelectionOfRowsOrElseEveryDataRow) {
  TStatusTable t;
  t.Resize(2, 3);
  t.Cell(0, 0).Text = "stale";
  t.Resize(2, 7);
  // Resizing clears the old texts: the "stale" header written at 2 by 3 is gone after growing to 2
  // by 7.
  EXPECT_EQ(t.Cell(0, 0).Text, "");
  for (int r = 0; r < 7; ++r) {
    t.Cell(0, r).Text = "a" + std::to_string(r);
    t.Cell(1, r).Text = "b" + std::to_string(r);
  }
  const struct {
    int Top, Bottom;
    const char* Text;
  } cases[] = {
      {3, 5, "a0\tb0\r\na3\tb3\r\na4\tb4\r\na5\tb5\r\n"},
      {4, 4, "a0\tb0\r\na1\tb1\r\na2\tb2\r\na3\tb3\r\na4\tb4\r\na5\tb5\r\na6\tb6\r\n"},
  };
  // A range copies the header and those rows; when top equals bottom, the header and every data
  // row are copied.
  for (const auto& c : cases)
    EXPECT_EQ(t.CopyText(t.CopyRowsFor(c.Top, c.Bottom), "\r\n"), c.Text) << c.Top;
  // An empty table copies as an empty string.
  EXPECT_EQ(TStatusTable().CopyText(1, 4, "\n"), "");
}

// Three inputs and 40 outputs, output j following input j % 3: the output value wraps past
// 32 outputs and reads negative whenever x1 is high, and the levels take two words a row.
TEST(StatusTable, ACircuitTableReadsAsItsStoredCellsWouldThroughSortsAndCopies) {
  TWorld w;
  TClamp* x[3] = {w.X(), w.X(), w.X()};
  // There are 40 outputs, so 45 columns: the combination, 3 inputs, the output value, and 40
  // output bits.
  for (int j = 0; j < 40; ++j) TWorld::Wire(w.Y(), x[j % 3]);
  TRecordingHooks hooks;
  TStatusTable packed;
  ASSERT_EQ(MakeCircuitTable(*w.Circuit, *w.Circuit, hooks, packed), TTableOutcome::Shown);
  // IsCircuitTable holds while the rows are kept packed; assigning a data cell below converts a
  // copy to stored cells.
  ASSERT_TRUE(packed.IsCircuitTable());
  ASSERT_EQ(packed.ColCount(), 45);
  const TStatusTable& p = packed;
  for (int c = 0; c < 8; ++c) {
    // Input column 3 - i holds bit i of combination c, and output column 44 - j holds the bit of
    // input j % 3, so the highest-numbered bits sit leftmost.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p.Text(3 - i, c + 1), (c >> i) & 1 ? "1" : "0") << c;
    for (int j = 0; j < 40; ++j)
      EXPECT_EQ(p.Text(44 - j, c + 1), (c >> (j % 3)) & 1 ? "1" : "0") << c << " y" << j;
  }
  // All 40 high: 0xFFFFFFFF plus the eight wrapped bits 0xFF.
  EXPECT_EQ(p.Cell(4, 8).Text, "00FEh");
  EXPECT_EQ(p.Value(4, 8), 0xFE);
  // Row 3 is combination 2, where x1 HIGH sets y31 among others, the sign bit of the 32-bit value.
  EXPECT_LT(p.Value(4, 3), 0);

  TStatusTable stored = packed;
  stored.Cell(0, 1) = p.Cell(0, 1);  // writing a data cell stores every cell
  ASSERT_FALSE(stored.IsCircuitTable());
  // Compares every cell's text and value, plus two copy ranges, between the packed and stored
  // forms.
  auto expectSame = [&](const char* step) {
    for (int r = 0; r < p.RowCount(); ++r)
      for (int c = 0; c < p.ColCount(); ++c) {
        const TStatusCell a = p.Cell(c, r);
        const TStatusCell b = std::as_const(stored).Cell(c, r);
        ASSERT_EQ(a.Text, b.Text) << step << " col " << c << " row " << r;
        ASSERT_EQ(a.Value, b.Value) << step << " col " << c << " row " << r;
      }
    EXPECT_EQ(p.CopyText(1, 8, "\n"), stored.CopyText(1, 8, "\n")) << step;
    EXPECT_EQ(p.CopyText(3, 5, "\r\n"), stored.CopyText(3, 5, "\r\n")) << step;
  };
  expectSame("made");
  // Each sort starts from the order the last one left: equal rows keep it.
  const struct {
    int Col;
    bool Ascending;
  } sorts[] = {{4, false}, {44, true}, {2, false}, {0, false}, {4, true}, {43, false}, {0, true}};
  // Both forms are sorted identically, and ties keep the previous order, so both must order ties
  // alike for their cells to match.
  for (const auto& s : sorts) {
    packed.SortRows(s.Col, s.Ascending);
    stored.SortRows(s.Col, s.Ascending);
    expectSame(("sorted by " + std::to_string(s.Col)).c_str());
  }
  // Without its mark in the header the output value column sorts by its texts.
  packed.Cell(4, 0).Value = 0;
  stored.Cell(4, 0).Value = 0;
  // Both sort directions must agree once the column compares texts.
  for (bool ascending : {true, false}) {
    packed.SortRows(4, ascending);
    stored.SortRows(4, ascending);
    expectSame(ascending ? "texts up" : "texts down");
  }
  // A row written again reads the same in both forms.
  for (TStatusTable* t : {&packed, &stored}) {
    // Writes row 2 through the table: combination 5 and output value -2, then only x1 in column 2
    // and y0 in column 44 are set.
    t->SetCircuitRow(2, 5, -2);
    t->SetBit(2, 2, true);
    t->SetBit(44, 2, true);
  }
  expectSame("written");
  // Only the bits set afterwards read 1, and -2 shows as FFFFFFFE, without the h.
  std::string row2 = "0005h\t0\t1\t0\tFFFFFFFE";
  for (int j = 39; j >= 0; --j) row2 += j == 0 ? "\t1\n" : "\t0";
  // CopyText(1, 0) gives the header alone, and cutting its length off leaves row 2's line.
  EXPECT_EQ(p.CopyText(2, 2, "\n").substr(p.CopyText(1, 0, "\n").size()), row2);
  // Writing through SetCircuitRow and SetBit keeps the packed form, unlike assigning a cell.
  EXPECT_TRUE(packed.IsCircuitTable());
}

// A half adder as the program saves it: s = a xor b on y0, c = a and b on y1.
constexpr const char* HalfAdderFile =
    "[general]\r\nelements=2\r\niclamps=2\r\noclamps=2\r\nclk=0\r\n"
    "[dev0]\r\ntype=4\r\nid=0\r\nleft=97\r\ntop=41\r\nx0=-1\r\nx1=-2\r\nzord=1\r\n"
    "[dev1]\r\ntype=3\r\nid=1\r\nleft=97\r\ntop=121\r\nx0=-1\r\nx1=-2\r\nzord=2\r\n"
    "[in]\r\nx0=\r\nx1=\r\n[out]\r\ny0=0\r\ny1=1\r\n";

TEST(StatusTable, MakroFileTableUsesATemporaryElement) {
  TWorld w;
  w.Ctx.Shown = w.Circuit.get();
  BuildAnd(w);
  TTempDir dir;
  const std::string file = dir.Write("half.qel", HalfAdderFile, false);
  // The board's children and the element count are recorded, so the test can check that the
  // temporary element leaves nothing behind.
  const int boardChildren = w.Circuit->Board->ChildCount();
  const int elements = w.Circuit->Count();
  TStatusTable t;

  // The half adder has two inputs and two outputs, so six columns. The output value is a + b: 0,
  // 1, 1 and 2.
  ASSERT_EQ(MakeMakroFileTable(*w.Circuit, file, t), TTableOutcome::Shown);
  EXPECT_EQ(t.Caption, " Statustable half.qel");
  EXPECT_TRUE(t.IsElement);
  ASSERT_EQ(t.RowCount(), 5);
  ASSERT_EQ(t.ColCount(), 6);
  const char* sums[] = {"0000h", "0001h", "0001h", "0002h"};
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(t.Cell(3, r).Text, sums[r - 1]) << r;
  EXPECT_EQ(w.Circuit->Board->ChildCount(), boardChildren);
  EXPECT_EQ(w.Circuit->Count(), elements);

  // No file name gives nothing; a file that cannot be read is reported by the loader alone.
  EXPECT_EQ(MakeMakroFileTable(*w.Circuit, "", t), TTableOutcome::Nothing);
  ASSERT_TRUE(w.Host.Messages.empty());
  // A missing file is Refused with one message, which must name the file.
  EXPECT_EQ(MakeMakroFileTable(*w.Circuit, dir.File("none.qel"), t), TTableOutcome::Refused);
  ASSERT_EQ(w.Host.Messages.size(), 1u);
  EXPECT_NE(w.Host.Messages[0].Text.find("none.qel"), std::string::npos);
  EXPECT_EQ(w.Circuit->Board->ChildCount(), boardChildren);
  EXPECT_EQ(w.Circuit->Check(), "");
}

}  // namespace
}  // namespace qel::test
