// "Record waveform..." in the View menu and the red frames of a timeout, in the real window
// under the offscreen platform. The one dialog (the file name) is answered by a timer.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "core/clamppanel.h"
#include "core/engine.h"
#include "gui/canvaswidget.h"
#include "gui/uqel.h"

using namespace qel;

namespace {

QString Sample(const char* name) { return QString(QEL_SAMPLES) + "/" + name; }

// Chooses `file` in the next file dialog that comes up (or cancels it for an empty name).
void AnswerFileDialog(const QString& file, bool* asked) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, timer, [timer, file, asked] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    *asked = true;
    if (file.isEmpty()) {
      dialog->reject();
    } else {
      const QString folder = QFileInfo(file).absolutePath();
      if (dialog->directory() != QDir(folder)) dialog->setDirectory(folder);
      dialog->selectFile(file);
      if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit"))
        edit->setText(QFileInfo(file).fileName());
      if (dialog->selectedFiles().value(0) != file) return;  // not read in yet
      static_cast<QDialog*>(dialog)->accept();
    }
    timer->deleteLater();
  });
  timer->start(20);
}

// Pure red pixels of the canvas: the frames (nothing else on a white board is that red).
int RedPixels(TFormQEL& form) {
  const QImage image = form.Canvas()->viewport()->grab().toImage();
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == qRgb(255, 0, 0)) ++n;
  return n;
}

}  // namespace

class WaveformTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(fHome.isValid());
    qputenv("QEL_HOME", fHome.path().toLocal8Bit());
  }

  void RecordsUntilUntickedOrCleared() {
    TFormQEL form;
    form.show();
    QVERIFY(form.LoadStartFile(Sample("counter4.qel").toStdString()));
    auto* record = form.findChild<QAction*>("RecordWaveform");
    QVERIFY(record);
    // After the View menu's own entries, with a check mark.
    QCOMPARE(form.MainMenuOf("View1")->actions().last(), record);
    QVERIFY(record->isCheckable());
    QVERIFY(!record->isChecked());
    auto* field = form.findChild<QLabel*>("RecordingField");
    QVERIFY(field && !field->isVisible());

    // Cancelled: nothing records.
    bool asked = false;
    AnswerFileDialog({}, &asked);
    record->trigger();
    QVERIFY(asked);
    QVERIFY(!record->isChecked());

    QTemporaryDir dir;
    const QString file = dir.filePath("counter4.vcd");
    asked = false;
    AnswerFileDialog(file, &asked);
    record->trigger();
    QVERIFY(asked);
    QVERIFY(record->isChecked());
    QVERIFY(field->isVisible());
    QCOMPARE(field->text(), QString("recording"));
    TGUIDeviceLst& k = *form.Window.Circuit;
    for (int word : {1, 0, 1, 0}) {
      k.InputPanel->WriteValue(word);
      Recalculate(k);
    }
    record->trigger();
    QVERIFY(!record->isChecked());
    QVERIFY(!field->isVisible());
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray vcd = f.readAll();
    QVERIFY(vcd.contains("$scope module counter4 $end"));
    QVERIFY(vcd.contains("$scope module 44_7S_ $end"));  // the display, all levels
    QVERIFY(vcd.contains("$var wire 1 ! clk $end"));
    QVERIFY(vcd.endsWith("#5\n"));  // four settles, and the end of the last

    // A cleared circuit ends the recording by itself. (A new file: an existing one would be
    // asked about first.)
    asked = false;
    AnswerFileDialog(dir.filePath("again.vcd"), &asked);
    record->trigger();
    QVERIFY(record->isChecked());
    k.Clear();
    Recalculate(k);
    QVERIFY(!record->isChecked());
    QVERIFY(!field->isVisible());
  }

  void TimeoutFramesStayUntilTheNextSettle() {
    TFormQEL form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.LoadStartFile(Sample("ring.qel").toStdString()));
    QCoreApplication::processEvents();
    QVERIFY(RedPixels(form) > 100);
    TGUIDeviceLst& k = *form.Window.Circuit;
    k.Clear();
    Recalculate(k);
    QCoreApplication::processEvents();
    QCOMPARE(RedPixels(form), 0);
  }

 private:
  QTemporaryDir fHome;
};

QTEST_MAIN(WaveformTest)
#include "waveform_test.moc"
