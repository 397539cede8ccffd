// The status table window: what F3 and Ctrl+F3 show, sorting, "Set Input", "Copy", the keys,
// and how the cells are drawn.

#include "statustable/truthtablewindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clampvalue.h"
#include "platform/recordingpainter.h"
#include "session.h"
#include "statustable/truthtablecommands.h"
#include "tempdir.h"
#include "world.h"

namespace qel::test {
namespace {

// y0 = x1 and x0, shown in a window with its status table window.
class TTableWorld : public TWorld {
 public:
  TTableWorld() : Form(Ctx, Hooks) {
    TClamp* x0 = X();
    TClamp* x1 = X();
    TClamp* y0 = Y();
    And = Gate(dkAnd);
    Wire(And->In0, x1);
    Wire(And->In1, x0);
    Wire(y0, And->Out);
    Circuit->FileName = "/circuits/and.qel";
    Recalculate(*Circuit);
  }
  int Inputs() const { return Circuit->InputPanel->ReadValue(); }
  TNOR* And;
  TFormTruthTable Form;
};

constexpr const char* AndTableText =
    "\tx1\tx0\t\ty0\r\n"
    "0000h\t0\t0\t0000h\t0\r\n"
    "0001h\t0\t1\t0000h\t0\r\n"
    "0002h\t1\t0\t0000h\t0\r\n"
    "0003h\t1\t1\t0001h\t1\r\n";

TEST(TruthTableWindow, F3ShowsTheCircuitTableAndCopiesItAsText) {
  TTableWorld w;
  ASSERT_TRUE(StatusTableEnabled(*w.Circuit));
  ASSERT_TRUE(ShowCircuitStatusTable(*w.Circuit, w.Form));
  EXPECT_TRUE(w.Form.Visible);
  EXPECT_EQ(w.Form.Table.Caption, " Statustable and.qel");
  EXPECT_TRUE(w.Form.SetInputEnabled());
  EXPECT_EQ(w.Form.Row, 1);
  EXPECT_FALSE(w.Form.Interacted);
  EXPECT_EQ(w.Form.CopyText(), AndTableText);
  EXPECT_TRUE(w.Form.KeyDown(TTableKey::CtrlC));
  EXPECT_EQ(w.Host.Clipboard, AndTableText);
}

TEST(TruthTableWindow, CopyTakesASelectedRangeOrEveryRow) {
  TTableWorld w;
  ASSERT_TRUE(ShowCircuitStatusTable(*w.Circuit, w.Form));
  w.Form.LeftClick(2, 2);
  EXPECT_EQ(w.Form.CopyText(), AndTableText);  // one row selected: all of them
  w.Form.LeftClick(0, 2);
  w.Form.DragTo(4);
  EXPECT_EQ(w.Form.SelTop, 2);
  EXPECT_EQ(w.Form.SelBottom, 4);
  EXPECT_EQ(w.Form.CopyText(),
            "\tx1\tx0\t\ty0\r\n0001h\t0\t1\t0000h\t0\r\n0002h\t1\t0\t0000h\t0\r\n"
            "0003h\t1\t1\t0001h\t1\r\n");
  w.Form.DragTo(1);  // back up above the anchor
  EXPECT_EQ(w.Form.SelTop, 1);
  EXPECT_EQ(w.Form.SelBottom, 2);
}

TEST(TruthTableWindow, HeaderClicksSortAndSetInputAppliesTheRowShown) {
  TTableWorld w;
  ASSERT_TRUE(ShowCircuitStatusTable(*w.Circuit, w.Form));
  // A right click on the output column's header sorts descending and opens no menu.
  EXPECT_FALSE(w.Form.RightClick(4, 0));
  EXPECT_EQ(w.Form.Table.Cell(0, 1).Text, "0003h");
  EXPECT_EQ(w.Form.Table.Cell(0, 0).Text, "");  // the header stays on top
  w.Form.LeftClick(0, 1);
  EXPECT_TRUE(w.Form.KeyDown(TTableKey::Enter));
  EXPECT_EQ(w.Inputs(), 3);
  EXPECT_EQ(GetValue(w.Circuit->OutputPanel->Clamp(0)), HIGH);
  // Left clicks on a header: ascending, then the reverse.
  w.Form.LeftClick(1, 0);
  EXPECT_EQ(w.Form.Table.Cell(1, 1).Text, "0");
  EXPECT_EQ(w.Form.Table.Cell(1, 4).Text, "1");
  w.Form.LeftClick(1, 0);
  EXPECT_EQ(w.Form.Table.Cell(1, 1).Text, "1");
  // Rows moved whole: each row still holds its own combination.
  for (int r = 1; r <= 4; ++r) {
    const TStatusCell& c = w.Form.Table.Cell(0, r);
    EXPECT_EQ(c.Text, std::string("000") + static_cast<char>('0' + c.Value) + "h");
  }
  // A double click applies a row as well; a right click on a row opens the menu.
  const int row = w.Form.Table.Cell(0, 4).Value == 0 ? 4 : 3;
  w.Form.DoubleClick(row);
  EXPECT_EQ(w.Inputs(), w.Form.Table.Cell(0, row).Value);
  EXPECT_TRUE(w.Form.RightClick(0, 2));
  EXPECT_EQ(w.Form.Row, 2);
}

TEST(TruthTableWindow, SortingAHexColumnComparesNumbers) {
  TTableWorld w;
  TStatusTable& t = w.Form.Table;
  t.Resize(2, 4);
  t.Cell(1, 0).Value = 1;
  t.Cell(1, 1) = {"FFFFh", 0xFFFF};
  t.Cell(1, 2) = {"10000", 0x10000};
  t.Cell(1, 3) = {"0002h", 2};
  w.Form.Sort(1, true);
  EXPECT_EQ(t.Cell(1, 1).Text, "0002h");
  EXPECT_EQ(t.Cell(1, 2).Text, "FFFFh");
  EXPECT_EQ(t.Cell(1, 3).Text, "10000");
}

TEST(TruthTableWindow, GateAndMacroTablesCannotSetInputs) {
  TTableWorld w;
  ASSERT_TRUE(ShowElementStatusTable(*w.Circuit, w.And, w.Form));
  EXPECT_EQ(w.Form.Table.Caption, " Statustable AND");
  EXPECT_FALSE(w.Form.SetInputEnabled());
  const int before = w.Inputs();
  w.Form.DoubleClick(4);
  w.Form.KeyDown(TTableKey::Enter);
  EXPECT_EQ(w.Inputs(), before);
  // Elements without a circuit file give no table.
  TSingle* single = w.Single();
  EXPECT_FALSE(ShowElementStatusTable(*w.Circuit, single, w.Form));
  EXPECT_FALSE(ShowElementStatusTable(*w.Circuit, nullptr, w.Form));
}

TEST(TruthTableWindow, EscapeAndF3Close) {
  for (TTableKey key : {TTableKey::Escape, TTableKey::F3}) {
    TTableWorld w;
    ASSERT_TRUE(ShowCircuitStatusTable(*w.Circuit, w.Form));
    EXPECT_TRUE(w.Form.KeyDown(key));
    EXPECT_FALSE(w.Form.Visible);
    // A closed window applies nothing.
    w.Form.SetInput();
    EXPECT_EQ(w.Inputs(), 0);
  }
}

TEST(TruthTableWindow, RefusalsAreBoxesAndShowNoWindow) {
  TWorld w;
  TFormTruthTable form(w.Ctx, w.Hooks);
  EXPECT_FALSE(StatusTableEnabled(*w.Circuit));
  EXPECT_FALSE(ShowCircuitStatusTable(*w.Circuit, form));
  ASSERT_EQ(w.Host.Messages.size(), 1u);
  EXPECT_EQ(w.Host.Messages[0].Text, "\r\nNo external Clamping defined.");
  EXPECT_FALSE(form.Visible);
  // Eleven inputs: asked first, and No gives no table.
  for (int i = 0; i < 11; ++i) w.X();
  w.Y();
  w.Host.BoxAnswers.push_back(TModalResult::No);
  EXPECT_FALSE(ShowCircuitStatusTable(*w.Circuit, form));
  EXPECT_EQ(w.Host.Messages.back().Text,
            "\r\nThe Statustable will consist of 2048 Rows.\r\nIs that what you want?");
  EXPECT_FALSE(form.Visible);
}

TEST(TruthTableWindow, ShowRunsTheModalWindowWithTheDialogMarkSet) {
  TTableWorld w;
  bool shownModal = false;
  w.Form.ShowModal = [&] {
    shownModal = true;
    w.Form.LeftClick(0, 3);
  };
  ASSERT_TRUE(ShowCircuitStatusTable(*w.Circuit, w.Form));
  EXPECT_TRUE(shownModal);
  EXPECT_FALSE(w.Form.Visible);
  // Shown again, it starts over at the first row without highlighting.
  w.Form.ShowModal = nullptr;
  ASSERT_TRUE(ShowCircuitStatusTable(*w.Circuit, w.Form));
  EXPECT_EQ(w.Form.Row, 1);
  EXPECT_FALSE(w.Form.Interacted);
}

TEST(TruthTableWindow, CellLooks) {
  TTableWorld w;
  ASSERT_TRUE(ShowCircuitStatusTable(*w.Circuit, w.Form));
  const TFormTruthTable& f = w.Form;
  // Column 0 (marked): right-aligned 3 pixels inside, framed on the right only.
  TCellLook look = f.CellLook(0, 1, 30);
  EXPECT_TRUE(look.RightAligned);
  EXPECT_EQ(look.TextX, 41 - 3 - 30);
  EXPECT_FALSE(look.LeftLine);
  EXPECT_TRUE(look.RightLine);
  EXPECT_FALSE(look.BottomLine);
  // The output value column (marked): framed on both sides.
  look = f.CellLook(3, 0, 12);
  EXPECT_TRUE(look.LeftLine && look.RightLine && look.BottomLine);
  // A bit column is centred; a text wider than the column counts as 6 pixels narrower.
  look = f.CellLook(1, 2, 6);
  EXPECT_FALSE(look.RightAligned);
  EXPECT_EQ(look.TextX, (41 - 6) / 2);
  EXPECT_EQ(f.CellLook(1, 2, 50).TextX, 3);
  EXPECT_EQ(f.CellLook(0, 2, 50).TextX, 41 - 3 - 35);
  // Selection is highlighted only after the user touched the grid.
  EXPECT_EQ(f.CellLook(1, 1, 6).Background, clWindow);
  w.Form.LeftClick(1, 2);
  look = f.CellLook(1, 2, 6);
  EXPECT_EQ(look.Background, TFormTruthTable::SelectedBackground);
  EXPECT_EQ(look.TextColor, clBlack);
  EXPECT_EQ(f.CellLook(1, 1, 6).TextColor, clWindowText);
}

TEST(TruthTableWindow, TheGateTablesEmptyColumnIsASingleLine) {
  TTableWorld w;
  ASSERT_TRUE(ShowElementStatusTable(*w.Circuit, w.And, w.Form));
  const TCellLook look = w.Form.CellLook(3, 1, 0);
  EXPECT_TRUE(look.LeftLine);
  EXPECT_FALSE(look.RightLine);
  TRecordingPainter painter;
  w.Form.DrawCell(painter, 3, 0, TRect{100, 0, 101, 16});
  bool bottom = false, left = false;
  for (const std::string& call : painter.Calls) {
    bottom |= call.find("Line 100,15,101,15") != std::string::npos;
    left |= call.find("Line 100,0,100,16") != std::string::npos;
  }
  EXPECT_TRUE(bottom && left);
}

TEST(TruthTableWindow, TheFourBitAdderSampleCopiesAsItsGoldenTable) {
  const char* data = std::getenv("QEL_TEST_DATA");
  ASSERT_NE(data, nullptr);
  const std::string root = std::string(data) + "/../../";
  TSession s;
  ASSERT_TRUE(s.Open(root + "samples/adder4.qel"));
  TFormTruthTable form(s.Ctx, s.Window);
  ASSERT_TRUE(ShowCircuitStatusTable(s.Circuit(), form));
  EXPECT_EQ(form.Table.Caption, " Statustable adder4.qel");
  std::string golden;
  for (char c : TTempDir::ReadPath(std::string(data) + "/cli/adder4.table")) {
    if (c == '\n') golden += '\r';
    golden += c;
  }
  EXPECT_EQ(form.CopyText(), golden);
  // Sorted by the sum, largest first; the first row applied gives that sum.
  const int sumCol = s.Circuit().InputPanel->ClampCount() + 1;
  EXPECT_FALSE(form.RightClick(sumCol, 0));
  form.LeftClick(0, 1);
  form.SetInput();
  EXPECT_EQ(s.Circuit().OutputPanel->ReadValue(), form.Table.Value(sumCol, 1));
  EXPECT_EQ(form.Table.Value(sumCol, 1), 0x1F);
  // Copied after sorting, rows come in the order shown, each the golden line of its
  // combination.
  form.DragTo(3);
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = golden.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(golden.substr(at, end + 1 - at));
  std::string expected = lines[0];
  for (int r = 1; r <= 3; ++r)
    expected += lines[static_cast<std::size_t>(form.Table.Value(0, r) + 1)];
  EXPECT_EQ(form.CopyText(), expected);
  // Nothing the window did wrote a cell, so the rows are still kept as numbers.
  TRecordingPainter painter;
  form.DrawCell(painter, sumCol, 2, TRect{0, 16, 41, 32});
  EXPECT_TRUE(form.Table.IsCircuitTable());
}

}  // namespace
}  // namespace qel::test
