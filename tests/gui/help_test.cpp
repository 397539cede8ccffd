// Help in the program's own viewer: F1 opens the page its rule chooses, links lead between the
// pages, Back and Forward work, and a link out of the help folder is not followed; a missing
// help folder is reported with the place looked at.

#include <QMessageBox>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include "gui/helpviewer.h"
#include "gui/uqel.h"

using namespace qel;

class THelpTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { qputenv("QEL_HELP_VIEWER", "internal"); }

  void F1OpensTheIndexThenTheOverview() {
    TFormQEL form;
    form.Host.HelpFolder = QEL_HELP_DIR;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_F1);
    THelpViewer* viewer = form.Host.HelpViewer();
    QVERIFY(viewer && viewer->isVisible());
    QCOMPARE(viewer->CurrentPage(), QString("Index.html"));
    QVERIFY(viewer->Browser()->toPlainText().contains("Tutorial"));
    QTest::keyClick(&form, Qt::Key_F1);
    QCOMPARE(viewer->CurrentPage(), QString("Overview.html"));
  }

  void LinksStayInsideTheHelpFolder() {
    THelpViewer viewer(QEL_HELP_DIR);
    viewer.ShowPage("Index.html");
    QTextBrowser* b = viewer.Browser();
    emit b->anchorClicked(QUrl("Tutorial.html#counter"));
    QCOMPARE(viewer.CurrentPage(), QString("Tutorial.html"));
    emit b->anchorClicked(QUrl("Menu-Functions.html"));
    QCOMPARE(viewer.CurrentPage(), QString("Menu-Functions.html"));
    b->backward();
    QCOMPARE(viewer.CurrentPage(), QString("Tutorial.html"));
    b->forward();
    QCOMPARE(viewer.CurrentPage(), QString("Menu-Functions.html"));
    for (const char* outside : {"https://example.org/", "../CMakeLists.txt", "file:///etc/passwd",
                                "javascript:alert(1)", "Missing.html"}) {
      emit b->anchorClicked(QUrl(outside));
      QCOMPARE(viewer.CurrentPage(), QString("Menu-Functions.html"));
    }
  }

  void AMissingHelpFolderSaysWhereItLooked() {
    TFormQEL form;
    form.Host.HelpFolder = "/nonexistent/help";
    QString text;
    QTimer::singleShot(0, [&text] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      text = box->text();
      box->accept();
    });
    form.Commands.Execute("ActionShowMainHlp");
    QVERIFY2(text.contains("/nonexistent/help/Index.html"), qPrintable(text));
    QVERIFY(!form.Host.HelpViewer());
  }
};

QTEST_MAIN(THelpTest)
#include "help_test.moc"
