// The canvas' widget overlays: real widgets over the headless controls a person types into,
// clicks or drags, created for what is visible, moved with the view, bound both ways.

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

#include "commands/circuitwindow.h"
#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "gui/canvaswidget.h"
#include "gui/qtpainter.h"
#include "platform/mouseevents.h"
#include "platform/stdctrls.h"

namespace qel {

namespace {

// Dynamic property holding each overlay's control as a raw pointer; the signal handlers read it
// back, and UpdateOverlay rewrites it on each sync.
const char* const TwinProperty = "qelTwin";

// Kinds that get a real widget; CollectOverlays searches the children of every other kind.
bool Interactive(TControlKind k) {
  return k == TControlKind::Edit || k == TControlKind::ScrollBar || k == TControlKind::UpDown ||
         k == TControlKind::Button || k == TControlKind::CheckBox;
}

QFont SmallFont() {
  QFont f = QApplication::font();
  f.setPixelSize(10);
  return f;
}

}  // namespace

// Stored twin pointers are usable only while the context's FreeCount equals the value recorded at
// the last rebuild; each widget handler checks this first.
bool TCanvasWidget::TwinsValid() const { return fWindow.Ctx.FreeCount == fSyncedFreeCount; }

// Null when the control has no overlay.
QWidget* TCanvasWidget::OverlayOf(const TControl* control) const {
  auto it = fOverlays.find(const_cast<TControl*>(control));
  return it == fOverlays.end() ? nullptr : it->second.Widget.data();
}

// Walks the visible children of `control`, whose origin lies at (x, y) in area coordinates,
// skipping those outside `view`; interactive ones get an overlay and are not descended into.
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
      // The same address may now hold a control of another kind, whose widget class differs, so
      // the old widget is replaced.
      if (o.Widget && o.Kind != static_cast<int>(child->ControlKind())) {
        delete o.Widget.data();
        o.Widget = nullptr;
      }
      if (!o.Widget) {
        o.Widget = CreateOverlay(child);
        o.Kind = static_cast<int>(child->ControlKind());
      }
      o.Seen = true;
      o.Widget->setGeometry(r);
      UpdateOverlay(child, o.Widget);
      // Widgets lie over the painted canvas: what covers the control there (an element later
      // in the child order) must cover its widget too. Collected in child order, each is
      // raised over those before it.
      const QRegion shown = QRegion(r) - CoveringRegion(child, cx - child->Left, cy - child->Top);
      // Fully covered: hidden, yet marked seen so the sweep keeps it.
      if (shown.isEmpty()) {
        o.Widget->hide();
        continue;
      }
      // The mask is in widget coordinates: a control at (100, 50), 40 by 20, covered from x 120 on
      // keeps the mask (0, 0, 20, 20).
      if (shown == QRegion(r))
        o.Widget->clearMask();
      else
        o.Widget->setMask(shown.translated(-r.topLeft()));
      o.Widget->show();
      o.Widget->raise();
      continue;
    }
    CollectOverlays(child, cx, cy, view);
  }
}

QRegion TCanvasWidget::CoveringRegion(const TControl* control, int parentX, int parentY) const {
  // The visible siblings after the control and after each of its ancestors, up to the area,
  // in area coordinates (parentX, parentY: where the control's parent lies).
  QRegion covered;
  int x = parentX, y = parentY;
  // Climbs one level per round, stopping at the area or a parentless control; afterwards (x, y) is
  // the grandparent's origin.
  for (const TControl* c = control; c->Parent() && c != &fWindow.Area; c = c->Parent()) {
    const TControl* parent = c->Parent();
    const auto& siblings = parent->Children();
    auto it = std::find(siblings.begin(), siblings.end(), c);
    // A control missing from its parent's list adds nothing at that level.
    if (it != siblings.end())
      for (++it; it != siblings.end(); ++it) {
        const TControl* s = *it;
        if (s->Visible && s->Width > 0 && s->Height > 0)
          covered += QRect(x + s->Left, y + s->Top, s->Width, s->Height);
      }
    x -= parent->Left;
    y -= parent->Top;
  }
  return covered;
}

// Syncs first so a control just scrolled into view has its widget; false when it still has none.
bool TCanvasWidget::FocusOverlay(const TControl* control) {
  SyncOverlays();
  QWidget* w = OverlayOf(control);
  if (!w) return false;
  w->setFocus(Qt::OtherFocusReason);
  return true;
}

void TCanvasWidget::SyncOverlays() {
  if (!TwinsValid()) {
    // Something was freed: a twin may be gone, and its address may even be reused.
    for (auto& [control, overlay] : fOverlays) delete overlay.Widget.data();
    fOverlays.clear();
    fSyncedFreeCount = fWindow.Ctx.FreeCount;
  }
  // Mark and sweep: all overlays are unmarked, the walk marks those still needed, the rest are
  // deleted below.
  for (auto& [control, overlay] : fOverlays) overlay.Seen = false;
  // The area's children lie shifted by the scroll position already: area and viewport
  // coordinates are the same.
  const QRect view(QPoint(0, 0), viewport()->size());
  // While loading or clearing nothing is collected, so the sweep removes every overlay.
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

// After a widget acted on its control: the area is laid out again, which also requests a repaint,
// then the overlays follow at once.
void TCanvasWidget::TwinChanged() {
  LayOutArea();
  SyncOverlays();
}

// Creates the kind's widget as a child of the viewport; fOverlays keeps and deletes it.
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
      // Only a value differing from the control's position scrolls it; the layout is renewed
      // either way.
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
      // Orientation follows the shape: a square box counts as vertical.
      const bool vertical = control->Height >= control->Width;
      QBoxLayout* layout = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(box))
                                    : static_cast<QBoxLayout*>(new QHBoxLayout(box));
      layout->setContentsMargins(0, 0, 0, 0);
      layout->setSpacing(0);
      // Button 0 (up or left) calls ClickUp, button 1 ClickDown; held down, each repeats its
      // click.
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
      // No focus, so a click leaves keyboard focus where it was; a right click goes to the
      // control's RightClick.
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
      // clicked fires only on a person's click, not on UpdateOverlay's setChecked.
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
  // Children too, such as the up-down's arrow buttons, so their presses also reach eventFilter.
  for (QWidget* child : w->findChildren<QWidget*>()) child->installEventFilter(this);
  w->setProperty(TwinProperty, QVariant::fromValue(static_cast<void*>(control)));
  return w;
}

void TCanvasWidget::UpdateOverlay(TControl* control, QWidget* widget) {
  widget->setProperty(TwinProperty, QVariant::fromValue(static_cast<void*>(control)));
  widget->setEnabled(control->Enabled);
  widget->setToolTip(QString::fromStdString(control->Hint()));
  switch (control->ControlKind()) {
    case TControlKind::Edit: {
      auto* edit = static_cast<QLineEdit*>(widget);
      const QString text = QString::fromStdString(static_cast<TEdit*>(control)->Text());
      // Only a different text is set, so an entry in use keeps its cursor.
      if (edit->text() != text) edit->setText(text);
      break;
    }
    case TControlKind::ScrollBar: {
      auto* twin = static_cast<TScrollBar*>(control);
      auto* bar = static_cast<QScrollBar*>(widget);
      // Blocked so that setRange or setValue here cannot reach the valueChanged handler and scroll
      // the control again.
      const QSignalBlocker block(bar);
      bar->setOrientation(twin->Vertical ? Qt::Vertical : Qt::Horizontal);
      // The model's vertical bars grow downwards like Qt's; the value side follows the twin.
      bar->setRange(twin->Min, twin->Max);
      // Steps of zero or less become 1.
      bar->setSingleStep(std::max(1, twin->SmallChange));
      bar->setPageStep(std::max(1, twin->LargeChange));
      bar->setValue(twin->Position);
      break;
    }
    case TControlKind::Button: {
      auto* twin = static_cast<TButton*>(control);
      auto* button = static_cast<QPushButton*>(widget);
      button->setText(QString::fromStdString(twin->Caption));
      // With AllowAllUp the button toggles and shows the control's Down; otherwise it is a plain
      // push button.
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
  // The watched widget is an overlay, or lies inside one, when a widget on its parent chain is a
  // direct child of the viewport.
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
      // Mapped from the watched widget, which may be an inner button, to viewport coordinates,
      // which are area coordinates.
      Forward(mouse, static_cast<int>(action), overlay->mapTo(viewport(), mouse->position()));
    }
    return false;
  }
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (!edit || event->type() != QEvent::KeyPress)
    return QAbstractScrollArea::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Controls were freed since the last sync: the overlays are rebuilt and the key is swallowed.
  if (!TwinsValid()) {
    SyncOverlays();
    return true;
  }
  auto* twin = static_cast<TEdit*>(edit->property(TwinProperty).value<void*>());
  // No bound control: the line edit handles the key itself.
  if (!twin) return false;
  // The headless entry decides what a key does (its filters, steps and limits); the widget
  // only shows the result.
  bool handled = true;
  switch (key->key()) {
    case Qt::Key_Backspace:
      // Backspace goes in as the character '\b'; Delete, Up, Down, Return and Escape as virtual
      // keys.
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
      // Keys without text, with Ctrl or Alt, or not printable fall through to the line edit, so
      // Left and Right move its cursor as usual.
      if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) ||
          !text.at(0).isPrint()) {
        handled = false;
        break;
      }
      // Only characters below 128 are typed; others are dropped while the key is still consumed.
      for (QChar c : text)
        if (c.unicode() < 128) twin->TypeChar(static_cast<char>(c.unicode()));
      break;
    }
  }
  if (!handled) return false;
  // Handling the key may free controls, the twin among them, so its text is read back only when
  // nothing was freed.
  if (TwinsValid()) {
    const QString now = QString::fromStdString(twin->Text());
    if (edit->text() != now) edit->setText(now);
  }
  TwinChanged();
  return true;
}

}  // namespace qel
