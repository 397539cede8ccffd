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
const char* const TwinProperty = "qelTwin";

bool Interactive(TControlKind k) {
  return k == TControlKind::Edit || k == TControlKind::ScrollBar || k == TControlKind::UpDown ||
         k == TControlKind::Button || k == TControlKind::CheckBox;
}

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

QFont SmallFont() {
  QFont f = QApplication::font();
  f.setPixelSize(10);
  return f;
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
  if (fWindow.Area.Width == 0) LayOutArea();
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
  RequestRepaint();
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

bool TCanvasWidget::TwinsValid() const { return fWindow.Ctx.FreeCount == fSyncedFreeCount; }

QWidget* TCanvasWidget::OverlayOf(const TControl* control) const {
  auto it = fOverlays.find(const_cast<TControl*>(control));
  return it == fOverlays.end() ? nullptr : it->second.Widget.data();
}

void TCanvasWidget::CollectOverlays(TControl* control, int x, int y, const QRect& view) {
  for (TControl* child : control->Children()) {
    if (!child->Visible) continue;
    const int cx = x + child->Left, cy = y + child->Top;
    const QRect r(cx, cy, child->Width, child->Height);
    if (!r.intersects(view)) continue;
    TCustomDevice* d = child->AsDevice();
    if (d && d->IsGate()) continue;  // gates have nothing to type into
    if (Interactive(child->ControlKind())) {
      TOverlay& o = fOverlays[child];
      if (o.Widget && o.Kind != static_cast<int>(child->ControlKind())) {
        delete o.Widget.data();
        o.Widget = nullptr;
      }
      if (!o.Widget) {
        o.Widget = CreateOverlay(child);
        o.Kind = static_cast<int>(child->ControlKind());
      }
      o.Seen = true;
      o.Widget->setGeometry(r.translated(-ScrollPosition()));
      UpdateOverlay(child, o.Widget);
      o.Widget->show();
      continue;
    }
    CollectOverlays(child, cx, cy, view);
  }
}

void TCanvasWidget::SyncOverlays() {
  if (!TwinsValid()) {
    // Something was freed: a twin may be gone, and its address may even be reused.
    for (auto& [control, overlay] : fOverlays) delete overlay.Widget.data();
    fOverlays.clear();
    fSyncedFreeCount = fWindow.Ctx.FreeCount;
  }
  for (auto& [control, overlay] : fOverlays) overlay.Seen = false;
  const QPoint s = ScrollPosition();
  const QRect view(s, viewport()->size());
  if (!fWindow.Ctx.Loading && !fWindow.Circuit->fJustClearing)
    CollectOverlays(&fWindow.Area, 0, 0, view);
  for (auto it = fOverlays.begin(); it != fOverlays.end();) {
    if (!it->second.Seen) {
      delete it->second.Widget.data();
      it = fOverlays.erase(it);
    } else {
      ++it;
    }
  }
}

void TCanvasWidget::TwinChanged() {
  LayOutArea();
  SyncOverlays();
}

QWidget* TCanvasWidget::CreateOverlay(TControl* control) {
  QWidget* w = nullptr;
  switch (control->ControlKind()) {
    case TControlKind::Edit: {
      auto* edit = new QLineEdit(viewport());
      edit->setFrame(true);
      edit->setTextMargins(0, 0, 0, 0);
      edit->setContentsMargins(0, 0, 0, 0);
      edit->setContextMenuPolicy(Qt::NoContextMenu);  // the element's menu instead
      w = edit;
      break;
    }
    case TControlKind::ScrollBar: {
      auto* bar = new QScrollBar(viewport());
      connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        if (!TwinsValid()) return;
        auto* twin = static_cast<TScrollBar*>(bar->property(TwinProperty).value<void*>());
        if (twin && twin->Position != value) twin->Scroll(value);
        TwinChanged();
      });
      w = bar;
      break;
    }
    case TControlKind::UpDown: {
      auto* box = new QWidget(viewport());
      const bool vertical = control->Height >= control->Width;
      QBoxLayout* layout = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(box))
                                    : static_cast<QBoxLayout*>(new QHBoxLayout(box));
      layout->setContentsMargins(0, 0, 0, 0);
      layout->setSpacing(0);
      for (int i = 0; i < 2; ++i) {
        auto* b = new QToolButton(box);
        b->setArrowType(i == 0 ? (vertical ? Qt::UpArrow : Qt::LeftArrow)
                               : (vertical ? Qt::DownArrow : Qt::RightArrow));
        b->setAutoRepeat(true);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, box, i] {
          if (!TwinsValid()) return;
          auto* twin = static_cast<TUpDown*>(box->property(TwinProperty).value<void*>());
          if (!twin) return;
          if (i == 0)
            twin->ClickUp();
          else
            twin->ClickDown();
          TwinChanged();
        });
      }
      w = box;
      break;
    }
    case TControlKind::Button: {
      auto* button = new QPushButton(viewport());
      button->setFocusPolicy(Qt::NoFocus);
      button->setContextMenuPolicy(Qt::CustomContextMenu);
      connect(button, &QPushButton::clicked, this, [this, button] {
        if (!TwinsValid()) return;
        auto* twin = static_cast<TButton*>(button->property(TwinProperty).value<void*>());
        if (twin) twin->Click();
        TwinChanged();
      });
      connect(button, &QPushButton::customContextMenuRequested, this, [this, button] {
        if (!TwinsValid()) return;
        auto* twin = static_cast<TButton*>(button->property(TwinProperty).value<void*>());
        if (twin) twin->RightClick();
        TwinChanged();
      });
      w = button;
      break;
    }
    case TControlKind::CheckBox: {
      auto* box = new QCheckBox(viewport());
      box->setFocusPolicy(Qt::NoFocus);
      connect(box, &QCheckBox::clicked, this, [this, box] {
        if (!TwinsValid()) return;
        auto* twin = static_cast<TCheckBox*>(box->property(TwinProperty).value<void*>());
        if (twin) twin->Click();
        TwinChanged();
      });
      w = box;
      break;
    }
    default:
      w = new QWidget(viewport());
      break;
  }
  w->setFont(SmallFont());
  w->installEventFilter(this);
  for (QWidget* child : w->findChildren<QWidget*>()) child->installEventFilter(this);
  w->setProperty(TwinProperty, QVariant::fromValue(static_cast<void*>(control)));
  return w;
}

void TCanvasWidget::UpdateOverlay(TControl* control, QWidget* widget) {
  widget->setProperty(TwinProperty, QVariant::fromValue(static_cast<void*>(control)));
  widget->setEnabled(control->Enabled);
  widget->setToolTip(QString::fromStdString(control->Hint));
  switch (control->ControlKind()) {
    case TControlKind::Edit: {
      auto* edit = static_cast<QLineEdit*>(widget);
      const QString text = QString::fromStdString(static_cast<TEdit*>(control)->Text());
      if (edit->text() != text) edit->setText(text);
      break;
    }
    case TControlKind::ScrollBar: {
      auto* twin = static_cast<TScrollBar*>(control);
      auto* bar = static_cast<QScrollBar*>(widget);
      const QSignalBlocker block(bar);
      bar->setOrientation(twin->Vertical ? Qt::Vertical : Qt::Horizontal);
      // The model's vertical bars grow downwards like Qt's; the value side follows the twin.
      bar->setRange(twin->Min, twin->Max);
      bar->setSingleStep(std::max(1, twin->SmallChange));
      bar->setPageStep(std::max(1, twin->LargeChange));
      bar->setValue(twin->Position);
      break;
    }
    case TControlKind::Button: {
      auto* twin = static_cast<TButton*>(control);
      auto* button = static_cast<QPushButton*>(widget);
      button->setText(QString::fromStdString(twin->Caption));
      button->setCheckable(twin->AllowAllUp);
      if (twin->AllowAllUp) {
        const QSignalBlocker block(button);
        button->setChecked(twin->Down);
      }
      break;
    }
    case TControlKind::CheckBox: {
      auto* twin = static_cast<TCheckBox*>(control);
      auto* box = static_cast<QCheckBox*>(widget);
      box->setText(QString::fromStdString(twin->Caption));
      const QSignalBlocker block(box);
      box->setChecked(twin->Checked);
      break;
    }
    default:
      break;
  }
}

bool TCanvasWidget::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  auto* overlay = qobject_cast<QWidget*>(watched);
  bool onOverlay = false;
  for (QWidget* w = overlay; w && !onOverlay; w = w->parentWidget())
    onOverlay = w->parentWidget() == viewport();
  if (onOverlay && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                    type == QEvent::MouseButtonDblClick)) {
    // A press on an element's own control is also a press on the element (it becomes
    // current); the control still gets the press. Entries pass every button on, so a right
    // press on one opens the element's menu; the other controls only the left one, since
    // their right button is their own.
    auto* mouse = static_cast<QMouseEvent*>(event);
    const bool edit = qobject_cast<QLineEdit*>(watched) != nullptr;
    if (edit || mouse->button() == Qt::LeftButton) {
      const TMouseAction action = type == QEvent::MouseButtonPress     ? TMouseAction::Down
                                  : type == QEvent::MouseButtonRelease ? TMouseAction::Up
                                                                       : TMouseAction::DblClick;
      Forward(mouse, static_cast<int>(action), overlay->mapTo(viewport(), mouse->position()));
    }
    return false;
  }
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (!edit || event->type() != QEvent::KeyPress)
    return QAbstractScrollArea::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (!TwinsValid()) {
    SyncOverlays();
    return true;
  }
  auto* twin = static_cast<TEdit*>(edit->property(TwinProperty).value<void*>());
  if (!twin) return false;
  // The headless entry decides what a key does (its filters, steps and limits); the widget
  // only shows the result.
  bool handled = true;
  switch (key->key()) {
    case Qt::Key_Backspace:
      twin->TypeChar('\b');
      break;
    case Qt::Key_Delete:
      twin->PressKey(vkDelete);
      break;
    case Qt::Key_Up:
      twin->PressKey(vkUp);
      break;
    case Qt::Key_Down:
      twin->PressKey(vkDown);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      twin->PressKey(vkReturn);
      break;
    case Qt::Key_Escape:
      twin->PressKey(vkEscape);
      break;
    default: {
      const QString text = key->text();
      if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) ||
          !text.at(0).isPrint()) {
        handled = false;
        break;
      }
      for (QChar c : text)
        if (c.unicode() < 128) twin->TypeChar(static_cast<char>(c.unicode()));
      break;
    }
  }
  if (!handled) return false;
  if (TwinsValid()) {
    const QString now = QString::fromStdString(twin->Text());
    if (edit->text() != now) edit->setText(now);
  }
  TwinChanged();
  return true;
}

}  // namespace qel
