#pragma once
// TTruthTableDialog: the status table window on screen. The table, its selection, sorting,
// "Set Input", "Copy" and the keys are the logic's (TFormTruthTable); this dialog only paints
// the cells as the logic draws them and turns mouse, wheel and key events into its calls.
// The header row stays on top while the data rows scroll under it.

#include <QAbstractScrollArea>
#include <QDialog>

class QAction;
class QMenu;

namespace qel {

class TFormTruthTable;

// The grid: a header row fixed on top, data rows scrolled a row at a time, columns scrolled by
// the pixel.
class TTruthTableGrid : public QAbstractScrollArea {
  Q_OBJECT

 public:
  TTruthTableGrid(TFormTruthTable& form, QWidget* parent);

  // Table cell under a viewport point; false outside the columns or below the last row.
  bool CellAt(QPoint pos, int& col, int& row) const;
  // Viewport rectangle of a cell (the header row keeps its place).
  QRect CellRect(int col, int row) const;
  // Scrolls so that the current row is visible.
  void ShowCurrentRow();
  int TopRow() const;
  int VisibleDataRows() const;
  void UpdateScrollRange();
  QMenu* ContextMenu() const { return fMenu; }
  QAction* SetInputAction() const { return fSetInput; }
  QAction* CopyAction() const { return fCopy; }

 signals:
  // The logic closed the window (Esc, F3).
  void CloseRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int RowHeight() const;
  int ContentWidth() const;
  // The data row at viewport height y, kept within the table (for drags beyond the edges).
  int RowAtY(int y) const;
  void AfterChange();

  TFormTruthTable& fForm;
  QMenu* fMenu = nullptr;
  QAction* fSetInput = nullptr;
  QAction* fCopy = nullptr;
  bool fDragging = false;
};

class TTruthTableDialog : public QDialog {
  Q_OBJECT

 public:
  TTruthTableDialog(TFormTruthTable& form, QWidget* parent);
  TTruthTableGrid* Grid() const { return fGrid; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  TFormTruthTable& fForm;
  TTruthTableGrid* fGrid = nullptr;
};

}  // namespace qel
