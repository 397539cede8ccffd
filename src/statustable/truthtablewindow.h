#pragma once
// TFormTruthTable: the status table window without its widgets — the grid it shows (the
// table of statustable.h), which rows are selected, sorting by a column, "Set Input", "Copy",
// its keys, and how each cell is drawn. The desktop window forwards mouse and key events here
// and paints the cells as CellLook says (or lets DrawCell paint them); tests drive it directly.

#include <functional>
#include <string>

#include "platform/control.h"
#include "statustable/statustable.h"

namespace qel {

class TAppContext;
class TDeviceLst;
class TPainter;
class TWindowHooks;

// How one cell is drawn, relative to its rectangle.
struct TCellLook {
  TColor Background;
  TColor TextColor;
  // Left edge of the text inside the cell.
  int TextX = 0;
  bool RightAligned = false;
  // A line along the bottom edge (header cells), one along the left edge and one along the
  // right edge (the framing of the hexadecimal columns).
  bool BottomLine = false;
  bool LeftLine = false;
  bool RightLine = false;
};

enum class TTableKey { Escape, F3, Enter, CtrlC };

class TFormTruthTable {
 public:
  static constexpr int ClientWidth = 344;
  static constexpr int ClientHeight = 325;
  static constexpr const char* FontName = "Tahoma";
  // Selected rows, once the user has touched the grid.
  static constexpr TColor SelectedBackground = 0xF0F0F0;

  TFormTruthTable(TAppContext& ctx, TWindowHooks& hooks);

  // Filled by the status table commands before Show.
  TStatusTable Table;
  // The circuit "Set Input" applies a row to (always the shown circuit).
  TDeviceLst* Bound = nullptr;
  // Runs the modal window (the desktop window sets it); without it the window just stays
  // shown for whoever drives it.
  std::function<void()> ShowModal;

  // Opens the window on the table: row 1 current, scrolled to the top, nothing highlighted.
  void Show();
  void Close() { Visible = false; }
  bool SetInputEnabled() const { return !Table.IsElement && Bound != nullptr; }

  // Mouse: a left click on a data row selects it, one on a header cell sorts by its column
  // (ascending, then reversed at the next click on the same header).
  void LeftClick(int col, int row);
  // Dragging with the left button from the clicked row selects the range up to `row`.
  void DragTo(int row);
  // A right click on a header cell sorts descending and opens no menu; on a data row it
  // selects the row. True when the context menu is to open.
  bool RightClick(int col, int row);
  void DoubleClick(int row);
  // The wheel or the keyboard moved the current row.
  void Scrolled() { Interacted = true; }
  void MoveTo(int row);
  // Esc and F3 close, Enter runs "Set Input", Ctrl+C copies. True when the key was used.
  bool KeyDown(TTableKey key);

  // Sorts the data rows by column `col` (rows move whole, the header stays on top).
  void Sort(int col, bool ascending);
  // "Set Input": the combination of the current row (its column-0 integer, so a sorted table
  // applies the row shown) goes to the bound circuit's inputs, which then settles.
  void SetInput();
  // The text "Copy" puts on the clipboard; CopyToClipboard puts it there.
  std::string CopyText() const;
  void CopyToClipboard();

  bool RowSelected(int row) const { return row >= SelTop && row <= SelBottom && row > 0; }
  // `textWidth` is the measured width of the cell's text in the window's font.
  TCellLook CellLook(int col, int row, int textWidth) const;
  // Paints cell (col, row) into `rect` with the window's font.
  void DrawCell(TPainter& painter, int col, int row, const TRect& rect) const;

  bool Visible = false;
  // The user clicked, scrolled or moved the selection since the window opened.
  bool Interacted = false;
  // The next context menu is not to open (a right click on the header sorted instead).
  bool SuppressMenu = false;
  int Row = 1;
  int Col = 0;
  int SelTop = 1;
  int SelBottom = 1;
  // The column last sorted by a header click and its direction (-1: none yet).
  int SortCol = -1;
  bool SortAscending = true;

 private:
  int ClampRow(int row) const;
  TAppContext& fCtx;
  TWindowHooks& fHooks;
  int fAnchor = 1;
};

}  // namespace qel
