// The file info window and the background text editor under the offscreen platform, opened
// through the main window's commands as a person opens them; the modal windows are acted on
// from the event loop while they are up.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <chrono>
#include <filesystem>
#include <functional>

#include "commands/filecommands.h"
#include "core/nor.h"
#include "editor/render.h"
#include "gui/canvaswidget.h"
#include "gui/ufileinfo.h"
#include "gui/umemo.h"
#include "gui/uqel.h"
#include "gui_support.h"
#include "platform/recordingpainter.h"

using namespace qel;

namespace {

// Runs `act` on the first modal window of type T that comes up, from the event loop; `done`
// turns true once it ran, and the window is closed after it when `act` left it open. The timer
// gives up (and closes the window) after five seconds, so a window that never comes fails the test
// instead of hanging it.
template <class T>
void OnModal(std::function<void(T*)> act, bool& done) {
  auto* timer = new QTimer;
  auto* waited = new int(0);
  QObject::connect(timer, &QTimer::timeout, [timer, waited, act, &done] {
    QWidget* w = QApplication::activeModalWidget();
    if (auto* window = qobject_cast<T*>(w); window && window->isVisible()) {
      timer->stop();
      timer->deleteLater();
      delete waited;
      QPointer<T> alive(window);
      act(window);
      done = true;
      // A check that failed inside `act` returned early: the window must still go.
      if (alive && alive->isVisible()) alive->reject();
    } else if (++*waited > 250) {
      qWarning("unexpected modal window %s", w ? w->metaObject()->className() : "none");
      timer->stop();
      timer->deleteLater();
      delete waited;
      if (w) w->close();
    }
  });
  timer->start(20);
}

QTreeWidgetItem* Child(QTreeWidgetItem* item, const QString& text) {
  for (int i = 0; i < item->childCount(); ++i)
    if (item->child(i)->text(0) == text) return item->child(i);
  return nullptr;
}

// A copy of a sample in a scratch folder, so that saving touches nothing of the source tree.
QString CopyOf(const QTemporaryDir& dir, const char* name) {
  const QString target = dir.filePath(name);
  QFile::copy(QString(QEL_SAMPLES) + "/" + name, target);
  QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
  return target;
}

std::vector<std::string> Texts(const TRecordingPainter& p) {
  std::vector<std::string> out;
  for (const std::string& call : p.Calls)
    if (call.rfind("Text", 0) == 0) out.push_back(call);
  return out;
}

}  // namespace

class FileInfoTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir fHome;

 private slots:
  void initTestCase() { qputenv("QEL_HOME", fHome.path().toLocal8Bit()); }

  void F9AndTheStatusBarOpenTheWindowOnAdder4() {
    QTemporaryDir dir;
    CopyOf(dir, "fulladder.qel");
    const QString file = CopyOf(dir, "adder4.qel");
    TFormQEL form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(form.LoadStartFile(file.toStdString()));
    QAction* action = form.Action("ActionShowFileInfo");
    QVERIFY(action->isEnabled());
    QCOMPARE(action->shortcut(), QKeySequence(Qt::Key_F9));
    bool seen = false;
    OnModal<TFormFileInfo>(
        [&](TFormFileInfo* w) {
          QCOMPARE(w->windowTitle(), QString(" qel - Fileinfo"));
          QTreeWidgetItem* root = w->Tree()->topLevelItem(0);
          QVERIFY(root->text(0).startsWith("Project  adder4  (" + file + "  "));
          QCOMPARE(w->Tree()->currentItem(), root);
          QCOMPARE(root->child(0)->text(0), QString("Clamping"));
          QTreeWidgetItem* elements = Child(root, "Elements");
          QVERIFY(elements && elements->isExpanded());
          QCOMPARE(elements->childCount(), 4);
          QVERIFY(elements->child(0)->text(0).startsWith("0  fulladder  ("));
          QVERIFY(w->SummaryText()->toPlainText().contains(
              "Elements:  4/0  \tnested:  20\tnested levels:  1"));
          QVERIFY(w->ReleaseButton()->isChecked());  // the sample carries a release
          QVERIFY(!w->OkButton()->isEnabled());
          // "Open" for a nested file, not for the root; "Export" and "Import" never.
          w->Tree()->setCurrentItem(elements->child(0));
          w->UpdateMenu();
          QVERIFY(w->OpenAction()->isEnabled());
          w->Tree()->setCurrentItem(root);
          w->UpdateMenu();
          QVERIFY(!w->OpenAction()->isEnabled());
          const QList<QAction*> entries = w->ContextMenu()->actions();
          QCOMPARE(entries.size(), 5);
          QVERIFY(!entries[3]->isEnabled() && !entries[4]->isEnabled());
          QTest::keyClick(w, Qt::Key_F9);  // F9 closes it again
        },
        seen);
    QTest::keyClick(form.Canvas(), Qt::Key_F9);
    QTRY_VERIFY(seen);
    QTRY_VERIFY(!form.findChild<TFormFileInfo*>());
    QVERIFY(!form.Window.DialogOpen);
    QVERIFY(!form.Window.Circuit->Modified);

    // A double click on the status bar or one of its fields opens it too, once; Escape closes
    // it.
    int opened = 0;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&opened] {
      if (auto* w = qobject_cast<TFormFileInfo*>(QApplication::activeModalWidget())) {
        ++opened;
        QTest::keyClick(w, Qt::Key_Escape);
      }
    });
    closer.start(20);
    QTest::mouseDClick(form.statusBar(), Qt::LeftButton);
    QCOMPARE(opened, 1);
    QTest::mouseDClick(form.StatusLabel(1), Qt::LeftButton);
    QCOMPARE(opened, 2);
  }

  void OkStoresTheDescriptionAndTheSaveKeepsIt() {
    QTemporaryDir dir;
    const QString file = CopyOf(dir, "halfadder.qel");
    TFormQEL form;
    form.show();
    QVERIFY(form.LoadStartFile(file.toStdString()));
    TGUIDeviceLst& k = *form.Window.Circuit;
    bool seen = false;
    OnModal<TFormFileInfo>(
        [&](TFormFileInfo* w) {
          w->DescriptionEdit()->selectAll();
          QTest::keyClicks(w->DescriptionEdit(), "Two gates, one note");
          QVERIFY(w->OkButton()->isEnabled());
          QTest::keyClick(w->DescriptionEdit(), Qt::Key_Return);  // Enter is "Ok"
        },
        seen);
    form.Action("ActionShowFileInfo")->trigger();
    QVERIFY(seen);
    QVERIFY(k.Modified);
    QCOMPARE(k.Description, std::string("Two gates, one note"));
    form.Window.Files->Save();
    QVERIFY(!k.Modified);
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().contains("description=Two gates, one note\r\n"));

    // "Close" stores nothing.
    seen = false;
    OnModal<TFormFileInfo>(
        [&](TFormFileInfo* w) {
          QTest::keyClicks(w->DescriptionEdit(), " more");
          w->ReleaseButton()->click();
          w->findChildren<QPushButton*>().last()->click();
        },
        seen);
    form.Action("ActionShowFileInfo")->trigger();
    QVERIFY(seen);
    QCOMPARE(k.Description, std::string("Two gates, one note"));
    QVERIFY(!k.Modified);
  }

  // The window may stay up a long time: a file changed meanwhile is offered for reloading
  // once it closes.
  void FilesChangedWhileItWasUpAreOfferedAfterwards() {
    QTemporaryDir dir;
    const QString file = CopyOf(dir, "halfadder.qel");
    TFormQEL form;
    form.show();
    QVERIFY(form.LoadStartFile(file.toStdString()));
    bool seen = false, asked = false;
    QString question;
    OnModal<TFormFileInfo>(
        [&](TFormFileInfo*) {
          const auto later = std::filesystem::file_time_type::clock::now() + std::chrono::hours(1);
          std::filesystem::last_write_time(file.toStdString(), later);
          QVERIFY(form.Window.DialogOpen);  // no check runs while the window is up
        },
        seen);
    OnModal<QMessageBox>(
        [&](QMessageBox* box) {
          question = box->text();
          box->button(QMessageBox::No)->click();
        },
        asked);
    form.Action("ActionShowFileInfo")->trigger();
    QVERIFY(seen);
    QTRY_VERIFY(asked);
    QVERIFY(question.contains("changed."));
    QVERIFY(!form.Window.DialogOpen);
  }

  void SetCurrentSelectsTheElementAndScrollsToIt() {
    TFormQEL form;
    form.resize(600, 400);
    form.show();
    TGUIDeviceLst& k = *form.Window.Circuit;
    TNOR* far = AddGate(form, dkAnd, 3000, 2000);
    form.Canvas()->LayOutArea();
    form.RefreshState();
    QCOMPARE(k.ScrollX, 0);
    bool seen = false;
    OnModal<TFormFileInfo>(
        [&](TFormFileInfo* w) {
          QTreeWidgetItem* root = w->Tree()->topLevelItem(0);
          QCOMPARE(root->text(0), QString("Project"));
          QTreeWidgetItem* gate = Child(Child(root, "Elements"), "0  and");
          QVERIFY(gate);
          w->Tree()->setCurrentItem(gate);
          w->UpdateMenu();
          QVERIFY(w->SetCurrentAction()->isEnabled());
          QVERIFY(!w->OpenAction()->isEnabled());
          w->SetCurrentAction()->trigger();
          QTest::keyClick(w, Qt::Key_Escape);
        },
        seen);
    form.Action("ActionShowFileInfo")->trigger();
    QVERIFY(seen);
    QCOMPARE(k.Current, static_cast<TCustomDevice*>(far));
    QVERIFY(k.ScrollX > 0);
    QVERIFY(k.ScrollY > 0);
  }

  void BackgroundTextOkDrawsAtItsPositionAndMarksModified() {
    TFormQEL form;
    form.resize(700, 500);
    form.show();
    TGUIDeviceLst& k = *form.Window.Circuit;
    AddGate(form, dkNor);
    form.Canvas()->LayOutArea();
    QVERIFY(form.Action("ActionEditMainLabelText")->isEnabled());
    bool seen = false;
    OnModal<TFormMemo>(
        [&](TFormMemo* w) {
          QCOMPARE(w->windowTitle(), QString(" qel - Backgroundtext"));
          QVERIFY(!w->OkButton()->isEnabled());
          QCOMPARE(w->Position()->count(), 9);
          QCOMPARE(w->Position()->itemText(8), QString("Lower-Right"));
          w->Memo()->setPlainText("first line\nsecond");
          QVERIFY(w->OkButton()->isEnabled());
          w->Position()->setCurrentIndex(8);
          emit w->Position()->activated(8);
          QCOMPARE(w->Memo()->document()->defaultTextOption().alignment(),
                   Qt::Alignment(Qt::AlignRight));
          w->OkButton()->click();
        },
        seen);
    form.Action("ActionEditMainLabelText")->trigger();
    QVERIFY(seen);
    QCOMPARE(k.BackgroundText, (std::vector<std::string>{"first line", "second"}));
    QCOMPARE(k.BackgroundTextPos, 8);
    QVERIFY(k.Modified);
    // Lower right: the two lines stand at H - 30 and H - 17 (13 pixels a line, 4 from the edge).
    const int h = k.LinePaintBox->Height, w = k.LinePaintBox->Width;
    QVERIFY(h > 100);
    TRecordingPainter p;
    PaintBackgroundText(p, k, k.LinePaintBox);
    const std::vector<std::string> texts = Texts(p);
    QCOMPARE(texts.size(), std::size_t{2});
    QCOMPARE(texts[0],
             "Text " + std::to_string(w - 60 - 4) + "," + std::to_string(h - 30) + " first line");
    QCOMPARE(texts[1],
             "Text " + std::to_string(w - 36 - 4) + "," + std::to_string(h - 17) + " second");
  }

  void BackgroundTextCloseKeepsTheEditUnmarked() {
    TFormQEL form;
    form.show();
    TGUIDeviceLst& k = *form.Window.Circuit;
    AddGate(form, dkNor);
    k.BackgroundText = {"old"};
    k.BackgroundTextPos = 9;  // a stored position outside 0 to 8
    bool seen = false;
    OnModal<TFormMemo>(
        [&](TFormMemo* w) {
          QCOMPARE(w->Memo()->toPlainText(), QString("old"));
          QCOMPARE(w->Position()->currentIndex(), -1);
          QCOMPARE(w->Memo()->document()->defaultTextOption().alignment(),
                   Qt::Alignment(Qt::AlignLeft));
          w->Memo()->setPlainText("new\n\nthird");
          w->CloseButton()->click();
        },
        seen);
    form.Action("ActionEditMainLabelText")->trigger();
    QVERIFY(seen);
    QCOMPARE(k.BackgroundText, (std::vector<std::string>{"new", "", "third"}));
    QCOMPARE(k.BackgroundTextPos, 9);
    QVERIFY(!k.Modified);
  }

  // Characters a qel-File cannot hold and "|" in the background text are replaced where the
  // edit is stored, and the user is told once for each edit.
  void EditsAreMadeFitForTheFileAndTheUserIsTold() {
    TFormQEL form;
    form.show();
    TGUIDeviceLst& k = *form.Window.Circuit;
    AddGate(form, dkNor);
    int boxes = 0;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&boxes] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        ++boxes;
        box->accept();
      }
    });
    answer.start(20);
    bool seen = false;
    OnModal<TFormMemo>(
        [](TFormMemo* w) {
          w->Memo()->setPlainText(QString::fromUtf8("a|b \u4E2D\n\u20AC"));
          w->OkButton()->click();
        },
        seen);
    form.Action("ActionEditMainLabelText")->trigger();
    QVERIFY(seen);
    QCOMPARE(boxes, 1);
    QCOMPARE(k.BackgroundText, (std::vector<std::string>{"a\xC2\xA6"
                                                         "b ?",
                                                         "\xE2\x82\xAC"}));
    seen = false;
    OnModal<TFormFileInfo>(
        [](TFormFileInfo* w) {
          // As typed (QTest types only ASCII).
          w->DescriptionEdit()->setText(QString::fromUtf8("x\u4E2Dy"));
          emit w->DescriptionEdit()->textEdited(w->DescriptionEdit()->text());
          w->OkButton()->click();
        },
        seen);
    form.Action("ActionShowFileInfo")->trigger();
    QVERIFY(seen);
    QCOMPARE(boxes, 2);
    QCOMPARE(k.Description, std::string("x?y"));
  }

  void TheElementInfoWindowIsMadeButNeverShown() {
    TFormQEL form;
    form.show();
    auto* props = form.findChild<TFormProps*>("FormProps");
    QVERIFY(props);
    QCOMPARE(props->windowTitle(), QString("Info"));
    QVERIFY(!props->isVisible());
    QVERIFY(!form.Action("ActionShowProps")->isVisible() ||
            !form.Action("ActionShowProps")->isEnabled());
  }
};

QTEST_MAIN(FileInfoTest)
#include "fileinfo_test.moc"
