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
class TGUIDeviceLst;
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
  int RowCount() const { return static_cast<int>(fRows.size()); }
  TStatusCell& Cell(int col, int row) {
    return fRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
  }
  const TStatusCell& Cell(int col, int row) const {
    return fRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
  }
  // Rows are kept apart so that sorting moves a row as one piece.
  std::vector<TStatusCell>& Row(int row) { return fRows[static_cast<std::size_t>(row)]; }

  // Empties every cell and gives every column the default width.
  void Resize(int cols, int rows);
  int ColWidth(int col) const { return fColWidths[static_cast<std::size_t>(col)]; }
  void SetColWidth(int col, int width) { fColWidths[static_cast<std::size_t>(col)] = width; }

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
  int fCols = 0;
  std::vector<std::vector<TStatusCell>> fRows;
  std::vector<int> fColWidths;
};

enum class TTableOutcome {
  Shown,      // the table is filled and goes to the window
  Refused,    // a box said why there is no table (or a settle could not run)
  NotStatic,  // the circuit has memory; a box said so
  Nothing,    // nothing to tabulate
};

// The table of circuit `k`. `shown` is the circuit of the window: its inputs are the ones
// "Set Input" changes and it is settled again once `k`'s inputs are restored. With
// `askLargeTables` false a table of more than 10 inputs is made without asking (the
// command-line tool has nobody to ask). The inputs of `k` get their value back afterwards;
// memory elements and latches inside stay as the last combination left them.
TTableOutcome MakeCircuitTable(TDeviceLst& k, TDeviceLst& shown, TWindowHooks& hooks,
                               TStatusTable& table, bool askLargeTables = true);

// The table of the circuit in `fileName`, loaded into a temporary macro element on the shown
// circuit's board that is never added to the circuit and is freed again in every case.
// Nothing for an empty file name or when the element could not be made.
TTableOutcome MakeMakroFileTable(TGUIDeviceLst& shown, const std::string& fileName,
                                 TStatusTable& table, bool askLargeTables = true);

// The table of a gate of `kind` 0..4, written from its logic function; Nothing for other kinds.
TTableOutcome MakeGateTable(std::uint8_t kind, TAppContext& ctx, TWindowHooks& hooks,
                            TStatusTable& table);

}  // namespace qel
