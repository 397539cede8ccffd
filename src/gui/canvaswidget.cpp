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
#include "editor/circuitwindow.h"
#include "gui/qtpainter.h"
#include "platform/mouseevents.h"
#include "platform/stdctrls.h"

namespace qel {

namespace {

constexpr int SplitterWidth = 2;
constexpr int WheelStep = 32;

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
    return ShownDeviceColor(*shown, d);
  };
}

TCanvasWidget::~TCanvasWidget() {
  for (auto& [control, overlay] : fOverlays) delete overlay.Widget.data();
}

QPoint TCanvasWidget::ScrollPosition() const {
  return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void TCanvasWidget::ScrollBy(int dx, int dy) {
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
  verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

void TCanvasWidget::LayOutArea() {
  if (fLayingOut) return;
  fLayingOut = true;
  TGUIDeviceLst& k = *fWindow.Circuit;
  TClampPanel& in = *k.InputPanel;
  TClampPanel& out = *k.OutputPanel;
  in.Visible = in.ClampCount() > 0;
  out.Visible = true;
  // The scroll range: the elements' extent plus the panels beside them.
  int right = 0, bottom = 0;
  if (!k.fJustClearing) {
    for (const TCustomDevice* d : k.Items()) {
      right = std::max(right, d->Left + d->Width);
      bottom = std::max(bottom, d->Top + d->Height);
    }
    for (const TClampPanel* p : {&in, &out})
      for (int i = 0; i < p->ClampCount(); ++i) {
        const TClamp* c = p->Clamp(i);
        bottom = std::max(bottom, c->Top + c->Height + 1);
      }
  }
  const int inW = in.Visible ? in.Width + SplitterWidth : 0;
  const int outW = out.Visible ? out.Width + SplitterWidth : 0;
  const int rangeW = inW + right + outW;
  const QSize view = viewport()->size();
  const int w = std::max(view.width(), rangeW);
  const int h = std::max(view.height(), bottom);
  fWindow.Area.SetBounds(0, 0, w, h);
  fWindow.Area.Color = k.Board->Color;
  if (in.Visible) in.SetBounds(0, 0, in.Width, h);
  k.Board->SetBounds(inW, 0, std::max(0, w - inW - outW), h);
  k.Board->Visible = true;
  if (out.Visible) out.SetBounds(w - out.Width, 0, out.Width, h);
  k.LinePaintBox->SetBounds(0, 0, k.Board->Width, k.Board->Height);
  k.LinePaintBox->Visible = true;
  horizontalScrollBar()->setRange(0, std::max(0, rangeW - view.width()));
  horizontalScrollBar()->setPageStep(view.width());
  verticalScrollBar()->setRange(0, std::max(0, bottom - view.height()));
  verticalScrollBar()->setPageStep(view.height());
  fLayingOut = false;
  RequestRepaint();
}

void TCanvasWidget::RequestRepaint() {
  viewport()->update();
  if (fSyncPending) return;
  fSyncPending = true;
  QTimer::singleShot(0, this, [this] {
    fSyncPending = false;
    SyncOverlays();
  });
}

void TCanvasWidget::PaintArea(QPainter& qp, const QRect& rect) {
  const QPoint s = ScrollPosition();
  qp.save();
  qp.translate(-s.x(), -s.y());
  TQtPainter painter(qp);
  TGUIDeviceLst& k = *fWindow.Circuit;
  fRenderer.Circuit = &k;
  fRenderer.LineBox = k.LinePaintBox;
  fRenderer.Lines = &k.LineCache;
  // While a connection is dragged, the clamp it starts from holds the mouse and knows both
  // ends of the rubber band (board coordinates).
  TRenderOptions& o = fRenderer.Options;
  o.DragLineActive = false;
  if (k.ConnectionDragActive)
    if (const auto* from = dynamic_cast<const TClamp*>(MouseCapture())) {
      o.DragLineActive = true;
      o.DragX1 = from->LineX1;
      o.DragY1 = from->LineY1;
      o.DragX2 = from->LineX2;
      o.DragY2 = from->LineY2;
      o.DragLineColor = k.Board->Color == clBlack ? clWhite : clBlack;
    }
  if (OnPrepareOptions) OnPrepareOptions(o);
  const QRect c = rect.translated(s);
  fRenderer.Paint(painter, fWindow.Area, {c.left(), c.top(), c.right() + 1, c.bottom() + 1});
  // Splitters: bevelled bars beside the panels.
  qp.setPen(Qt::NoPen);
  const QColor light(255, 255, 255), dark(160, 160, 160);
  if (k.InputPanel->Visible) {
    const int x = k.InputPanel->Width;
    qp.fillRect(x, 0, 1, fWindow.Area.Height, light);
    qp.fillRect(x + 1, 0, 1, fWindow.Area.Height, dark);
  }
  if (k.OutputPanel->Visible) {
    const int x = k.OutputPanel->Left - SplitterWidth;
    qp.fillRect(x, 0, 1, fWindow.Area.Height, light);
    qp.fillRect(x + 1, 0, 1, fWindow.Area.Height, dark);
  }
  qp.restore();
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
  // The overlays move with the picture at once, not one event later.
  viewport()->update();
  SyncOverlays();
}

int TCanvasWidget::SplitterAt(int x) const {
  const TGUIDeviceLst& k = *fWindow.Circuit;
  if (k.InputPanel->Visible && x >= k.InputPanel->Width && x < k.InputPanel->Width + SplitterWidth)
    return -1;
  if (k.OutputPanel->Visible && x >= k.OutputPanel->Left - SplitterWidth && x < k.OutputPanel->Left)
    return 1;
  return 0;
}

void TCanvasWidget::Forward(QMouseEvent* event, int action, QPointF viewPos) {
  if (!TwinsValid()) SyncOverlays();
  const QPoint s = ScrollPosition();
  // The splitters beside the clamp panels are the canvas' own: they change a panel's width
  // (at least 17 pixels), which the circuit file keeps.
  const int cx = static_cast<int>(viewPos.x()) + s.x();
  const auto act = static_cast<TMouseAction>(action);
  if (act == TMouseAction::Down && event->button() == Qt::LeftButton && SplitterAt(cx) != 0) {
    fSplitterDrag = SplitterAt(cx);
    return;
  }
  if (fSplitterDrag != 0) {
    TGUIDeviceLst& k = *fWindow.Circuit;
    TClampPanel& panel = fSplitterDrag < 0 ? *k.InputPanel : *k.OutputPanel;
    const int width = fSplitterDrag < 0 ? cx : fWindow.Area.Width - cx - SplitterWidth;
    panel.Width = std::clamp(width, 17, std::max(17, fWindow.Area.Width / 2));
    panel.LayOut();
    if (act == TMouseAction::Up) {
      fSplitterDrag = 0;
      k.SetModified();
      emit Pressed();  // the window brings its state up to date
    }
    LayOutArea();
    return;
  }
  if (act == TMouseAction::Move)
    viewport()->setCursor(SplitterAt(cx) != 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
  TMouseEvent e;
  e.Action = static_cast<TMouseAction>(action);
  e.Button = ButtonOf(event->button());
  e.Shift = ShiftOf(event->modifiers(), event->buttons());
  if (e.Action == TMouseAction::DblClick) e.Shift |= ssDouble;
  e.X = static_cast<int>(viewPos.x()) + s.x();
  e.Y = static_cast<int>(viewPos.y()) + s.y();
  TControl* handled = DispatchMouse(&fWindow.Area, e);
  if (e.Action == TMouseAction::Down && e.Button == TMouseButton::Right && !handled) {
    int lx = 0, ly = 0;
    TControl* hit = ControlAt(&fWindow.Area, e.X, e.Y, lx, ly);
    emit ContextRequested(hit, event->globalPosition().toPoint());
  }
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
  const int notches = event->angleDelta().y() / 120;
  if (notches == 0) return;
  // Down moves the view on; vertically while there is something to scroll there.
  const int step = -notches * WheelStep;
  if (verticalScrollBar()->maximum() > 0)
    ScrollBy(0, step);
  else
    ScrollBy(step, 0);
  event->accept();
}

void TCanvasWidget::keyPressEvent(QKeyEvent* event) {
  // Arrow keys scroll through the window's key handler (32 pixels); the scroll area's own
  // stepping would add to it.
  event->ignore();
}

}  // namespace qel
