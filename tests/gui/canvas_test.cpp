// End-to-end tests of the circuit canvas under the offscreen platform: mouse events go to the
// canvas widget at widget coordinates, so the whole path is tested — Qt event, control tree,
// canvas logic, hooks back into the window, and the picture painted from the result.

#include <QAction>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "commands/filecommands.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/nor.h"
#include "editor/insertdelete.h"
#include "editor/selection.h"
#include "elements/geber.h"
#include "gui/canvaswidget.h"
#include "gui/ulanguage.h"
#include "gui/uqel.h"
#include "gui_support.h"
#include "platform/stdctrls.h"

using namespace qel;

namespace {

// The centre of a control in the canvas viewport's coordinates (the area's children lie
// shifted by the scroll position already, so area and viewport coordinates agree).
QPoint CentreOf(const TControl* c) {
  int x = c->Width / 2, y = c->Height / 2;
  for (const TControl* p = c; p && p->Parent(); p = p->Parent()) {
    x += p->Left;
    y += p->Top;
  }
  return {x, y};
}

// A point on a gate's body, clear of its clamps, in viewport coordinates.
QPoint BodyOf(const TGUIDeviceLst& k, const TCustomDevice* g) {
  return {k.Board->Left + g->Left + 24, k.Board->Top + g->Top + 12};
}

// A move with the left button held (QTest's own move carries no buttons on every version).
void DragTo(QWidget* view, QPoint to, Qt::MouseButtons buttons = Qt::LeftButton,
            Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QMouseEvent move(QEvent::MouseMove, QPointF(to), view->mapToGlobal(QPointF(to)), Qt::NoButton,
                   buttons, mods);
  QApplication::sendEvent(view, &move);
}

// True when some pixel of `r` has the colour `c`.
bool AnyPixel(const QImage& image, const QRect& r, const QColor& c) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (image.valid(x, y) && image.pixelColor(x, y) == c) return true;
  return false;
}

// The box of a control in viewport coordinates.
QRect BoxOf(const TControl* c) {
  const QPoint centre = CentreOf(c);
  return {centre.x() - c->Width / 2, centre.y() - c->Height / 2, c->Width, c->Height};
}

// A window with one input clamp x0 and a nor gate at (81, 41) with nothing connected, shown
// unmodified.
TNOR* LoneGateWindow(TFormQEL& form) {
  form.show();  // the first showing sizes the window as qel.ini says
  form.resize(800, 600);
  TGUIDeviceLst& k = *form.Window.Circuit;
  form.Action("ActionCreateINClamp")->trigger();
  form.Action("ActionCreateOUTClamp")->trigger();
  auto* g = static_cast<TNOR*>(InsertDevice(k, dkNor));
  g->Left = 81;
  g->Top = 41;
  k.UpdateScrollRange();
  k.DrawConnections();
  k.SetModified(false);
  form.RefreshState();
  return g;
}

}  // namespace

class CanvasTest : public QObject {
  Q_OBJECT

  QTemporaryDir fHome;

 private slots:
  void initTestCase() {
    // The undo file of a deletion goes here, not beside the test program.
    qputenv("QEL_HOME", fHome.path().toUtf8());
  }

  void ClickingX0ShowsTheNewWordInStatusFieldZero() {
    TFormQEL form;
    form.show();  // the first showing sizes the window as qel.ini says
    form.resize(800, 600);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.LoadStartFile(Sample("halfadder.qel").toStdString()));
    TGUIDeviceLst& k = *form.Window.Circuit;
    TClamp* x0 = k.InputPanel->Clamp(0);
    QCOMPARE(x0->Value, LOW);
    QVERIFY(QString::fromStdString(form.Host.StatusField(0)).startsWith("x: 0h"));
    QWidget* view = form.Canvas()->viewport();
    QTest::mouseClick(view, Qt::LeftButton, {}, CentreOf(x0));
    QCOMPARE(x0->Value, HIGH);
    // x = 1 makes the sum bit 1: both words show, on the status bar's label too.
    QVERIFY(QString::fromStdString(form.Host.StatusField(0)).startsWith("x: 1h (1d)"));
    QCOMPARE(form.StatusLabel(0)->text(), QString::fromStdString(form.Host.StatusField(0)));
    // An input click is no edit.
    QVERIFY(!form.windowTitle().endsWith("*"));
    QTest::mouseClick(view, Qt::LeftButton, {}, CentreOf(x0));
    QCOMPARE(x0->Value, LOW);
  }

  void DraggingFromX0OntoAGateInputConnectsThem() {
    TFormQEL form;
    TNOR* g = LoneGateWindow(form);
    form.Commands.Execute("ActionBKGWhite");  // the program starts gray
    TGUIDeviceLst& k = *form.Window.Circuit;
    TClamp* x0 = k.InputPanel->Clamp(0);
    QVERIFY(!form.windowTitle().endsWith("*"));
    const std::size_t before = k.LineCache.size();
    const QImage without = Picture(form);
    QWidget* view = form.Canvas()->viewport();
    const QPoint from = CentreOf(x0);
    const QPoint to = CentreOf(g->In0);
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    DragTo(view, (from + to) / 2);
    // While dragged, the rubber band is painted from the panel's edge to the mouse.
    QVERIFY(k.DraggedClamp() == x0);
    DragTo(view, to);
    QVERIFY(k.DropTarget == g->In0);
    // The drop target shows aqua.
    QVERIFY(AnyPixel(Picture(form), BoxOf(g->In0), QColor(0, 255, 255)));
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    QVERIFY(g->In0->Source == x0);
    QVERIFY(k.DraggedClamp() == nullptr);
    // One more segment, ending at the gate input, and painted: the line's middle pixel has the
    // colour of a LOW line on the white board.
    QCOMPARE(k.LineCache.size(), before + 1);
    const TSegment* seg = nullptr;
    for (const TSegment& s : k.LineCache)
      if (s.X1 == LeftEdgeMarker) seg = &s;
    QVERIFY(seg);
    const QRect end = BoxOf(g->In0).adjusted(-3, 0, 3, 0);
    QVERIFY(end.contains(seg->X2 + k.Board->Left, seg->Y2 + k.Board->Top));
    // The middle of the new line was board before and is line now.
    const QImage image = Picture(form);
    const int midX = k.Board->Left + seg->X2 / 2, midY = k.Board->Top + (seg->Y1 + seg->Y2) / 2;
    int changed = 0;
    for (int dy = -1; dy <= 1; ++dy)
      if (image.pixelColor(midX, midY + dy) != without.pixelColor(midX, midY + dy)) ++changed;
    QVERIFY(changed > 0);
    QCOMPARE(without.pixelColor(midX, midY), QColor(255, 255, 255));
    // The description of the new connection in field 0 and the modified mark in the caption.
    QVERIFY(QString::fromStdString(form.Host.StatusField(0)).contains("x0"));
    QVERIFY(form.windowTitle().endsWith(" *"));
    QVERIFY(form.Action("ActionSave")->isEnabled());
  }

  void DroppingAConnectionOnNothingChangesNothing() {
    TFormQEL form;
    TNOR* g = LoneGateWindow(form);
    TGUIDeviceLst& k = *form.Window.Circuit;
    QWidget* view = form.Canvas()->viewport();
    const QPoint from = CentreOf(g->Out);
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    DragTo(view, from + QPoint(200, 200));
    QTest::mouseRelease(view, Qt::LeftButton, {}, from + QPoint(200, 200));
    QVERIFY(k.DraggedClamp() == nullptr);
    QVERIFY(!k.Modified);
    QVERIFY(g->In0->Source == nullptr && g->In1->Source == nullptr);
  }

  void MovingAnElementSnapsToTheGrid() {
    TFormQEL form;
    TNOR* g = LoneGateWindow(form);
    TGUIDeviceLst& k = *form.Window.Circuit;
    QWidget* view = form.Canvas()->viewport();
    // Grab the gate by its body (not a clamp) and move it by (13, 2).
    const QPoint grab = BodyOf(k, g);
    QTest::mousePress(view, Qt::LeftButton, {}, grab);
    QVERIFY(k.Current == g);
    DragTo(view, grab + QPoint(13, 2));
    QTest::mouseRelease(view, Qt::LeftButton, {}, grab + QPoint(13, 2));
    QCOMPARE(g->Left, 97);  // (81 + 13 + 4) div 8 * 8 + 1
    QCOMPARE(g->Top, 41);   // 2 pixels stay on the same grid line
    QVERIFY(form.windowTitle().endsWith(" *"));
    // Without the snap grid a move goes pixel by pixel, and never past the left edge.
    form.Action("ActionToggleSnapGrid")->trigger();
    QVERIFY(!form.Action("ActionToggleSnapGrid")->isChecked());
    const QPoint grab2 = BodyOf(k, g);
    QTest::mousePress(view, Qt::LeftButton, {}, grab2);
    DragTo(view, grab2 + QPoint(3, 5));
    QTest::mouseRelease(view, Qt::LeftButton, {}, grab2 + QPoint(3, 5));
    QCOMPARE(g->Left, 100);
    QCOMPARE(g->Top, 46);
    const QPoint grab3 = BodyOf(k, g);
    QTest::mousePress(view, Qt::LeftButton, {}, grab3);
    DragTo(view, grab3 - QPoint(300, 0));
    QTest::mouseRelease(view, Qt::LeftButton, {}, grab3 - QPoint(300, 0));
    QCOMPARE(g->Left, 1);
  }

  void DraggingAnElementAcrossOthersRepaintsExactlyWhatAFullRepaintShows() {
    // What the screen shows after a drag is the sum of the paint events since the last full
    // paint: each paints its region only. A copy of the screen is kept by painting every
    // event's region into it the way the widget does, and after each move it must equal a
    // fresh full repaint pixel for pixel.
    TFormQEL form;
    TNOR* first = LoneGateWindow(form);
    TGUIDeviceLst& k = *form.Window.Circuit;
    // A grid of gates, each reading two gates of the column before, one of them far away, so
    // that slanted lines cross the gates; the dragged gate has readers and sources.
    std::vector<TNOR*> gates{first};
    first->Left = 17;
    first->Top = 17;
    for (int i = 1; i < 24; ++i) {
      auto* g = static_cast<TNOR*>(InsertDevice(k, static_cast<std::uint8_t>(i % 5)));
      g->Left = 17 + (i / 6) * 104;
      g->Top = 17 + (i % 6) * 72;
      gates.push_back(g);
    }
    for (int i = 6; i < 24; ++i) {
      gates[static_cast<std::size_t>(i)]->In0->Source = gates[static_cast<std::size_t>(i - 6)]->Out;
      gates[static_cast<std::size_t>(i)]->In1->Source =
          gates[static_cast<std::size_t>((i / 6 - 1) * 6 + (i * 7 + 3) % 6)]->Out;
    }
    k.InputPanel->Clamp(0)->Source = nullptr;
    gates[0]->In0->Source = k.InputPanel->Clamp(0);
    Recalculate(k);
    k.UpdateScrollRange();
    k.DrawConnections();
    form.RefreshState();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* view = form.Canvas()->viewport();

    struct TScreenCopy : QObject {
      TCanvasWidget* Canvas = nullptr;
      QImage Image;
      int PartialPaints = 0;
      bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
          const QRegion region = static_cast<QPaintEvent*>(event)->region();
          if (region.boundingRect() != Image.rect()) ++PartialPaints;
          QPainter p(&Image);
          p.setClipRegion(region);
          Canvas->PaintArea(p, region);
        }
        return QObject::eventFilter(watched, event);
      }
    } screen;
    screen.Canvas = form.Canvas();
    QApplication::processEvents();
    screen.Image = Picture(form);
    view->installEventFilter(&screen);

    // Drag the gate of the second column, second row across the gates right and below it,
    // with the snap grid and without.
    TNOR* dragged = gates[7];
    for (const bool snap : {true, false}) {
      if (form.Action("ActionToggleSnapGrid")->isChecked() != snap)
        form.Action("ActionToggleSnapGrid")->trigger();
      const QPoint grab = BodyOf(k, dragged);
      QTest::mousePress(view, Qt::LeftButton, {}, grab);
      QApplication::processEvents();
      for (int step = 1; step <= 30; ++step) {
        const QPoint to = grab + QPoint(step * 9, step * 5 - (step > 20 ? 120 : 0));
        DragTo(view, to);
        QApplication::processEvents();
        const QImage full = Picture(form);
        QVERIFY2(screen.Image == full, qPrintable(QString("after move %1").arg(step)));
      }
      QVERIFY(BodyOf(k, dragged).x() > grab.x() + 150);
      QTest::mouseRelease(view, Qt::LeftButton, {}, BodyOf(k, dragged));
      QApplication::processEvents();
      QVERIFY(screen.Image == Picture(form));
    }
    view->removeEventFilter(&screen);
    // The moves were painted in parts, or the comparison proved nothing.
    QVERIFY(screen.PartialPaints >= 30);
  }

  void TheRightButtonParksAndRestoresAConnection() {
    TFormQEL form;
    form.show();  // the first showing sizes the window as qel.ini says
    form.resize(800, 600);
    QVERIFY(form.LoadStartFile(Sample("halfadder.qel").toStdString()));
    TGUIDeviceLst& k = *form.Window.Circuit;
    TNOR* g = nullptr;
    for (TCustomDevice* d : k.Items())
      if (d->IsGate() && d->AsGate()->In0->Source) g = d->AsGate();
    QVERIFY(g);
    TClamp* driver = g->In0->Source;
    const std::size_t lines = k.LineCache.size();
    QWidget* view = form.Canvas()->viewport();
    QTest::mousePress(view, Qt::RightButton, {}, CentreOf(g->In0));
    QTest::mouseRelease(view, Qt::RightButton, {}, CentreOf(g->In0));
    QVERIFY(g->In0->Source == nullptr);
    QVERIFY(g->In0->ParkedSource == driver);
    QCOMPARE(k.LineCache.size(), lines - 1);
    QVERIFY(form.windowTitle().endsWith(" *"));
    // No context menu for a press on a clamp.
    for (const char* name : {"popInsert", "popChangeKind", "popMakro"})
      QVERIFY(!form.ContextMenuOf(name)->isVisible());
    QTest::mousePress(view, Qt::RightButton, {}, CentreOf(g->In0));
    QTest::mouseRelease(view, Qt::RightButton, {}, CentreOf(g->In0));
    QVERIFY(g->In0->Source == driver);
    QCOMPARE(k.LineCache.size(), lines);
  }

  void DeletingTheElementUnderTheMouseWhileItIsDraggedEndsTheDrag() {
    TFormQEL form;
    TNOR* g = LoneGateWindow(form);
    TGUIDeviceLst& k = *form.Window.Circuit;
    QWidget* view = form.Canvas()->viewport();
    const QPoint grab = BodyOf(k, g);
    QTest::mousePress(view, Qt::LeftButton, {}, grab);
    DragTo(view, grab + QPoint(16, 0));
    QCOMPARE(g->Left, 97);
    form.Action("ActionDeleteDevice")->trigger();
    QTRY_COMPARE(k.Count(), 0);
    // The moves and the release that follow reach nothing that was freed.
    DragTo(view, grab + QPoint(40, 8));
    QTest::mouseRelease(view, Qt::LeftButton, {}, grab + QPoint(40, 8));
    QVERIFY(!k.ElementDrag);
    // And a connection dragged from a gate that goes meanwhile leaves no rubber band.
    g = static_cast<TNOR*>(InsertDevice(k, dkNor));
    const QPoint out = CentreOf(g->Out);
    QTest::mousePress(view, Qt::LeftButton, {}, out);
    DragTo(view, out + QPoint(30, 30));
    QVERIFY(k.DraggedClamp() == g->Out);
    form.Action("ActionDeleteDevice")->trigger();
    QTRY_COMPARE(k.Count(), 0);
    QVERIFY(k.DraggedClamp() == nullptr);
    Picture(form);  // paints without the freed clamp
    DragTo(view, out + QPoint(60, 60));
    QTest::mouseRelease(view, Qt::LeftButton, {}, out + QPoint(60, 60));
    QVERIFY(!k.ConnectionDragActive);
  }

  void RightPressesOpenTheMenuOfWhatIsUnderTheMouse() {
    TFormQEL form;
    TNOR* g = LoneGateWindow(form);
    TGUIDeviceLst& k = *form.Window.Circuit;
    QWidget* view = form.Canvas()->viewport();
    struct {
      QPoint At;
      const char* Menu;
    } cases[] = {
        {BodyOf(k, g), "popChangeKind"},
        {QPoint(k.Board->Left + 400, 400), "popInsert"},
        {QPoint(k.InputPanel->Left + 5, view->height() - 10), "popInClamps"},
        {QPoint(k.OutputPanel->Left + 5, view->height() - 10), "popOutClamps"},
    };
    for (const auto& c : cases) {
      QTest::mousePress(view, Qt::RightButton, {}, c.At);
      QMenu* menu = form.ContextMenuOf(c.Menu);
      QTRY_VERIFY2(menu->isVisible(), c.Menu);
      menu->hide();
      QTest::mouseRelease(view, Qt::RightButton, {}, c.At);
    }
    // The context-menu key opens the current element's menu; with none current, nothing.
    QVERIFY(k.Current == g);
    form.Action("ActionShowContextMenu")->trigger();
    QTRY_VERIFY(form.ContextMenuOf("popChangeKind")->isVisible());
    form.ContextMenuOf("popChangeKind")->hide();
    QTest::mouseClick(form.StatusLabel(3), Qt::LeftButton);  // gives up the current element
    QVERIFY(k.Current == nullptr && k.Previous == g);
    form.Action("ActionShowContextMenu")->trigger();
    QTest::qWait(20);
    QVERIFY(!form.ContextMenuOf("popChangeKind")->isVisible());
  }

  void EveryKindOfTheInsertMenuIsInserted() {
    TFormQEL form;
    form.show();  // the first showing sizes the window as qel.ini says
    form.resize(800, 600);
    TGUIDeviceLst& k = *form.Window.Circuit;
    // Without port I/O the parallel-port entries are not offered (and cannot be triggered).
    QMenu* menu = form.PrepareContextMenu("popInsert", nullptr);
    for (QAction* a : menu->actions())
      if (EntryName(a) == "Ins13" || EntryName(a) == "Ins14") QVERIFY(!a->isVisible());
    form.PortIO = true;
    menu = form.PrepareContextMenu("popInsert", nullptr);
    int inserted = 0;
    for (int kind : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
      QAction* entry = nullptr;
      for (QAction* a : menu->actions())
        if (EntryName(a) == QString("Ins%1").arg(kind)) entry = a;
      QVERIFY(entry);
      QVERIFY2(entry->isEnabled(), qPrintable(entry->objectName()));
      entry->trigger();
      ++inserted;
      QCOMPARE(k.Count(), inserted);
      QVERIFY(k.Current == k.Item(inserted - 1));
      QCOMPARE(int(k.Current->Kind), kind);
      QVERIFY(k.Current->Visible);
    }
    QVERIFY(form.windowTitle().endsWith(" *"));
    // "Ins." inserts the kind of the current element; "Del." hands the deletion to the worker.
    form.Action("ActionCreateDevice")->trigger();
    QCOMPARE(k.Count(), inserted + 1);
    QCOMPARE(int(k.Current->Kind), 14);
    QVERIFY(form.Action("ActionDeleteDevice")->isEnabled());
    form.Action("ActionDeleteDevice")->trigger();
    QTRY_COMPARE(k.Count(), inserted);
    // "Select all", then "Del." removes everything; Del. is disabled with nothing left.
    form.Action("ActionMarkAll")->trigger();
    form.Action("ActionDeleteDevice")->trigger();
    QTRY_COMPARE(k.Count(), 0);
    QVERIFY(!form.Action("ActionDeleteDevice")->isEnabled());
  }

  void TheWheelAndTheScrollBarsMoveTheCanvas() {
    TFormQEL form;
    TNOR* g = LoneGateWindow(form);
    TGUIDeviceLst& k = *form.Window.Circuit;
    g->Left = 2001;
    g->Top = 1601;
    k.UpdateScrollRange();
    form.Canvas()->RequestRepaint();
    QWidget* view = form.Canvas()->viewport();
    const int boardLeft = k.Board->Left;
    QWheelEvent down(QPointF(200, 200), view->mapToGlobal(QPointF(200, 200)), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &down);
    QCOMPARE(k.ScrollY, 32);
    QCOMPARE(form.Canvas()->verticalScrollBar()->value(), 32);
    // The scroll bar moves the board.
    form.Canvas()->horizontalScrollBar()->setValue(100);
    QCOMPARE(k.ScrollX, 100);
    QCOMPARE(k.Board->Left, boardLeft - 100);
    QCOMPARE(k.Board->Top, -32);
    // "Find..." brings the element into view through the same scroll position.
    SelectById(k, g->Id);
    QCOMPARE(form.Canvas()->horizontalScrollBar()->value(), k.ScrollX);
    QCOMPARE(form.Canvas()->verticalScrollBar()->value(), k.ScrollY);
    const QPoint body = BodyOf(k, g);
    QVERIFY(view->rect().contains(body));
  }

  void ASourceThatBecomesCurrentTakesTheKeyboardInItsHexEntry() {
    TFormQEL form;
    form.show();  // the first showing sizes the window as qel.ini says
    form.resize(800, 600);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Action("ActionCreateDevice")->trigger();  // a nor gate
    QMenu* menu = form.PrepareContextMenu("popInsert", nullptr);
    for (QAction* a : menu->actions())
      if (EntryName(a) == "Ins6") a->trigger();
    TGUIDeviceLst& k = *form.Window.Circuit;
    QCOMPARE(int(k.Current->Kind), int(dkSource));
    auto* source = static_cast<TGeber*>(k.Current);
    QTRY_VERIFY(form.Canvas()->OverlayOf(source->HexEntry) &&
                form.focusWidget() == form.Canvas()->OverlayOf(source->HexEntry));
    QWidget* hex = form.focusWidget();
    QTest::keyClick(hex, Qt::Key_Backspace);
    QTest::keyClicks(hex, "5");
    QCOMPARE(source->OutputPanel().ReadValue(), 5);
  }

  void DoubleClickingAMacroElementOpensItsFileInAWindowOfItsOwn() {
    TFormQEL form;
    form.show();  // the first showing sizes the window as qel.ini says
    form.resize(800, 600);
    QVERIFY(form.LoadStartFile(Sample("adder4.qel").toStdString()));
    TGUIDeviceLst& k = *form.Window.Circuit;
    TCustomDevice* m = k.Item(0);
    QVERIFY(m->IsMakro() && m->AsMakro()->IsPlainMakro());
    // Another instance "shows" every file: nothing is started, the file is recorded.
    QStringList opened;
    form.Window.Files->ShowWindowWithFile = [&opened](const std::string& file) {
      opened << QString::fromStdString(file);
      return true;
    };
    // On the element's body, below its clamps' columns.
    const QPoint body(k.Board->Left + m->Left + m->Width / 2, k.Board->Top + m->Top + 6);
    QTest::mouseDClick(form.Canvas()->viewport(), Qt::LeftButton, {}, body);
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened[0].endsWith("fulladder.qel"));
    QVERIFY(k.Current == m);
  }

  void TheClockButtonRunsSingleOnItsRightButtonAndOffersTheSpeedsOnItsArrow() {
    TFormQEL form;
    TNOR* g = LoneGateWindow(form);
    TGUIDeviceLst& k = *form.Window.Circuit;
    g->In0->Source = k.InputPanel->Clamp(0);
    Recalculate(k);
    auto* button = qobject_cast<QToolButton*>(
        form.ToolBarRow(0)->widgetForAction(form.Action("ActionToggleClock")));
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    // The arrow offers the clock menu: Single and the seven speeds, one of them checked.
    QCOMPARE(button->menu(), form.ContextMenuOf("popClock"));
    QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
    // The right button starts a Single run: x0 goes high and back, then the clock stops. (The
    // window system turns a right press into a context-menu event; QTest's press does not.)
    auto rightPress = [button] {
      QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5),
                          button->mapToGlobal(QPoint(5, 5)));
      QApplication::sendEvent(button, &e);
    };
    rightPress();
    QVERIFY(form.Window.ClockActive());
    QCOMPARE(form.Window.Clock->Picture, TClock::PictureSingleRun);
    bool sawHigh = false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000 && (form.Window.ClockActive() || !sawHigh)) {
      QTest::qWait(5);
      sawHigh = sawHigh || k.InputPanel->Clamp(0)->Value == HIGH;
    }
    QVERIFY(sawHigh);
    QVERIFY(!form.Window.ClockActive());
    QCOMPARE(k.InputPanel->Clamp(0)->Value, LOW);
    // A speed from the menu starts a continuous run; the right button stops it.
    for (QAction* a : form.ContextMenuOf("popClock")->actions())
      if (EntryName(a) == "Clock3") a->trigger();
    QVERIFY(form.Window.ClockActive());
    QCOMPARE(k.ClockSpeed, 3);
    QTRY_VERIFY(form.Action("ActionToggleClock")->isChecked());
    rightPress();
    QVERIFY(!form.Window.ClockActive());
    QCOMPARE(k.ClockSpeed, 0);
  }
};

QTEST_MAIN(CanvasTest)
#include "canvas_test.moc"
