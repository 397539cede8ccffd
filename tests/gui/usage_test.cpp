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
#include <utility>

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

// While a status table is made: answers its question Yes, and once the progress shows in
// status field 4, runs `act` once (keys typed into the window, as a person would).
class TDuringTable : public QObject {
 public:
  TDuringTable(TFormQEL& form, std::function<void()> act) : fForm(form), fAct(std::move(act)) {
    connect(&fTimer, &QTimer::timeout, this, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        if (box->button(QMessageBox::Yes)) box->button(QMessageBox::Yes)->click();
        return;
      }
      if (QApplication::activeModalWidget()) ++OtherModals;
      const QString field = fForm.StatusLabel(4)->text();
      if (field.contains('%')) {
        Progress << field;
        if (fAct) std::exchange(fAct, nullptr)();
      }
    });
    fTimer.start(5);
  }
  QStringList Progress;
  int OtherModals = 0;

 private:
  TFormQEL& fForm;
  std::function<void()> fAct;
  QTimer fTimer;
};

void TypeInto(TFormQEL& form, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
  QTest::keyClick(target, key, mods);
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
  void TheStatusTableShowsItsProgressAndFinishes() {
    TFormQEL form;
    Open(form, "adder8.qel");
    int shown = 0;
    form.TruthTable->ShowModal = [&] {
      ++shown;
      // The window shows the table with the status bar back to normal.
      QVERIFY(!form.TableRunning());
      QCOMPARE(form.StatusLabel(4)->text().trimmed(), QString());
    };
    TDuringTable during(form, nullptr);
    form.Action("ActionShowTruthTable")->trigger();
    QCOMPARE(shown, 1);
    QCOMPARE(form.TruthTable->Table.RowCount(), 65537);
    QVERIFY2(!during.Progress.isEmpty(), "no progress was shown in status field 4");
    QVERIFY(during.Progress.front().contains("Statustable"));
  }

  void EscAndCommandsDuringAStatusTableOnlyCancelIt() {
    // Esc (twice), and Set Input's Enter, Ctrl+N and F4 typed while the table runs: none of
    // them runs its command; the run stops with no table and the circuit has its word and
    // modified mark back.
    const std::vector<std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>> cases = {
        {{Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_Escape, Qt::NoModifier}},
        {{Qt::Key_Return, Qt::NoModifier}},
        {{Qt::Key_N, Qt::ControlModifier}, {Qt::Key_F4, Qt::NoModifier}},
    };
    for (const auto& keys : cases) {
      TFormQEL form;
      Open(form, "adder8.qel");
      TGUIDeviceLst& k = *form.Window.Circuit;
      k.InputPanel->WriteValue(0x1234);
      Recalculate(k);
      const std::int32_t word = k.InputPanel->ReadValue();
      const std::int32_t sum = k.OutputPanel->ReadValue();
      QVERIFY(!k.Modified);
      int shown = 0;
      form.TruthTable->ShowModal = [&] { ++shown; };
      TDuringTable during(form, [&] {
        for (const auto& [key, mods] : keys) TypeInto(form, key, mods);
      });
      form.Action("ActionShowTruthTable")->trigger();
      QCOMPARE(shown, 0);
      QVERIFY(!form.TableRunning());
      QCOMPARE(during.OtherModals, 0);
      QCOMPARE(k.InputPanel->ReadValue(), word);
      QCOMPARE(k.OutputPanel->ReadValue(), sum);
      QVERIFY(!k.Modified);
      QVERIFY(k.Count() > 0);
      QCOMPARE(form.StatusLabel(4)->text().trimmed(), QString());
      // Afterwards the window takes commands again.
      QApplication::processEvents();
      QVERIFY(!form.Window.Clock->TimerOn());
    }
  }
};

QTEST_MAIN(UsageTest)
#include "usage_test.moc"
