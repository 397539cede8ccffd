#pragma once
// Status tables: the truth table of a circuit, of the circuit file behind a macro element, or
// of a single gate.
//
// TStatusTable is the grid the status table window shows and the command-line tool prints:
// a header row and one row per input combination, each cell a text and an integer. The
// integers carry what sorting and "Set Input" need (the combination in column 0, the output
// value in the output block's hexadecimal column) and, in the header row, which columns are
// the right-aligned hexadecimal ones.
//
// A table is kept in one of two forms. Cells written one by one (gate tables, anything made
// through the writing Cell) are stored as cells, row after row in one array. A circuit's table
// is the large one, up to 65,537 rows of 18 + outputs cells, and every text in its data rows
// follows from three numbers: the combination, the output value and the levels of the clamps.
// Its data rows are therefore stored as those numbers, two words and a bit per clamp (12 bytes
// a row for an 8-bit adder instead of 27 cells of 40 bytes), and texts are made when a cell is
// read, drawn or copied. The levels are kept as read rather than worked out from the two
// numbers: an output value of more than 32 outputs has lost some of them. The header row is
// always stored as cells: clamp names can be of any length. Writing a data cell of a circuit
// table through Cell turns the whole table into stored cells first, so every reader sees one
// consistent grid; the program itself only reads circuit tables. In both forms rows stay
// where they were stored: sorting reorders a list of row numbers, so a row moves whole and no
// cell is copied.
//
// A circuit's table is made by brute force: every combination of its external inputs is
// applied and the circuit settled silently, then the combinations are applied again in the
// opposite order; a circuit whose outputs differ the second time has memory and gets no table.
// That costs 2 x 2^n settles for n inputs, which is why more than 10 inputs are asked about
// and more than 16 refused.

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class TAppContext;
class TDeviceLst;
class TShownDeviceLst;
class TWindowHooks;

struct TStatusCell {
  std::string Text;
  std::int32_t Value = 0;
};

// Rows of a table to copy, first to last, both included.
struct TRowRange {
  int First = 1;
  int Last = 0;
};

class TStatusTable {
 public:
  static constexpr int DefaultColWidth = 41;
  static constexpr int DefaultRowHeight = 16;

  int ColCount() const { return fCols; }
  int RowCount() const { return fRows; }

  // Reading: by value, since the data rows of a circuit table have no stored texts.
  TStatusCell Cell(int col, int row) const { return {Text(col, row), Value(col, row)}; }
  std::string Text(int col, int row) const;
  std::int32_t Value(int col, int row) const;
  // Writing. A data row of a circuit table turns the table into stored cells first.
  TStatusCell& Cell(int col, int row);

  // Stored cells, every one empty; every column gets the default width.
  void Resize(int cols, int rows);
  // A circuit table of `rows` rows (the header included) for a circuit of `inputs` inputs and
  // `outputs` outputs: column 0 the combination in hexadecimal, columns 1..inputs the input
  // bits, column inputs + 1 the output value, then the output bits, highest clamp first. The
  // header cells are empty, every data row reads combination 0, output 0 and all bits 0.
  void ResizeCircuit(int inputs, int outputs, int rows);
  bool IsCircuitTable() const { return fWords > 0; }
  // A data row of a circuit table: its combination and output value (the integers of columns
  // 0 and inputs + 1, from which their texts are made); its bits become 0. A table of stored
  // cells gets the same texts and integers written into its cells.
  void SetCircuitRow(int row, std::int32_t combination, std::int32_t output);
  // Cell (col, row) reads "1" when `high`, else "0"; its integer stays as it is.
  void SetBit(int col, int row, bool high) {
    // Inline: a circuit table sets up to 65,536 x (inputs + outputs) of them.
    const int bit = fWords != 0 && row > 0 ? BitIndex(col) : -1;
    if (bit < 0) {
      SetBitCell(col, row, high);
      return;
    }
    std::uint32_t& word = Packed(row)[2 + bit / 32];
    const std::uint32_t mask = 1u << (bit % 32);
    word = high ? word | mask : word & ~mask;
  }

  int ColWidth(int col) const { return fColWidths[static_cast<std::size_t>(col)]; }
  void SetColWidth(int col, int width) { fColWidths[static_cast<std::size_t>(col)] = width; }

  // Puts the data rows in the order of column `col`, rows moving whole and the header staying
  // on top. A column whose header integer is 1 compares integers first and texts where they
  // are equal; other columns compare texts. Equal rows keep their order.
  void SortRows(int col, bool ascending);

  // The rows "Copy" takes for a selection of rows selTop..selBottom: those rows when they are
  // more than one, else every data row.
  TRowRange CopyRowsFor(int selTop, int selBottom) const;
  // The header line, then rows firstRow..lastRow (kept within the data rows); each line the
  // cell texts joined by TAB and ended by `eol`. Empty for a table without rows.
  std::string CopyText(int firstRow, int lastRow, const std::string& eol) const;
  std::string CopyText(TRowRange rows, const std::string& eol) const {
    return CopyText(rows.First, rows.Last, eol);
  }

  std::string Caption;
  // The table belongs to an element (a gate or a macro element's file): "Set Input" would
  // not apply its combinations to the circuit they came from, so it is disabled.
  bool IsElement = false;

 private:
  // Where a bit column's level is kept in a packed row; -1 for the two number columns.
  int BitIndex(int col) const {
    if (col == 0 || col == fInputs + 1) return -1;
    return col <= fInputs ? col - 1 : col - 2;
  }
  const TStatusCell& StoredCell(int col, int row) const;
  const std::uint32_t* Packed(int row) const {
    return fPacked.data() + std::size_t{fOrder[static_cast<std::size_t>(row - 1)]} *
                                static_cast<std::size_t>(fWords);
  }
  std::uint32_t* Packed(int row) {
    return fPacked.data() + std::size_t{fOrder[static_cast<std::size_t>(row - 1)]} *
                                static_cast<std::size_t>(fWords);
  }
  void SetBitCell(int col, int row, bool high);
  // Turns a circuit table into stored cells.
  void StoreCells();

  int fCols = 0;
  int fRows = 0;
  std::vector<int> fColWidths;
  // Stored cells: every row, or only the header row of a circuit table.
  std::vector<TStatusCell> fCells;
  // A circuit table's data rows, fWords words each: combination, output value, then the bits
  // of columns 1..inputs and inputs + 2.. in that order. fWords is 0 for stored cells.
  int fInputs = 0;
  int fWords = 0;
  std::vector<std::uint32_t> fPacked;
  // Data row r (1-based) is stored row fOrder[r - 1]: sorting reorders this list alone.
  std::vector<std::uint32_t> fOrder;
};

enum class TTableOutcome {
  Shown,      // the table is filled and goes to the window
  Refused,    // a box said why there is no table (or a settle could not run)
  NotStatic,  // the circuit has memory; a box said so
  Nothing,    // nothing to tabulate
  Cancelled,  // the window's progress report asked to stop; the inputs have their word back
};

// The table of circuit `k`. `shown` is the circuit of the window: its inputs are the ones
// "Set Input" changes and it is settled again once `k`'s inputs are restored. With
// `askLargeTables` false a table of more than 10 inputs is made without asking (the
// command-line tool has nobody to ask). The inputs of `k` get their value back afterwards;
// memory elements and latches inside stay as the last combination left them. `hooks` hears of
// the progress every 256 settles and may cancel the run there.
TTableOutcome MakeCircuitTable(TDeviceLst& k, TDeviceLst& shown, TWindowHooks& hooks,
                               TStatusTable& table, bool askLargeTables = true);

// The table of the circuit in `fileName`, loaded into a temporary macro element on the shown
// circuit's board that is never added to the circuit and is freed again in every case.
// Nothing for an empty file name or when the element could not be made.
TTableOutcome MakeMakroFileTable(TShownDeviceLst& shown, const std::string& fileName,
                                 TStatusTable& table, bool askLargeTables = true);

// The table of a gate of `kind` 0..4, written from its logic function; Nothing for other kinds.
TTableOutcome MakeGateTable(std::uint8_t kind, TAppContext& ctx, TWindowHooks& hooks,
                            TStatusTable& table);

}  // namespace qel
