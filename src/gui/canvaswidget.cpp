#include "gui/canvaswidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "editor/canvas.h"
#include "editor/circuitwindow.h"
#include "editor/selection.h"
#include "gui/qtpainter.h"
#include "platform/mouseevents.h"
#include "platform/stdctrls.h"

namespace qel {

namespace {

TShiftState ShiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
  TShiftState s = 0;
  if (mods & Qt::ShiftModifier) s |= ssShift;
  if (mods & Qt::ControlModifier) s |= ssCtrl;
  if (mods & Qt::AltModifier) s |= ssAlt;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

TMouseButton ButtonOf(Qt::MouseButton b) {
  if (b == Qt::RightButton) return TMouseButton::Right;
  if (b == Qt::MiddleButton) return TMouseButton::Middle;
  return TMouseButton::Left;
}

}  // namespace

TCanvasWidget::TCanvasWidget(TCircuitWindow& window, QWidget* parent)
    : QAbstractScrollArea(parent), fWindow(window) {
  setFrameShape(QFrame::NoFrame);
  viewport()->setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  horizontalScrollBar()->setSingleStep(8);
  verticalScrollBar()->setSingleStep(8);
  fRenderer.Options.DrawInteractive = false;
  TGUIDeviceLst* shown = fWindow.Circuit.get();
  fRenderer.Options.DeviceColor = [shown](const TCustomDevice* d) {
    return DeviceColor(*shown, d);
  };
}

TCanvasWidget::~TCanvasWidget() {
  for (auto& [control, overlay] : fOverlays) delete overlay.Widget.data();
}

QPoint TCanvasWidget::ScrollPosition() const {
  return {fWindow.Circuit->ScrollX, fWindow.Circuit->ScrollY};
}

void TCanvasWidget::LayOutArea() {
  if (fLayingOut) return;
  fLayingOut = true;
  const QSize view = viewport()->size();
  fWindow.SetCanvasSize(view.width(), view.height());
  // A clamp panel may have been shown or hidden since (the status bar update decides that).
  EnsureLayout(*fWindow.Circuit);
  fLayingOut = false;
  RequestRepaint();
}

void TCanvasWidget::SyncScrollBars() {
  if (fSyncingBars) return;
  fSyncingBars = true;
  const TGUIDeviceLst& k = *fWindow.Circuit;
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  // A bar that appears or goes resizes the viewport at once, and with it the area and the
  // ranges: a few rounds settle it (a bar can appear once and go once).
  for (int round = 0; round < 4; ++round) {
    const QSize view = viewport()->size();
    h->setRange(0, MaxScrollX(k));
    h->setPageStep(std::max(1, view.width()));
    h->setValue(k.ScrollX);
    v->setRange(0, MaxScrollY(k));
    v->setPageStep(std::max(1, view.height()));
    v->setValue(k.ScrollY);
    if (h->maximum() == MaxScrollX(k) && v->maximum() == MaxScrollY(k) && h->value() == k.ScrollX &&
        v->value() == k.ScrollY)
      break;
  }
  fSyncingBars = false;
}

void TCanvasWidget::RequestRepaint() {
  SyncScrollBars();
  viewport()->update();
  if (fSyncPending) return;
  fSyncPending = true;
  QTimer::singleShot(0, this, [this] {
    fSyncPending = false;
    SyncOverlays();
  });
}

void TCanvasWidget::PaintArea(QPainter& qp, const QRect& rect) {
  // The area's children lie shifted by the scroll position: viewport coordinates are area
  // coordinates.
  TQtPainter painter(qp);
  TGUIDeviceLst& k = *fWindow.Circuit;
  fRenderer.Circuit = &k;
  fRenderer.LineBox = k.LinePaintBox;
  fRenderer.Lines = &k.LineCache;
  TRenderOptions& o = fRenderer.Options;
  o.PinMarks = k.View.PinMarks;
  // The rubber band of a dragged connection: its clamp knows both ends (board coordinates).
  o.DragLineActive = false;
  if (const TClamp* from = k.ConnectionDragActive ? k.DraggedClamp() : nullptr) {
    o.DragLineActive = true;
    o.DragX1 = from->LineX1;
    o.DragY1 = from->LineY1;
    o.DragX2 = from->LineX2;
    o.DragY2 = from->LineY2;
    o.DragLineColor = k.Board->Color == clBlack ? clWhite : clBlack;
  }
  o.DropTarget = k.ConnectionDragActive ? k.DropTarget : nullptr;
  o.BandActive = k.BandActive && k.BandDrawn;
  o.Band = k.BandRect;
  fRenderer.Paint(painter, fWindow.Area,
                  {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1});
  // Splitters: bevelled bars beside the panels.
  const QColor light(255, 255, 255), dark(160, 160, 160);
  for (const TControl* splitter : {k.LeftSplitter, k.RightSplitter}) {
    if (!splitter->Visible) continue;
    qp.fillRect(splitter->Left, splitter->Top, 1, splitter->Height, light);
    qp.fillRect(splitter->Left + 1, splitter->Top, std::max(0, splitter->Width - 1),
                splitter->Height, dark);
  }
}

void TCanvasWidget::paintEvent(QPaintEvent* event) {
  // Nothing here may change the tree or the widgets: the layout ran on the resize before.
  QPainter qp(viewport());
  PaintArea(qp, event->rect());
}

void TCanvasWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  LayOutArea();
}

void TCanvasWidget::scrollContentsBy(int dx, int dy) {
  (void)dx;
  (void)dy;
  // The bars only follow the canvas logic's position: nothing to do.
  if (fSyncingBars) return;
  // A person moved a scroll bar: the canvas logic scrolls (and lays out); the overlays move
  // with the picture at once, not one event later.
  SetScrollPos(*fWindow.Circuit, horizontalScrollBar()->value(), verticalScrollBar()->value());
  viewport()->update();
  SyncOverlays();
}

bool TCanvasWidget::OverSplitter(int x, int y) const {
  const TGUIDeviceLst& k = *fWindow.Circuit;
  for (const TControl* s : {k.LeftSplitter, k.RightSplitter})
    if (s->Visible && x >= s->Left && x < s->Left + s->Width && y >= s->Top &&
        y < s->Top + s->Height)
      return true;
  return false;
}

void TCanvasWidget::Forward(QMouseEvent* event, int action, QPointF viewPos) {
  if (!TwinsValid()) SyncOverlays();
  TMouseEvent e;
  e.Action = static_cast<TMouseAction>(action);
  e.Button = ButtonOf(event->button());
  e.Shift = ShiftOf(event->modifiers(), event->buttons());
  if (e.Action == TMouseAction::DblClick) e.Shift |= ssDouble;
  e.X = static_cast<int>(viewPos.x());
  e.Y = static_cast<int>(viewPos.y());
  if (e.Action == TMouseAction::Move && !(e.Shift & (ssLeft | ssRight | ssMiddle)))
    viewport()->setCursor(OverSplitter(e.X, e.Y) ? Qt::SplitHCursor : Qt::ArrowCursor);
  if (e.Action == TMouseAction::Down || e.Action == TMouseAction::DblClick)
    fLastPressGlobal = event->globalPosition().toPoint();
  // The canvas logic routes the event (elements, clamps, the board, panels and splitters)
  // and asks the window for context menus through its hooks.
  DispatchMouse(&fWindow.Area, e);
  if (e.Action == TMouseAction::Down) emit Pressed();
  // Hovering changes nothing by itself (what the model changes it reports); a move with a
  // button held may drag something.
  if (e.Action != TMouseAction::Move || (e.Shift & (ssLeft | ssRight | ssMiddle))) RequestRepaint();
}

void TCanvasWidget::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  Forward(event, static_cast<int>(TMouseAction::Down), event->position());
}

void TCanvasWidget::mouseMoveEvent(QMouseEvent* event) {
  Forward(event, static_cast<int>(TMouseAction::Move), event->position());
}

void TCanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  Forward(event, static_cast<int>(TMouseAction::Up), event->position());
}

void TCanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  Forward(event, static_cast<int>(TMouseAction::DblClick), event->position());
}

void TCanvasWidget::wheelEvent(QWheelEvent* event) {
  if (event->angleDelta().y() != 0) MouseWheel(*fWindow.Circuit, event->angleDelta().y());
  event->accept();
}

void TCanvasWidget::keyPressEvent(QKeyEvent* event) {
  // Arrow keys scroll through the window's key handler (32 pixels); the scroll area's own
  // stepping would add to it.
  event->ignore();
}

}  // namespace qel
