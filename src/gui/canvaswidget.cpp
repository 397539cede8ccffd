#include "gui/canvaswidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "commands/circuitwindow.h"
#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "editor/canvas.h"
#include "editor/guidevicelst.h"
#include "editor/oscillationmarks.h"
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
  if (fHoldRepaint)
    fRepaintHeld = true;
  else
    viewport()->update();
  if (fSyncPending) return;
  fSyncPending = true;
  QTimer::singleShot(0, this, [this] {
    fSyncPending = false;
    SyncOverlays();
  });
}

void TCanvasWidget::PaintArea(QPainter& qp, const QRect& rect) { PaintArea(qp, QRegion(rect)); }

void TCanvasWidget::PaintArea(QPainter& qp, const QRegion& region) {
  const QRect rect = region.boundingRect();
  // The area's children lie shifted by the scroll position: viewport coordinates are area
  // coordinates.
  TQtPainter painter(qp);
  TGUIDeviceLst& k = *fWindow.Circuit;
  fRenderer.Circuit = &k;
  fRenderer.LineBox = k.LinePaintBox;
  fRenderer.Lines = &k.LineCache;
  TRenderOptions& o = fRenderer.Options;
  o.PinMarks = k.View.PinMarks;
  // The rubber band of a dragged connection, while its clamp still exists (board coordinates).
  o.DragLineActive = false;
  if (k.ConnectionDragActive && k.DraggedClamp()) {
    o.DragLineActive = true;
    o.DragX1 = k.LineX1;
    o.DragY1 = k.LineY1;
    o.DragX2 = k.LineX2;
    o.DragY2 = k.LineY2;
    o.DragLineColor = k.Board->Color == clBlack ? clWhite : clBlack;
  }
  o.DropTarget = k.ConnectionDragActive ? k.DropTarget : nullptr;
  o.BandActive = k.BandActive && k.BandDrawn;
  o.Band = k.BandRect;
  const TRect clip{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
  // A region of scattered spots (a moved element and its lines) is painted spot by spot; the
  // painter's clip keeps every stroke inside them. Many spots cost more to test than to paint.
  if (region.rectCount() > 1 && region.rectCount() <= 400) {
    std::vector<TRect> parts;
    parts.reserve(static_cast<std::size_t>(region.rectCount()));
    for (const QRect& r : region)
      parts.push_back({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    qp.save();
    qp.setClipRegion(region, Qt::IntersectClip);
    {
      TQtPainter clipped(qp);
      fRenderer.Paint(clipped, fWindow.Area, clip, parts);
    }
    qp.restore();
  } else {
    fRenderer.Paint(painter, fWindow.Area, clip);
  }
  PaintOscillationMarks(painter, fWindow.Area, k, k.Ctx.Oscillators);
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
  PaintArea(qp, event->region());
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

const TControl* TCanvasWidget::SplitterAt(int x, int y) const {
  // Two pixels are hard to hit: a few either side belong to the splitter too.
  constexpr int Grab = 3;
  const TGUIDeviceLst& k = *fWindow.Circuit;
  for (const TControl* s : {k.LeftSplitter, k.RightSplitter})
    if (s->Visible && x >= s->Left - Grab && x < s->Left + s->Width + Grab && y >= s->Top &&
        y < s->Top + s->Height)
      return s;
  return nullptr;
}

QString TCanvasWidget::CutClampName(int x, int y) const {
  int lx = 0, ly = 0;
  const auto* clamp = dynamic_cast<const TClamp*>(ControlAt(&fWindow.Area, x, y, lx, ly));
  if (!clamp || clamp->Caption.empty()) return {};
  // Measured as the renderer draws clamp names: size 7, bold when its look is.
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter qp(&scratch);
  TQtPainter painter(qp);
  int widest = 0;
  for (const bool bold : {false, true}) {
    TFontSpec font;
    font.Size = 7;
    font.Bold = bold;
    painter.SetFont(font);
    widest = std::max(widest, painter.TextWidth(clamp->Caption));
  }
  return widest + 2 > clamp->Width ? QString::fromStdString(clamp->Caption) : QString();
}

bool TCanvasWidget::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString name = CutClampName(help->pos().x(), help->pos().y());
    if (name.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), name, viewport());
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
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
  if (e.Action == TMouseAction::Down || e.Action == TMouseAction::DblClick) {
    fLastPressGlobal = event->globalPosition().toPoint();
    // A press in a splitter's grab zone grabs the splitter, not the panel or board beside it.
    if (const TControl* s = SplitterAt(e.X, e.Y))
      e.X = std::clamp(e.X, s->Left, s->Left + s->Width - 1);
  }
  // The canvas logic routes the event (elements, clamps, the board, panels and splitters)
  // and asks the window for context menus through its hooks.
  const bool buttonHeld = (e.Shift & (ssLeft | ssRight | ssMiddle)) != 0;
  if (e.Action == TMouseAction::Move && buttonHeld && !fHoldRepaint) {
    // Dragging elements: repaint only where they and their lines were and are now.
    const TMoveSnapshot before = TakeMoveSnapshot();
    fHoldRepaint = true;
    fRepaintHeld = false;
    DispatchMouse(&fWindow.Area, e);
    fHoldRepaint = false;
    QRegion region;
    if (MoveRegion(before, region)) {
      SyncScrollBars();
      if (!region.isEmpty()) viewport()->update(region);
      if (fRepaintHeld && !fSyncPending) {
        fSyncPending = true;
        QTimer::singleShot(0, this, [this] {
          fSyncPending = false;
          SyncOverlays();
        });
      }
    } else {
      RequestRepaint();
    }
    return;
  }
  DispatchMouse(&fWindow.Area, e);
  if (e.Action == TMouseAction::Down) emit Pressed();
  // Hovering changes nothing by itself (what the model changes it reports); a move with a
  // button held may drag something.
  if (e.Action != TMouseAction::Move || buttonHeld) RequestRepaint();
}

TCanvasWidget::TMoveSnapshot TCanvasWidget::TakeMoveSnapshot() const {
  const TGUIDeviceLst& k = *fWindow.Circuit;
  TMoveSnapshot s;
  // Only a plain drag of elements qualifies: a connection drag, a band or a panel splitter
  // change more than element boxes and lines.
  if (!k.ElementDrag || k.ConnectionDragActive || k.BandActive || k.ViewBusy) return s;
  s.ScrollX = k.ScrollX;
  s.ScrollY = k.ScrollY;
  s.Board = {k.Board->Left, k.Board->Top, k.Board->Width, k.Board->Height};
  s.RedrawCount = k.RedrawCount;
  s.FreeCount = fWindow.Ctx.FreeCount;
  s.Current = k.Current;
  s.Previous = k.Previous;
  // Many moving elements make a region of many spots: all is repainted then.
  constexpr std::size_t MaxMoving = 64;
  for (const TCustomDevice* d : k.Items())
    if (d->Selected || d == k.Current) {
      if (s.Moving.size() == MaxMoving) return s;
      s.Moving.push_back({d,
                          {k.Board->Left + d->Left, k.Board->Top + d->Top,
                           k.Board->Left + d->Left + d->Width, k.Board->Top + d->Top + d->Height}});
    }
  s.Valid = true;
  return s;
}

namespace {

// Adds the pixels a connection segment may cover (its line, its end marks and the smoothing
// beside a slanted line) to `region`, as boxes along the line of at most 32 pixels each way,
// so that a long slanted line does not dirty the whole rectangle it spans. Only the part
// within `view` is added. Costs one box per 32 pixels of the line inside the view.
void AddSegment(QRegion& region, const TSegment& s, QPoint origin, const QRect& view) {
  constexpr int Pad = 5;
  constexpr int Step = 32;
  const int x1 = (s.X1 == LeftEdgeMarker ? 0 : s.X1) + origin.x(), y1 = s.Y1 + origin.y();
  const int x2 = s.X2 + origin.x(), y2 = s.Y2 + origin.y();
  const QRect whole =
      QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)))
          .adjusted(-Pad, -Pad, Pad, Pad);
  if (!whole.intersects(view)) return;
  const int n = std::max(1, std::max(std::abs(x2 - x1), std::abs(y2 - y1)) / Step);
  if (n == 1 || x1 == x2 || y1 == y2) {
    region += whole & view;
    return;
  }
  int px = x1, py = y1;
  for (int i = 1; i <= n; ++i) {
    const int qx = x1 + static_cast<int>(static_cast<long long>(x2 - x1) * i / n);
    const int qy = y1 + static_cast<int>(static_cast<long long>(y2 - y1) * i / n);
    const QRect piece = QRect(QPoint(std::min(px, qx), std::min(py, qy)),
                              QPoint(std::max(px, qx), std::max(py, qy)))
                            .adjusted(-Pad, -Pad, Pad, Pad);
    if (piece.intersects(view)) region += piece & view;
    px = qx;
    py = qy;
  }
}

bool SameLook(const TSegment& a, const TSegment& b) {
  return a.SamePlace(b) && a.Color == b.Color && a.DriverCompact == b.DriverCompact &&
         a.ReaderCompact == b.ReaderCompact && a.DriverFlipped == b.DriverFlipped &&
         a.ReaderFlipped == b.ReaderFlipped;
}

}  // namespace

bool TCanvasWidget::MoveRegion(const TMoveSnapshot& before, QRegion& region) const {
  const TGUIDeviceLst& k = *fWindow.Circuit;
  if (!before.Valid || !fRepaintHeld) return before.Valid;
  if (fWindow.Ctx.FreeCount != before.FreeCount || k.ScrollX != before.ScrollX ||
      k.ScrollY != before.ScrollY || k.Current != before.Current || k.Previous != before.Previous ||
      k.ConnectionDragActive || k.BandActive)
    return false;
  const TRect& b = before.Board;
  if (k.Board->Left != b.Left || k.Board->Top != b.Top || k.Board->Width != b.Right ||
      k.Board->Height != b.Bottom)
    return false;
  const int redraws = k.RedrawCount - before.RedrawCount;
  if (redraws > 1) return false;
  const QRect view(QPoint(0, 0), viewport()->size());
  std::size_t moving = 0;
  for (const TCustomDevice* d : k.Items())
    if (d->Selected || d == k.Current) ++moving;
  if (moving != before.Moving.size()) return false;
  // Frames and clamps stay inside an element's box; two pixels more cover the smoothing.
  for (const auto& [d, box] : before.Moving) {
    if (!d->Selected && d != k.Current) return false;
    const QRect was(box.Left, box.Top, box.Right - box.Left, box.Bottom - box.Top);
    const QRect now(k.Board->Left + d->Left, k.Board->Top + d->Top, d->Width, d->Height);
    if (was == now) continue;
    region += was.adjusted(-2, -2, 2, 2) & view;
    region += now.adjusted(-2, -2, 2, 2) & view;
  }
  if (redraws == 1) {
    // After a redraw the spare list holds the one before it.
    QPoint origin;
    for (const TControl* c = k.LinePaintBox; c && c != &fWindow.Area; c = c->Parent())
      origin += QPoint(c->Left, c->Top);
    const TLineCache& was = k.SpareCache;
    const TLineCache& now = k.LineCache;
    for (std::size_t i = 0; i < std::max(was.size(), now.size()); ++i) {
      if (i < was.size() && i < now.size() && SameLook(was[i], now[i])) continue;
      if (i < was.size()) AddSegment(region, was[i], origin, view);
      if (i < now.size()) AddSegment(region, now[i], origin, view);
    }
  }
  return true;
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
