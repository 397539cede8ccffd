/*
 * Holds the status table window's state apart from its widgets: current row, selection, sort
 * column and how each cell is drawn. Every row the handlers set passes through ClampRow, so Row,
 * SelTop, SelBottom and the drag anchor stay within the data rows. Sorting reorders the table
 * itself, so SetInput and Copy read the rows as they are shown. Show is called after the commands
 * have filled Table and Bound.
 */
#include "statustable/truthtablewindow.h"

#include <algorithm>

#include "core/appcontext.h"
#include "core/clamppanel.h"
#include "core/devicelst.h"
#include "core/engine.h"
#include "core/windowhooks.h"
#include "platform/painter.h"

namespace qel {

TFormTruthTable::TFormTruthTable(TAppContext& ctx, TWindowHooks& hooks)
    : fCtx(ctx), fHooks(hooks) {}

int TFormTruthTable::ClampRow(int row) const {
  // Data rows are 1..RowCount-1. The max keeps the upper bound at least 1 so the clamp stays valid
  // for a table with only a header row; there every row becomes 1.
  return std::clamp(row, 1, std::max(Table.RowCount() - 1, 1));
}

void TFormTruthTable::Show() {
  Row = SelTop = SelBottom = fAnchor = 1;
  Col = 0;
  Interacted = false;
  SuppressMenu = false;
  SortCol = -1;
  SortAscending = true;
  Visible = true;
  // Without ShowModal the form just stays Visible for whoever drives it.
  if (!ShowModal) return;
  // The guard clears the dialog flag on every exit from here on, unwinding included.
  struct TDialogGuard {
    TWindowHooks& Hooks;
    ~TDialogGuard() { Hooks.SetDialogOpen(false); }
  } guard{fHooks};
  fHooks.SetDialogOpen(true);
  ShowModal();
  Visible = false;
}

void TFormTruthTable::Sort(int col, bool ascending) {
  // Fewer than 3 rows means at most one data row, so there is nothing to reorder.
  if (col < 0 || col >= Table.ColCount() || Table.RowCount() < 3) return;
  // A hexadecimal column compares its numbers (an output value of five digits has no "h"
  // and would sort wrongly as text); the bit columns compare their texts.
  Table.SortRows(col, ascending);
  SortCol = col;
  SortAscending = ascending;
}

void TFormTruthTable::LeftClick(int col, int row) {
  Interacted = true;
  if (row == 0) {
    // Ascending unless this column is already sorted ascending: clicks on one header go ascending,
    // descending, ascending.
    Sort(col, !(SortCol == col && SortAscending));
    return;
  }
  MoveTo(row);
  Col = std::clamp(col, 0, std::max(Table.ColCount() - 1, 0));
}

void TFormTruthTable::MoveTo(int row) {
  Interacted = true;
  // A click resets the anchor, so a following DragTo extends from this row.
  Row = SelTop = SelBottom = fAnchor = ClampRow(row);
}

void TFormTruthTable::DragTo(int row) {
  Interacted = true;
  row = ClampRow(row);
  Row = row;
  // With anchor 5 and a drag to 2: Row 2, SelTop 2, SelBottom 5.
  SelTop = std::min(fAnchor, row);
  SelBottom = std::max(fAnchor, row);
}

bool TFormTruthTable::RightClick(int col, int row) {
  Interacted = true;
  if (row == 0) {
    // Always descending; because SortAscending becomes false, a left click on the same header next
    // sorts ascending.
    Sort(col, false);
    SuppressMenu = true;
  } else {
    MoveTo(row);
  }
  // The flag is used up by the menu it kept closed.
  const bool open = !SuppressMenu;
  SuppressMenu = false;
  return open;
}

void TFormTruthTable::DoubleClick(int row) {
  if (row <= 0) return;
  MoveTo(row);
  if (SetInputEnabled()) SetInput();
}

bool TFormTruthTable::KeyDown(TTableKey key) {
  switch (key) {
    case TTableKey::Escape:
    case TTableKey::F3:
      Close();
      return true;
    case TTableKey::Enter:
      if (SetInputEnabled()) SetInput();
      return true;
    case TTableKey::CtrlC:
      CopyToClipboard();
      return true;
  }
  return false;
}

void TFormTruthTable::SetInput() {
  // The combination is column 0's integer, so a sorted table applies the current row's own
  // combination.
  if (!Visible || !SetInputEnabled() || Row < 1 || Row >= Table.RowCount()) return;
  Bound->InputPanel->WriteValue(Table.Value(0, Row));
  Recalculate(*Bound);
}

std::string TFormTruthTable::CopyText() const {
  return Table.CopyText(Table.CopyRowsFor(SelTop, SelBottom), "\r\n");
}

void TFormTruthTable::CopyToClipboard() {
  const std::string text = CopyText();
  // An empty text leaves the clipboard as it was.
  if (!text.empty()) fCtx.Host.SetClipboardText(text);
}

TCellLook TFormTruthTable::CellLook(int col, int row, int textWidth) const {
  TCellLook look;
  // Row 1 is selected from the start but is not highlighted until the user interacts.
  const bool highlighted = Interacted && RowSelected(row);
  look.Background = highlighted ? SelectedBackground : clWindow;
  look.TextColor = highlighted ? clBlack : clWindowText;
  const int width = Table.ColWidth(col);
  // A text wider than its column is placed as if it were a little narrower than the column.
  const int w = textWidth > width ? width - 6 : textWidth;
  // A header integer of 1 marks a hexadecimal column: right-aligned and framed, with no left line
  // in column 0.
  const bool marked = Table.Value(col, 0) == 1;
  look.RightAligned = marked;
  look.TextX = marked ? width - 3 - w : (width - w) / 2;
  look.BottomLine = row == 0;
  look.LeftLine = marked && col != 0;
  look.RightLine = marked && width > 1;
  return look;
}

void TFormTruthTable::DrawCell(TPainter& painter, int col, int row, const TRect& rect) const {
  TFontSpec font;
  font.Name = FontName;
  const std::string text = Table.Text(col, row);
  // The font is set before measuring so the width matches; its color is set only once the look is
  // known.
  painter.SetFont(font);
  const TCellLook look = CellLook(col, row, painter.TextWidth(text));
  font.Color = look.TextColor;
  painter.SetFont(font);
  painter.SetBrush(look.Background);
  painter.FillRect(rect);
  const int textTop = rect.Top + (rect.Height() - painter.TextHeight(text)) / 2;
  painter.TextOut(rect.Left + look.TextX, textTop, text);
  const int right = rect.Right - 1;
  const int bottom = rect.Bottom - 1;
  painter.SetPen(clGrayText);
  // The bottom and left lines use the gray pen; the right line is drawn on the cell's last pixel
  // column in the button-face color.
  if (look.BottomLine) painter.Line(rect.Left, bottom, rect.Right, bottom);
  if (look.LeftLine) painter.Line(rect.Left, rect.Top, rect.Left, rect.Bottom);
  if (look.RightLine) {
    painter.SetPen(clBtnFace);
    painter.Line(right, rect.Top, right, rect.Bottom);
  }
}

}  // namespace qel
