// End-to-end tests of the desktop program under the offscreen platform: the main window as a
// person meets it — opening a sample, the menus, typing into an element's entry, the picture
// of the window.

#include <QAction>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/engine.h"
#include "core/nor.h"
#include "core/single.h"
#include "elements/anzeige.h"
#include "elements/elementtable.h"
#include "elements/geber.h"
#include "gui/canvaswidget.h"
#include "gui/pictures.h"
#include "gui/screenshot.h"
#include "gui/ulanguage.h"
#include "gui/uqel.h"
#include "platform/stdctrls.h"

using namespace qel;

namespace {

QString Sample(const char* name) { return QString(QEL_SAMPLES) + "/" + name; }

// The captions of a menu's visible entries, without accelerators and separators.
QStringList VisibleCaptions(const QMenu* menu) {
  QStringList out;
  for (const QAction* a : menu->actions())
    if (a->isVisible() && !a->isSeparator()) out << QString(a->text()).remove('&');
  return out;
}

TGeber* AddSpecial(TFormQEL& form, std::uint8_t kind, int left, int top) {
  TGUIDeviceLst& k = *form.Window.Circuit;
  TGeber* e = CreateSpecialElement(kind, k.Board, k, k.NextId());
  e->Left = left;
  e->Top = top;
  e->Visible = true;
  k.Add(e);
  return e;
}

// True when the rectangle of the picture holds more than one colour.
bool HasDrawing(const QImage& image, const QRect& r) {
  const QRgb first = image.pixel(r.topLeft());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (image.pixel(x, y) != first) return true;
  return false;
}

// A window showing x0 wired to both inputs of a nor gate at (100, 60).
TNOR* InverterWindow(TFormQEL& form) {
  TGUIDeviceLst& k = *form.Window.Circuit;
  form.Window.Inputs->AddClamp(true);
  auto* g = new TNOR(k.Board, form.Ctx, k.NextId(), dkNor, &k);
  g->Left = 100;
  g->Top = 60;
  g->Visible = true;
  k.Add(g);
  g->In0->Source = k.InputPanel->Clamp(0);
  g->In1->Source = k.InputPanel->Clamp(0);
  Recalculate(k);
  form.RefreshState();
  return g;
}

}  // namespace

class GuiTest : public QObject {
  Q_OBJECT

  QTemporaryDir fHome;

 private slots:
  // qel.ini goes here, not beside the test program.
  void initTestCase() { qputenv("QEL_HOME", fHome.path().toUtf8()); }

  void OpeningASampleShowsItsWordsAndName() {
    TFormQEL form;
    form.show();
    // The start-up rule finds the file without its extension.
    QVERIFY(form.LoadStartFile(Sample("halfadder").toStdString()));
    QCOMPARE(form.Window.Circuit->Count(), 2);
    QVERIFY(QString::fromStdString(form.Host.StatusField(0)).startsWith("x: 0h"));
    QCOMPARE(form.StatusLabel(0)->text(), QString::fromStdString(form.Host.StatusField(0)));
    QVERIFY(form.windowTitle().contains("halfadder.qel"));
    QVERIFY(!form.windowTitle().endsWith("*"));
    // The clock needs input clamps, which the half adder has.
    QVERIFY(form.Action("ActionToggleClock")->isEnabled());
  }

  void AMissingFileIsReportedAndChangesNothing() {
    TFormQEL form;
    form.Host.EchoErrorsOnly = true;
    QVERIFY(!form.LoadStartFile("/nonexistent/folder/nothing"));
    QCOMPARE(form.Window.Circuit->Count(), 0);
    QCOMPARE(form.windowTitle(), QString("qel"));
  }

  void StatusBarHasFiveFieldsOfTheirWidths() {
    TFormQEL form;
    // Laid out in a window wide enough for all of them (a narrower one cuts them).
    form.resize(1000, 600);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const int widths[] = {230, 120, 160, 70, 50};
    for (int i = 0; i < 5; ++i) QCOMPARE(form.StatusLabel(i)->width(), widths[i]);
    form.Host.SetStatusField(3, "abc");
    QCOMPARE(form.StatusLabel(3)->text(), QString("abc"));
  }

  void MenusHoldTheirEntriesInOrder() {
    TFormQEL form;
    QStringList titles;
    for (QAction* a : form.menuBar()->actions()) titles << QString(a->text()).remove('&');
    QCOMPARE(titles, QStringList({"File", "Edit", "View", "Element", "Windows", "?"}));
    QCOMPARE(VisibleCaptions(form.MainMenuOf("File1")),
             QStringList({"New", "Open...", "Save", "Save as...", "Reload", "Show qel-File",
                          "Fileinfo...", "Statustable", "Print", "Options...",
                          "Store Configuration", "Exit all", "Exit"}));
    QCOMPARE(VisibleCaptions(form.MainMenuOf("Edit1")),
             QStringList(
                 {"Undo", "Cut", "Copy", "Paste", "Select all", "Find...", "Backgroundtext..."}));
    QCOMPARE(VisibleCaptions(form.MainMenuOf("View1")),
             QStringList({"Snap grid", "Toggle Singleclamps", "Toolbar", "Toolbarcaptions",
                          "Statusbar", "Use colored Conn.", "Wide Clamplabels", "Clampcoloring",
                          "Bkg. white", "  \"  gray", "  \"  black", "Record waveform..."}));
    QCOMPARE(VisibleCaptions(form.MainMenuOf("Element1")),
             QStringList({"Clock      F4", "Clock-Events...", "Ins. ext. Input (x)",
                          "Del. ext. Input", "Ins. Element", "Ins. Type...", "Load Element...",
                          "Load last", "Del. Element", "Ins. ext. Output (y)", "Del. ext. Output",
                          "Set Input", "Set idle Input", "Toggle Input", "Predefined Input"}));
    QCOMPARE(VisibleCaptions(form.MainMenuOf("N10")), QStringList({"Help", "About..."}));
    // Shortcuts come with the commands.
    QCOMPARE(form.Action("ActionOpen")->shortcut(), QKeySequence("Ctrl+O"));
    QCOMPARE(form.Action("ActionToggleClockByKey")->shortcut(), QKeySequence("F4"));
    QCOMPARE(form.Action("ActionDeleteDevice")->shortcut(), QKeySequence("Ctrl+Delete"));
    // Commands of windows still to come are there and disabled; Open and Options work.
    QVERIFY(!form.Action("ActionPrint")->isEnabled());
    QVERIFY(form.Action("ActionShowOptions")->isEnabled());
    QVERIFY(form.Action("ActionOpen")->isEnabled());
  }

  void ViewTogglesFollowTheBars() {
    TFormQEL form;
    form.show();
    QVERIFY(form.ToolBarRow(0)->isVisible());
    form.Action("ActionToggleToolBar")->trigger();
    QVERIFY(!form.ToolBarRow(0)->isVisible() && !form.ToolBarRow(1)->isVisible());
    QVERIFY(!form.Action("ActionToggleToolBar")->isChecked());
    form.Action("ActionToggleToolBar")->trigger();
    form.Action("ActionToggleToolBarCaptions")->trigger();
    QWidget* button = form.ToolBarRow(1)->widgetForAction(form.Action("ActionDeleteDevice"));
    QCOMPARE(button->size(), QSize(23, 22));
    QVERIFY(!form.Action("ActionToggleToolBarCaptions")->isChecked());
    form.Action("ActionToggleClampColors")->trigger();
    QVERIFY(form.Canvas()->Options().BlueHighClamps);
    QVERIFY(form.Action("ActionToggleClampColors")->isChecked());
    form.Action("ActionBKGblack")->trigger();
    QCOMPARE(form.Window.Circuit->Board->Color, clBlack);
    QVERIFY(form.Action("ActionBKGblack")->isChecked());
    QVERIFY(!form.Action("ActionBKGWhite")->isChecked());
  }

  void TypingIntoASourceEntryDrivesItsOutputs() {
    TFormQEL form;
    form.show();  // the first showing sizes the window as qel.ini says
    form.resize(800, 600);
    TGeber* source = AddSpecial(form, dkSource, 100, 60);
    Recalculate(*form.Window.Circuit);
    form.Canvas()->LayOutArea();
    form.Canvas()->SyncOverlays();
    auto* hex = qobject_cast<QLineEdit*>(form.Canvas()->OverlayOf(source->HexEntry));
    QVERIFY(hex);
    QVERIFY(hex->isVisible());
    QVERIFY(form.Canvas()->FocusOverlay(source->HexEntry));
    QVERIFY(!form.Canvas()->FocusOverlay(form.Window.Circuit->Board));
    QTest::keyClick(hex, Qt::Key_Backspace);
    QTest::keyClicks(hex, "a");  // the entry takes upper-case hexadecimal digits
    QCOMPARE(source->HexEntry->Text(), std::string("A"));
    QCOMPARE(hex->text(), QString("A"));
    QCOMPARE(source->OutputPanel().ReadValue(), 0xA);
    QTest::keyClicks(hex, "z");  // not a hexadecimal digit: dropped
    QCOMPARE(hex->text(), QString("A"));
    QCOMPARE(source->OutputPanel().ReadValue(), 0xA);
    // A right press on the entry is a right press on its element: the element menu opens
    // for it, offering to change its digits.
    QTest::mousePress(hex, Qt::RightButton, {}, QPoint(3, 3));
    QMenu* menu = form.ContextMenuOf("popInsert");
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(VisibleCaptions(menu).contains("Change digits (height)"));
    menu->hide();
    // The decimal entry follows, and its widget shows it.
    form.Canvas()->SyncOverlays();
    auto* dec = qobject_cast<QLineEdit*>(form.Canvas()->OverlayOf(source->DecEntry));
    QVERIFY(dec);
    QCOMPARE(dec->text(), QString("10"));
  }

  void AnOverlayGoesWithItsElement() {
    TFormQEL form;
    form.show();
    TGeber* source = AddSpecial(form, dkSource, 100, 60);
    form.Canvas()->LayOutArea();
    form.Canvas()->SyncOverlays();
    QPointer<QWidget> hex = form.Canvas()->OverlayOf(source->HexEntry);
    QVERIFY(hex);
    form.Window.Circuit->DeleteElement(source);
    form.Canvas()->SyncOverlays();
    QVERIFY(hex.isNull());
  }

  void EveryElementKindIsDrawn() {
    TFormQEL form;
    form.show();  // the first showing sizes the window as qel.ini says
    form.resize(1000, 700);
    struct {
      std::uint8_t Kind;
      int Left, Top;
    } kinds[] = {{dkSource, 20, 20},    {dkMeter, 220, 20},          {dkSevenSegments, 420, 20},
                 {dkRam, 20, 260},      {dkShiftRegister, 420, 260}, {dkRandom, 220, 20 + 150},
                 {dkParInput, 620, 20}, {dkParOutput, 800, 20}};
    std::vector<TCustomDevice*> elements;
    for (const auto& k : kinds) elements.push_back(AddSpecial(form, k.Kind, k.Left, k.Top));
    // A meter of one input shows a lamp; a source drives it HIGH.
    auto* lamp = static_cast<TGeber*>(AddSpecial(form, dkMeter, 220, 380));
    while (lamp->Digits > 1) lamp->RemoveValueClamp();
    TGeber* one = AddSpecial(form, dkSource, 120, 380);
    while (one->Digits > 1) one->RemoveValueClamp();
    lamp->InputPanel().Clamp(0)->Source = one->OutputPanel().Clamp(0);
    one->HexEntry->TypeChar('\b');
    one->HexEntry->TypeChar('1');
    elements.push_back(lamp);
    TGUIDeviceLst& k = *form.Window.Circuit;
    for (bool compact : {false, true}) {
      auto* single = new TSingle(k.Board, form.Ctx, k.NextId(), &k);
      single->Left = compact ? 340 : 300;
      single->Top = 400;
      single->Visible = true;
      k.Add(single);
      single->ApplyHiding(compact);
      elements.push_back(single);
    }
    auto* gate = new TNOR(k.Board, form.Ctx, k.NextId(), dkNand, &k);
    gate->Left = 300;
    gate->Top = 460;
    gate->Visible = true;
    k.Add(gate);
    k.Current = gate;
    elements.push_back(gate);
    Recalculate(k);
    QTemporaryDir dir;
    const QString file = qEnvironmentVariableIsSet("QEL_GUI_TEST_PICTURES")
                             ? qEnvironmentVariable("QEL_GUI_TEST_PICTURES") + "/kinds.png"
                             : dir.filePath("kinds.png");
    QVERIFY(SaveWindowPicture(form, file, 100));
    const QImage image(file);
    QVERIFY(!image.isNull());
    const QPoint origin = form.Canvas()->viewport()->mapTo(&form, QPoint(0, 0));
    const int panel = form.Window.Circuit->Board->Left;
    for (const TCustomDevice* e : elements) {
      const QRect r(origin.x() + panel + e->Left, origin.y() + e->Top, e->Width, e->Height);
      QVERIFY2(HasDrawing(image, r), std::to_string(e->Id).c_str());
    }
    // The lamp is lit: some pixel of it is yellow.
    const TControl* bulb = static_cast<TAnzeige*>(lamp)->Lamp;
    const QRect r(origin.x() + panel + lamp->Left + bulb->Left, origin.y() + lamp->Top + bulb->Top,
                  bulb->Width, bulb->Height);
    bool yellow = false;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        yellow = yellow || image.pixelColor(x, y) == QColor(255, 255, 0);
    QVERIFY(bulb->Visible);
    QVERIFY(yellow);
  }

  void ArrowKeysScrollExceptInsideAnEntryUnlessCtrlIsHeld() {
    TFormQEL form;
    form.show();  // the first showing sizes the window as qel.ini says
    form.resize(500, 400);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TGeber* source = AddSpecial(form, dkSource, 40, 40);
    // A far element makes the area scrollable.
    AddSpecial(form, dkMeter, 3000, 3000);
    form.Canvas()->LayOutArea();
    form.Canvas()->SyncOverlays();
    auto* hex = qobject_cast<QLineEdit*>(form.Canvas()->OverlayOf(source->HexEntry));
    QVERIFY(hex);
    form.Canvas()->setFocus();
    QTest::keyClick(form.Canvas(), Qt::Key_Down);
    QCOMPARE(form.Canvas()->ScrollPosition(), QPoint(0, 32));
    QTest::keyClick(form.Canvas(), Qt::Key_Right);
    QCOMPARE(form.Canvas()->ScrollPosition(), QPoint(32, 32));
    // The scroll moved the overlay along; the entry keeps the plain arrows to itself.
    form.Canvas()->SyncOverlays();
    hex = qobject_cast<QLineEdit*>(form.Canvas()->OverlayOf(source->HexEntry));
    QVERIFY(hex);
    hex->setFocus();
    QTest::keyClick(hex, Qt::Key_Left);
    QCOMPARE(form.Canvas()->ScrollPosition(), QPoint(32, 32));
    QTest::keyClick(hex, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(form.Canvas()->ScrollPosition(), QPoint(0, 32));
  }

  void ChangeKindMenuOnAGateChangesItsKind() {
    TFormQEL form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TNOR* gate = InverterWindow(form);
    // A right press on the gate's body opens the change-kind menu for it.
    const QPoint body(form.Window.Circuit->Board->Left + gate->Left + 24,
                      gate->Top + 24 - form.Canvas()->ScrollPosition().y());
    QTest::mousePress(form.Canvas()->viewport(), Qt::RightButton, {}, body);
    QMenu* menu = form.ContextMenuOf("popChangeKind");
    QTRY_VERIFY(menu->isVisible());
    QAction* xorEntry = nullptr;
    for (QAction* a : menu->actions())
      if (EntryName(a) == "Kind4") xorEntry = a;
    QVERIFY(xorEntry);
    menu->hide();
    form.Window.Circuit->Current = gate;  // as the press on the element makes it current
    xorEntry->trigger();
    QCOMPARE(int(gate->Kind), int(dkXor));
    QVERIFY(form.Window.Circuit->Modified);
    QVERIFY(form.windowTitle().endsWith("*"));
    // On the empty canvas the insert menu offers the canvas entries only.
    TCustomDevice* popup = gate;
    QCOMPARE(form.ContextMenuNameFor(form.Window.Circuit->Board, popup), std::string("popInsert"));
    QVERIFY(popup == nullptr);
    QMenu* insert = form.PrepareContextMenu("popInsert", nullptr);
    QStringList shown = VisibleCaptions(insert);
    QVERIFY(shown.contains("Backgroundtext..."));
    QVERIFY(shown.contains("Toggle Singleclamps"));
    QVERIFY(!shown.contains("Change digits (height)"));
    QVERIFY(!shown.contains("Toggle Labels"));
    QVERIFY(!shown.contains("Send to Background"));
    QVERIFY(!shown.contains("Info"));
  }

  void TheClockRunsASingleCycleOnAOneInputCircuit() {
    TFormQEL form;
    form.show();
    TNOR* gate = InverterWindow(form);
    QCOMPARE(gate->Out->Value, HIGH);
    QVERIFY(form.Action("ActionToggleClock")->isEnabled());
    form.Action("ActionToggleClock")->trigger();
    // One Single run: x0 goes to the active word and back to the idle word, then stops.
    bool sawLow = false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000 && (form.Window.ClockActive() || !sawLow)) {
      QTest::qWait(5);
      sawLow = sawLow || gate->Out->Value == LOW;
    }
    QVERIFY(sawLow);
    QVERIFY(!form.Window.ClockActive());
    QCOMPARE(gate->Out->Value, HIGH);
    QCOMPARE(form.Window.Clock->Picture, PictureClockIdle);
    // The button follows the clock within a moment.
    QTRY_VERIFY_WITH_TIMEOUT(!form.Action("ActionToggleClock")->isChecked(), 1000);
  }

  void ClosingWhileTheClockRunsFastestEndsCleanly() {
    auto* form = new TFormQEL;
    form->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TFormQEL> alive = form;
    form->show();
    InverterWindow(*form);
    form->Window.Circuit->Modified = false;
    form->Window.Clock->ChooseItem(1);  // Fastest starts the clock
    QVERIFY(form->Window.ClockActive());
    QTest::qWait(50);
    form->close();
    QTRY_VERIFY(alive.isNull());
  }

  void DraggingTheLeftSplitterWidensTheInputPanel() {
    TFormQEL form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.LoadStartFile(Sample("halfadder.qel").toStdString()));
    TGUIDeviceLst& k = *form.Window.Circuit;
    QCOMPARE(k.InputPanel->Width, 30);
    QWidget* view = form.Canvas()->viewport();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(31, 200));
    QMouseEvent move(QEvent::MouseMove, QPointF(61, 200), view->mapToGlobal(QPointF(61, 200)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(61, 200));
    // The panel grows by what the mouse moved from its grab point.
    QCOMPARE(k.InputPanel->Width, 60);
    QCOMPARE(k.InputPanel->Clamp(0)->Width, 60);  // the clamps follow the panel
    QCOMPARE(k.Board->Left, 62);
    QVERIFY(k.Modified);
    // A panel never shrinks below 17 pixels; a release without a move counts where it is.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(61, 200));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(2, 200));
    QCOMPARE(k.InputPanel->Width, 17);
  }

  void ATimeOutWhileTheClockRunsFastestStopsTheClock() {
    TFormQEL form;
    form.show();
    // x0 = 0 lets a ring of three nor gates oscillate: every settle with x0 low times out.
    TNOR* g1 = InverterWindow(form);
    TGUIDeviceLst& k = *form.Window.Circuit;
    auto gate = [&] {
      auto* g = new TNOR(k.Board, form.Ctx, k.NextId(), dkNor, &k);
      g->Visible = true;
      k.Add(g);
      return g;
    };
    TNOR* g2 = gate();
    TNOR* g3 = gate();
    g2->In0->Source = g2->In1->Source = g1->Out;
    g3->In0->Source = g3->In1->Source = g2->Out;
    g1->In1->Source = g3->Out;
    k.InputPanel->WriteValue(1);
    Recalculate(k);
    // A person answers each time-out message; count how many are open at once.
    int boxes = 0, mostAtOnce = 0;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
      int open = 0;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(w) && w->isVisible()) ++open;
      mostAtOnce = std::max(mostAtOnce, open);
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        ++boxes;
        box->accept();
      }
    });
    answer.start(30);
    form.Window.Clock->ChooseItem(1);  // Fastest
    QTRY_VERIFY_WITH_TIMEOUT(boxes >= 1, 10000);
    // The message stopped the clock: no second message follows.
    QTest::qWait(300);
    QVERIFY(!form.Window.ClockActive());
    QCOMPARE(boxes, 1);
    QCOMPARE(mostAtOnce, 1);
  }

  void ARubberBandFollowsAConnectionDraggedFromAClamp() {
    TFormQEL form;
    form.show();  // the first showing sizes the window as qel.ini says
    form.resize(800, 600);
    TNOR* gate = InverterWindow(form);
    TGUIDeviceLst& k = *form.Window.Circuit;
    form.Canvas()->LayOutArea();
    const int board = k.Board->Left;
    QWidget* view = form.Canvas()->viewport();
    // The press on the output clamp gives it the mouse; the canvas logic marks the drag.
    QTest::mousePress(view, Qt::LeftButton, {},
                      QPoint(board + gate->Left + gate->Out->Left + 8, gate->Top + 23));
    k.ConnectionDragActive = true;
    k.LineX1 = 200;
    k.LineY1 = 300;
    k.LineX2 = 400;
    k.LineY2 = 300;
    QImage image(view->size(), QImage::Format_RGB32);
    auto lineShown = [&] {
      QPainter p(&image);
      form.Canvas()->PaintArea(p, image.rect());
      p.end();
      return image.pixelColor(board + 300, 300) == QColor(Qt::black);
    };
    QVERIFY(lineShown());
    k.ConnectionDragActive = false;
    QVERIFY(!lineShown());
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(board + 400, 300));
  }

  void AddingClampsScrollsToTheirPanel() {
    TFormQEL form;
    form.show();  // the first showing sizes the window as qel.ini says
    form.resize(600, 400);
    AddSpecial(form, dkMeter, 3000, 40);
    form.Canvas()->LayOutArea();
    form.Action("ActionCreateOUTClamp")->trigger();
    QScrollBar* bar = form.Canvas()->horizontalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(form.Window.Circuit->OutputPanel->ClampCount(), 1);
    QVERIFY(form.Action("ActionDeleteOUTClamp")->isEnabled());
    form.Action("ActionCreateINClamp")->trigger();
    QCOMPARE(bar->value(), 0);
    QVERIFY(form.Action("ActionToggleClock")->isEnabled());
  }

  void TheScreenshotModeWritesAPicture() {
    QTemporaryDir dir;
    const QString out = dir.filePath("adder4.png");
    QProcess qel;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QEL_SCREENSHOT", out);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QEL_HOME", dir.path());
    qel.setProcessEnvironment(env);
    qel.start(QEL_BINARY, {Sample("adder4")});
    QVERIFY(qel.waitForFinished(60000));
    QCOMPARE(qel.exitCode(), 0);
    const QImage image(out);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() >= 600 && image.height() >= 400);
    QVERIFY(HasDrawing(image, image.rect()));
    // Closing wrote the configuration, as every run does: the file shown is the recent one.
    QSettings ini(dir.filePath("qel.ini"), QSettings::IniFormat);
    QVERIFY(ini.value("files/f0").toString().endsWith("adder4.qel"));
  }
};

QTEST_MAIN(GuiTest)
#include "gui_test.moc"
