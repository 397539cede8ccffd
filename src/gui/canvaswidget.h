#pragma once
// TCanvasWidget: the circuit area of the main window. It lays the shown circuit's control tree
// out in the scrolled area (input panel, board, output panel), paints it through the renderer
// on one widget, turns Qt mouse events into control-tree events, and overlays real Qt widgets
// only where a person types, clicks or drags inside an element (edits, scroll bars, up/down
// pairs, buttons, check boxes), kept in step with their headless twins both ways. Elements and
// clamps are never widgets of their own, so big circuits stay fluid.

#include <QAbstractScrollArea>
#include <QPointer>
#include <QRegion>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editor/render.h"

namespace qel {

class TCircuitWindow;
class TControl;
class TCustomDevice;

class TCanvasWidget : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TCanvasWidget(TCircuitWindow& window, QWidget* parent = nullptr);
  ~TCanvasWidget() override;

  // The circuit area takes the viewport's size; the layout, the scroll range and the scroll
  // bars follow the canvas logic (editor/canvas.h), which owns the scroll position.
  void LayOutArea();
  // Repaints and brings the scroll bars in line with the scroll position; the overlays follow
  // on the next event-loop turn.
  void RequestRepaint();
  // The scroll position (the canvas logic's), in content pixels.
  QPoint ScrollPosition() const;
  // Screen position of the last mouse press on the canvas, where a context menu opens.
  QPoint LastPressGlobal() const { return fLastPressGlobal; }
  // The widget shown for a headless control (null when none is shown).
  QWidget* OverlayOf(const TControl* control) const;
  // Gives the keyboard focus to the widget of a headless control (an element's entry);
  // false when the control is not shown.
  bool FocusOverlay(const TControl* control);
  // Brings the overlays in line with the control tree now.
  void SyncOverlays();
  // Paints the visible area into `painter` (viewport coordinates), as the paint event does.
  void PaintArea(QPainter& painter, const QRect& rect);
  // Paints only `region` (viewport coordinates): what meets none of its rectangles is skipped.
  void PaintArea(QPainter& painter, const QRegion& region);

  TRenderOptions& Options() { return fRenderer.Options; }

 signals:
  // A press on the canvas (any button), after the control tree handled it.
  void Pressed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TOverlay {
    QPointer<QWidget> Widget;
    int Kind = 0;
    bool Seen = false;
  };
  // `viewPos`: the point in viewport coordinates.
  void Forward(QMouseEvent* event, int action, QPointF viewPos);
  QWidget* CreateOverlay(TControl* control);
  void UpdateOverlay(TControl* control, QWidget* widget);
  void CollectOverlays(TControl* control, int x, int y, const QRect& view);
  // What lies over `control` in the control tree (later siblings of it and of its ancestors),
  // in area coordinates; (parentX, parentY) is where its parent lies.
  QRegion CoveringRegion(const TControl* control, int parentX, int parentY) const;
  // After a twin changed through its widget: the tree may have changed shape.
  void TwinChanged();
  // Drops every overlay whose twin may have been freed since the last sync.
  bool TwinsValid() const;

  // The scroll bars show the canvas logic's ranges and position.
  void SyncScrollBars();
  // The splitter beside a clamp panel whose grab zone (the splitter and a few pixels either
  // side) holds (x, y), or null.
  const TControl* SplitterAt(int x, int y) const;
  bool OverSplitter(int x, int y) const { return SplitterAt(x, y) != nullptr; }
  // The whole name of a clamp whose caption is cut at (x, y), else empty.
  QString CutClampName(int x, int y) const;

  // What a drag of elements may change on the canvas, taken before a move event, so that
  // only the spots that changed are repainted after it.
  struct TMoveSnapshot {
    bool Valid = false;
    int ScrollX = 0, ScrollY = 0;
    // The board's left, top, width and height.
    TRect Board;
    int RedrawCount = 0;
    std::uint64_t FreeCount = 0;
    const void* Current = nullptr;
    const void* Previous = nullptr;
    // The elements that move (selected or current) and their boxes in area coordinates.
    std::vector<std::pair<const TCustomDevice*, TRect>> Moving;
  };
  TMoveSnapshot TakeMoveSnapshot() const;
  // The region that shows every change a move made since `before`; false when something else
  // changed too (the view scrolled, the selection changed, lines were redrawn twice), and all
  // is to be repainted.
  bool MoveRegion(const TMoveSnapshot& before, QRegion& region) const;

  TCircuitWindow& fWindow;
  QPoint fLastPressGlobal;
  bool fSyncingBars = false;
  TCircuitRenderer fRenderer;
  std::unordered_map<TControl*, TOverlay> fOverlays;
  std::uint64_t fSyncedFreeCount = 0;
  bool fSyncPending = false;
  bool fLayingOut = false;
  // While a move event is handled, repaint requests are only noted: what it changed decides
  // the region repainted.
  bool fHoldRepaint = false;
  bool fRepaintHeld = false;
};

}  // namespace qel
