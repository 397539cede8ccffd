/*
 * Shows a status table in a dialog. TTruthTableGrid paints every cell through
 * TFormTruthTable::DrawCell with a TQtPainter, and turns mouse, wheel and key input into calls on
 * the form. After each such call, AfterChange scrolls the form's current row into view and
 * repaints. The vertical scroll bar counts data rows, where value 0 puts row 1 on top, and the
 * horizontal bar counts pixels. Row 0 is the header, painted last at the top of the viewport.
 * TTruthTableDialog hosts the grid, passes window keys that reach it to the form, and accepts once
 * the form is no longer Visible.
 */
#include "gui/truthtabledialog.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/qtpainter.h"
#include "statustable/truthtablewindow.h"

namespace qel {

namespace {

// The keys the window itself answers, wherever the focus is inside it. True when used.
bool WindowKey(TFormTruthTable& form, const QKeyEvent* event) {
  // Only Shift, Ctrl and Alt count, so a keypad Enter, which also carries the keypad modifier,
  // still matches NoModifier. A key counts as used only when the form's KeyDown reports it.
  const Qt::KeyboardModifiers mods =
      event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  switch (event->key()) {
    case Qt::Key_Escape:
      return mods == Qt::NoModifier && form.KeyDown(TTableKey::Escape);
    case Qt::Key_F3:
      return mods == Qt::NoModifier && form.KeyDown(TTableKey::F3);
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return mods == Qt::NoModifier && form.KeyDown(TTableKey::Enter);
    case Qt::Key_C:
      // Exactly Ctrl is required, so Ctrl+Shift+C returns false and is not used here.
      return mods == Qt::ControlModifier && form.KeyDown(TTableKey::CtrlC);
    default:
      return false;
  }
}

}  // namespace

TTruthTableGrid::TTruthTableGrid(TFormTruthTable& form, QWidget* parent)
    : QAbstractScrollArea(parent), fForm(form) {
  setObjectName("SortGridTruthTable");
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  // Filling with clWindow makes the space right of the last column and below the last row show the
  // window colour.
  viewport()->setAutoFillBackground(true);
  QPalette palette = viewport()->palette();
  palette.setColor(QPalette::Base, ToQColor(clWindow));
  palette.setColor(QPalette::Window, ToQColor(clWindow));
  viewport()->setPalette(palette);
  // One vertical step is one data row, because the vertical range is counted in rows. One
  // horizontal step is half a default column, in pixels.
  verticalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setSingleStep(TStatusTable::DefaultColWidth / 2);

  fMenu = new QMenu(this);
  fMenu->setObjectName("PopupMenu1");
  fSetInput = fMenu->addAction("Set Input");
  fSetInput->setObjectName("SetInput1");
  fSetInput->setShortcut(QKeySequence(Qt::Key_Return));
  fMenu->addSeparator();
  fCopy = fMenu->addAction("Copy");
  fCopy->setObjectName("ActionCopy");
  fCopy->setShortcut(QKeySequence("Ctrl+C"));
  // The menu shows the keys; the grid's key handling runs them, so the menu's own shortcuts
  // must not fire a second time.
  fSetInput->setShortcutContext(Qt::WidgetShortcut);
  fCopy->setShortcutContext(Qt::WidgetShortcut);
  // Enabling is decided each time the menu opens, from the form's state at that moment.
  connect(fMenu, &QMenu::aboutToShow, this,
          [this] { fSetInput->setEnabled(fForm.SetInputEnabled()); });
  connect(fSetInput, &QAction::triggered, this, [this] {
    fForm.SetInput();
    // Set Input may move or change the current row, so the grid scrolls to it and repaints.
    AfterChange();
  });
  connect(fCopy, &QAction::triggered, this, [this] { fForm.CopyToClipboard(); });
}

int TTruthTableGrid::RowHeight() const { return TStatusTable::DefaultRowHeight; }

int TTruthTableGrid::ContentWidth() const {
  int width = 0;
  for (int c = 0; c < fForm.Table.ColCount(); ++c) width += fForm.Table.ColWidth(c);
  return width;
}

// The header is row 0, so scroll value 0 shows row 1 first; value 5 shows row 6 first.
int TTruthTableGrid::TopRow() const { return 1 + verticalScrollBar()->value(); }

int TTruthTableGrid::VisibleDataRows() const {
  // The header's height is taken off and only whole rows count. With a row height of 20 and a
  // viewport 200 high, (200-20)/20 gives 9; the result is never below 1.
  return std::max(1, (viewport()->height() - RowHeight()) / RowHeight());
}

void TTruthTableGrid::UpdateScrollRange() {
  // Data rows exclude the header. The maximum value lets the last row sit at the bottom: with 50
  // rows (49 data) and 9 visible, the range is 0..40, and 40 shows rows 41..49.
  const int dataRows = std::max(0, fForm.Table.RowCount() - 1);
  const int visible = VisibleDataRows();
  verticalScrollBar()->setPageStep(visible);
  verticalScrollBar()->setRange(0, std::max(0, dataRows - visible));
  horizontalScrollBar()->setPageStep(viewport()->width());
  horizontalScrollBar()->setRange(0, std::max(0, ContentWidth() - viewport()->width()));
}

QRect TTruthTableGrid::CellRect(int col, int row) const {
  // x starts at the negative scroll offset and adds the widths of the columns before col. The
  // header keeps y 0, and TopRow gets y = RowHeight, directly under it.
  int x = -horizontalScrollBar()->value();
  for (int c = 0; c < col; ++c) x += fForm.Table.ColWidth(c);
  const int y = row == 0 ? 0 : (row - TopRow() + 1) * RowHeight();
  return QRect(x, y, fForm.Table.ColWidth(col), RowHeight());
}

bool TTruthTableGrid::CellAt(QPoint pos, int& col, int& row) const {
  const TStatusTable& t = fForm.Table;
  // col and row may be written even when false is returned.
  if (t.RowCount() == 0 || pos.y() < 0) return false;
  row = pos.y() < RowHeight() ? 0 : TopRow() + (pos.y() - RowHeight()) / RowHeight();
  if (row >= t.RowCount()) return false;
  int x = pos.x() + horizontalScrollBar()->value();
  for (col = 0; col < t.ColCount(); ++col) {
    // A negative pos.x falls inside column 0 in this loop, so the x >= 0 test rejects it.
    if (x < t.ColWidth(col)) return x >= 0;
    x -= t.ColWidth(col);
  }
  return false;
}

int TTruthTableGrid::RowAtY(int y) const {
  // A point on or above the header maps to the row just above the top one, so dragging upward
  // keeps stepping up. The clamp keeps the row in 1..RowCount-1, or 1 when there are no data rows.
  const int row = y < RowHeight() ? TopRow() - 1 : TopRow() + (y - RowHeight()) / RowHeight();
  return std::clamp(row, 1, std::max(1, fForm.Table.RowCount() - 1));
}

void TTruthTableGrid::ShowCurrentRow() {
  const int row = fForm.Row;
  // A row above the view becomes the top row. A row below it becomes the last visible row: with 9
  // visible, row 30 sets value 21, showing rows 22..30.
  if (row < TopRow())
    verticalScrollBar()->setValue(row - 1);
  else if (row >= TopRow() + VisibleDataRows())
    verticalScrollBar()->setValue(row - VisibleDataRows());
}

void TTruthTableGrid::AfterChange() {
  ShowCurrentRow();
  viewport()->update();
}

void TTruthTableGrid::paintEvent(QPaintEvent* event) {
  QPainter qp(viewport());
  qp.fillRect(event->rect(), ToQColor(clWindow));
  const TStatusTable& t = fForm.Table;
  if (t.RowCount() == 0) return;
  TQtPainter painter(qp);
  const int height = viewport()->height();
  // One row past the visible count is included, to draw a partly shown row at the bottom.
  const int last = std::min(t.RowCount() - 1, TopRow() + VisibleDataRows());
  auto paintRow = [&](int row) {
    for (int c = 0; c < t.ColCount(); ++c) {
      const QRect r = CellRect(c, row);
      // Columns wholly outside the dirty rectangle are skipped.
      if (r.right() < event->rect().left() || r.left() > event->rect().right()) continue;
      // QRect's right and bottom are inclusive, so +1 gives the end-exclusive edges TRect takes.
      fForm.DrawCell(painter, c, row, TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    }
  };
  // Data rows first, clipped below the header, so that a row half under it never shows.
  qp.setClipRect(QRect(0, RowHeight(), viewport()->width(), height - RowHeight()));
  for (int row = TopRow(); row <= last; ++row) paintRow(row);
  qp.setClipping(false);
  // The header is painted last and unclipped, so it lies over anything drawn at its height.
  paintRow(0);
}

void TTruthTableGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Both scroll ranges depend on the viewport size.
  UpdateScrollRange();
}

void TTruthTableGrid::mousePressEvent(QMouseEvent* event) {
  // Focus moves to the grid so that the keys that follow reach keyPressEvent.
  setFocus();
  int col = 0, row = 0;
  const bool onCell = CellAt(event->position().toPoint(), col, row);
  if (event->button() == Qt::LeftButton) {
    fDragging = false;
    if (!onCell) return;
    fForm.LeftClick(col, row);
    // Only a press on a data row starts a drag; a header press does not.
    fDragging = row > 0;
    AfterChange();
  } else if (event->button() == Qt::RightButton && onCell) {
    const bool open = fForm.RightClick(col, row);
    // The grid repaints before the menu opens, so the selection is shown under the menu.
    AfterChange();
    if (open) fMenu->popup(event->globalPosition().toPoint());
  }
}

void TTruthTableGrid::mouseMoveEvent(QMouseEvent* event) {
  // A drag continues only while the left button is still held.
  if (!fDragging || !(event->buttons() & Qt::LeftButton)) return;
  fForm.DragTo(RowAtY(event->position().toPoint().y()));
  AfterChange();
}

void TTruthTableGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  int col = 0, row = 0;
  if (event->button() != Qt::LeftButton || !CellAt(event->position().toPoint(), col, row)) return;
  fForm.DoubleClick(row);
  AfterChange();
}

void TTruthTableGrid::wheelEvent(QWheelEvent* event) {
  // A standard notch of 120 gives 3 rows. Integer division drops any delta under 40 in a single
  // event, and a positive delta (wheel forward) moves up.
  const int steps = event->angleDelta().y() / 40;  // three rows a notch
  if (steps == 0) return;
  verticalScrollBar()->setValue(verticalScrollBar()->value() - steps);
  // Only the view scrolls; the current row stays where it is.
  fForm.Scrolled();
  viewport()->update();
}

void TTruthTableGrid::keyPressEvent(QKeyEvent* event) {
  // Window keys come first. When the form hid itself, the dialog is asked to close.
  if (WindowKey(fForm, event)) {
    if (!fForm.Visible)
      emit CloseRequested();
    else
      AfterChange();
    return;
  }
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  // At least 1, so the clamp below has a valid range when the table holds only the header.
  const int last = std::max(1, fForm.Table.RowCount() - 1);
  int target = -1;
  switch (event->key()) {
    case Qt::Key_Up:
      target = fForm.Row - 1;
      break;
    case Qt::Key_Down:
      target = fForm.Row + 1;
      break;
    case Qt::Key_PageUp:
      // The target can leave the table; the clamp below pulls it back, so row 3 minus 9 becomes 1.
      target = fForm.Row - VisibleDataRows();
      break;
    case Qt::Key_PageDown:
      target = fForm.Row + VisibleDataRows();
      break;
    case Qt::Key_Home:
      target = 1;
      break;
    case Qt::Key_End:
      target = last;
      break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      QScrollBar* bar = horizontalScrollBar();
      const int step = TStatusTable::DefaultColWidth;
      // Left and Right scroll by one default column width and leave the current row alone.
      bar->setValue(bar->value() + (event->key() == Qt::Key_Left ? -step : step));
      return;
    }
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  target = std::clamp(target, 1, last);
  if (shift)
    fForm.DragTo(target);
  else
    fForm.MoveTo(target);
  AfterChange();
}

TTruthTableDialog::TTruthTableDialog(TFormTruthTable& form, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      fForm(form) {
  setObjectName("FormTruthTable");
  setWindowTitle(QString::fromStdString(form.Table.Caption));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  fGrid = new TTruthTableGrid(form, this);
  layout->addWidget(fGrid);
  QFont font("Tahoma");
  font.setPointSize(8);
  fGrid->setFont(font);
  // The dialog is centred within the primary screen's available area, when there is a screen.
  resize(TFormTruthTable::ClientWidth, TFormTruthTable::ClientHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
  connect(fGrid, &TTruthTableGrid::CloseRequested, this, &QDialog::accept);
  fGrid->setFocus();
  // This sets the ranges before the first resize event arrives, and that event sets them again.
  fGrid->UpdateScrollRange();
}

void TTruthTableDialog::keyPressEvent(QKeyEvent* event) {
  // Keys that reach the window past the grid (the grid keeps the focus): the window's keys
  // only; plain QDialog handling would close on Esc without the logic and accept on Enter.
  if (WindowKey(fForm, event)) {
    if (!fForm.Visible) accept();
    // The grid repaints whether or not the dialog closes.
    fGrid->viewport()->update();
  }
}

void TTruthTableDialog::closeEvent(QCloseEvent* event) {
  // The form is told before the base class handles the close.
  fForm.Close();
  QDialog::closeEvent(event);
}

}  // namespace qel
