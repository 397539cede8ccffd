// The print preview of the desktop program under the offscreen platform: "nothing to print",
// the preview's caption, size, copies and targets, the clipboard, and a PDF printed from it.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>
#include <functional>

#include "gui/prvw.h"
#include "gui/uqel.h"

using namespace qel;

namespace {

// Full path of a sample circuit in the QEL_SAMPLES folder.
QString Sample(const char* name) { return QString(QEL_SAMPLES) + "/" + name; }

// Runs "Print" and, while its preview is up, `inside`; then closes the preview if it is
// still open.
void WithPreview(TFormQEL& form, const std::function<void(TFrmPreView&)>& inside) {
  // The zero-delay timer is queued before the trigger, so it fires inside the preview's modal
  // loop. If a QVERIFY in the lambda fails, it returns early, ran stays false, and the check after
  // the trigger fails as well.
  bool ran = false;
  QTimer::singleShot(0, &form, [&] {
    TFrmPreView* preview = form.Preview;
    QVERIFY(preview && preview->isVisible());
    ran = true;
    inside(*preview);
    // Closing a preview the callback left open lets the trigger call return.
    if (preview->isVisible()) preview->reject();
  });
  form.Action("ActionPrint")->trigger();
  QVERIFY(ran);
}

// Used to count the page objects written into the PDF.
int Count(const QByteArray& bytes, const QByteArray& what) { return bytes.count(what); }

}  // namespace

class PrintTest : public QObject {
  Q_OBJECT

 private slots:
  // With an empty circuit the action is disabled. Calling PrintCommand directly still only reports
  // "nothing to print" and creates no preview.
  void EmptyCircuitHasNothingToPrint() {
    TFormQEL form;
    QVERIFY(!form.Action("ActionPrint")->isEnabled());
    PrintCommand(form);
    QCOMPARE(QString::fromStdString(form.Host.StatusField(0)), QString("nothing to print"));
    QVERIFY(form.Preview == nullptr);
  }

  void PreviewShowsThePageWithCaptionAndOneCopy() {
    TFormQEL form;
    form.show();
    const QString file = Sample("counter4.qel");
    QVERIFY(form.LoadStartFile(file.toStdString()));
    QVERIFY(form.Action("ActionPrint")->isEnabled());
    QCOMPARE(form.Action("ActionPrint")->shortcut(), QKeySequence("Ctrl+P"));
    WithPreview(form, [&](TFrmPreView& p) {
      QCOMPARE(p.windowTitle(), " qel - Preview - " + file);
      QCOMPARE(p.size(), QSize(577, 416));
      QCOMPARE(p.Picture().size(), QSize(1446, 1008));
      QCOMPARE(p.CopiesEntry()->text(), QString("1"));
      QCOMPARE(p.TargetList()->itemText(p.TargetList()->count() - 1), QString("PDF file"));
      // DialogOpen is true while the preview is up and must be false again once it is closed.
      QVERIFY(form.Window.DialogOpen);
      // The page holds a drawing, not only white paper.
      QVERIFY(p.Picture().pixelColor(30, 30) != QColor(Qt::white));

      // The scroll box shows the circuit, not the empty paper left of it.
      QVERIFY(p.ScrollBox()->horizontalScrollBar()->value() > 200);

      p.Copy();
      const QImage copied = QApplication::clipboard()->image();
      QCOMPARE(copied.size(), QSize(1446, 1008));

      // The wheel scrolls 39 pixels a notch.
      QScrollBar* bar = p.ScrollBox()->verticalScrollBar();
      // Starting at 100, one wheel notch downward (angle delta -120) moves the bar by 39, to 139.
      bar->setValue(100);
      QWidget* viewport = p.ScrollBox()->viewport();
      QWheelEvent wheel(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), QPoint(),
                        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(viewport, &wheel);
      QCOMPARE(bar->value(), 139);

      // Esc closes the preview.
      QTest::keyClick(&p, Qt::Key_Escape);
      QVERIFY(!p.isVisible());
    });
    QVERIFY(!form.Window.DialogOpen);
  }

  // Copies takes the absolute value, so "-3" gives 3. Text that is not a number, empty text and
  // "0" all give 1.
  void CopiesAreTheAbsoluteNumberOrOne() {
    TFormQEL form;
    TFrmPreView p(form.Host);
    const struct {
      const char* Text;
      int Copies;
    } cases[] = {{"1", 1}, {"-3", 3}, {"12", 12}, {"abc", 1}, {"", 1}, {"0", 1}};
    for (const auto& c : cases) {
      p.CopiesEntry()->setText(c.Text);
      QCOMPARE(p.Copies(), c.Copies);
    }
  }

  // "1" is printed with Ctrl+P and "-2" with Alt+P. The copies become pages, and a MediaBox 842
  // points wide marks the landscape page.
  void PrintingToThePdfTargetWritesLandscapePagesOnePerCopy() {
    QTemporaryDir dir;
    TFormQEL form;
    form.show();
    QVERIFY(form.LoadStartFile(Sample("halfadder.qel").toStdString()));
    const struct {
      const char* Copies;
      int Pages;
    } cases[] = {{"1", 1}, {"-2", 2}};
    for (const auto& c : cases) {
      const QString pdf = dir.filePath(QString("page%1.pdf").arg(c.Pages));
      WithPreview(form, [&](TFrmPreView& p) {
        p.AskPdfFileName = [&](QWidget*) { return pdf; };
        p.TargetList()->setCurrentIndex(p.TargetList()->findText("PDF file"));
        p.CopiesEntry()->setText(c.Copies);
        // Activating the preview lets the key press reach its shortcuts.
        QApplication::setActiveWindow(&p);
        QTest::keyClick(&p, Qt::Key_P, c.Pages == 1 ? Qt::ControlModifier : Qt::AltModifier);
        // Printing closes the preview.
        QVERIFY(!p.isVisible());
      });
      QFile f(pdf);
      QVERIFY(f.open(QIODevice::ReadOnly));
      const QByteArray bytes = f.readAll();
      QVERIFY(bytes.startsWith("%PDF"));
      QCOMPARE(Count(bytes, "/Type /Page\n"), c.Pages);
      QVERIFY(bytes.contains("/MediaBox [0 0 842"));
      // A successful print leaves status field 0 empty.
      QCOMPARE(form.Host.StatusField(0), std::string());
    }
  }

  // The target file lies in a folder that does not exist. Print returns false, no file appears,
  // and status field 0 stays empty.
  void APdfThatCannotBeWrittenIsReportedAsAFailure() {
    QTemporaryDir dir;
    TFormQEL form;
    form.Host.EchoErrorsOnly = true;
    QVERIFY(form.LoadStartFile(Sample("halfadder.qel").toStdString()));
    TFrmPreView p(form.Host);
    p.Prepare(*form.Window.Circuit);
    const QString pdf = dir.filePath("missing/page.pdf");
    p.AskPdfFileName = [&](QWidget*) { return pdf; };
    p.TargetList()->setCurrentIndex(p.TargetList()->findText("PDF file"));
    QVERIFY(!p.Print());
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(form.Host.StatusField(0), std::string());
  }
};

// QTEST_MAIN supplies main and runs every slot of PrintTest.
QTEST_MAIN(PrintTest)
#include "print_test.moc"
