// The desktop program as a person meets it in the first minutes: clearing the board, the
// clock, the status table of a big circuit, the display elements, bit editing on the grids,
// texts that fit, and the keyboard. Mouse and key events go to the real widgets under the
// offscreen platform.

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/inputwords.h"
#include "core/nor.h"
#include "gui/canvaswidget.h"
#include "gui/uqel.h"

using namespace qel;

namespace {

QString Sample(const char* name) { return QString(QEL_SAMPLES) + "/" + name; }

QImage Picture(TFormQEL& form) {
  QWidget* view = form.Canvas()->viewport();
  QImage image(view->size(), QImage::Format_RGB32);
  QPainter p(&image);
  form.Canvas()->PaintArea(p, image.rect());
  p.end();
  return image;
}

// Pixels of `r` that are not `c`.
int OtherPixels(const QImage& image, const QRect& r, const QColor& c) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (image.valid(x, y) && image.pixelColor(x, y) != c) ++n;
  return n;
}

// The board's visible part in viewport coordinates.
QRect BoardBox(TFormQEL& form) {
  const TControl* b = form.Window.Circuit->Board;
  return QRect(b->Left, b->Top, b->Width, b->Height) &
         QRect(QPoint(0, 0), form.Canvas()->viewport()->size());
}

void Open(TFormQEL& form, const char* sample, int width = 1000, int height = 700) {
  form.resize(width, height);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QVERIFY(form.LoadStartFile(Sample(sample).toStdString()));
  QApplication::processEvents();
}

// Waits until `done` holds, letting events run; false after `ms` milliseconds.
bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QTest::qWait(5);
  }
  return true;
}

// Accepts every Set Input dialog that opens, as Return on it would, while it lives.
class TAcceptInputs : public QObject {
 public:
  TAcceptInputs() {
    connect(&fTimer, &QTimer::timeout, this, [this] {
      if (auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
        ++Accepted;
        d->accept();
      }
    });
    fTimer.start(20);
  }
  int Accepted = 0;

 private:
  QTimer fTimer;
};

// F4 in the active main window.
void PressF4(TFormQEL& form) {
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, Qt::Key_F4);
}

}  // namespace

class UsageTest : public QObject {
  Q_OBJECT

  QTemporaryDir fHome;

 private slots:
  void initTestCase() { qputenv("QEL_HOME", fHome.path().toUtf8()); }

  void NewLeavesAnEmptyBoard() {
    TFormQEL form;
    Open(form, "counter4.qel");
    TGUIDeviceLst& k = *form.Window.Circuit;
    QVERIFY(!k.LineCache.empty());
    form.Action("ActionNew")->trigger();
    QVERIFY(WaitFor([&] { return k.Count() == 0; }));
    QApplication::processEvents();
    QVERIFY(k.LineCache.empty());
    // Not one pixel of the old wiring on the board.
    QCOMPARE(OtherPixels(Picture(form), BoardBox(form), QColor(255, 255, 255)), 0);
    // A gate inserted afterwards brings no old line back.
    form.Action("ActionCreateINClamp")->trigger();
    QApplication::processEvents();
    QVERIFY(k.LineCache.empty());
  }
  void SingleRunsStartedThroughSetInputCountEveryTime() {
    // counter4 counts the rising edges of clk (x0); freshly opened it has no active word,
    // so the first F4 asks for one (1: clk), and every Single run is one clock pulse.
    TFormQEL form;
    Open(form, "counter4.qel");
    TGUIDeviceLst& k = *form.Window.Circuit;
    TClock& clock = *form.Window.Clock;
    const std::int32_t start = k.OutputPanel->ReadValue();
    TAcceptInputs answers;
    for (int run = 1; run <= 3; ++run) {
      PressF4(form);
      QVERIFY(WaitFor([&] { return !clock.TimerOn() && !clock.ButtonDown; }));
      QCOMPARE(k.InputPanel->ReadValue(), form.Window.Inputs->IdleInput);
      QCOMPARE(k.OutputPanel->ReadValue(), (start + run) & 15);
      QCOMPARE(clock.Picture, TClock::PictureIdle);
    }
    QCOMPARE(answers.Accepted, 1);
    QCOMPARE(form.Window.Inputs->ActiveInput, 1);
  }
};

QTEST_MAIN(UsageTest)
#include "usage_test.moc"
