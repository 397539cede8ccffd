// End-to-end tests of the File and Edit menus and the status table window under the offscreen
// platform: the dialogs and boxes they open are answered as a person would, by a timer that
// acts on whatever modal window is up.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>

#include "commands/filecommands.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/engine.h"
#include "core/makro.h"
#include "core/nor.h"
#include "gui/truthtabledialog.h"
#include "gui/uqel.h"
#include "gui_support.h"

using namespace qel;

namespace {

QByteArray Contents(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers modal windows in turn: each step gets the active modal window and returns true
// when it dealt with it. What the message boxes said is kept. A modal window no step takes
// within two seconds is closed and marks the run as stuck, so a wrong guess fails the test
// instead of hanging it.
class TModalAnswers : public QObject {
 public:
  using TStep = std::function<bool(QWidget*)>;
  TModalAnswers() {
    connect(&fTimer, &QTimer::timeout, this, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || !w->isVisible()) return;
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box != fLastBox) {
        Texts << box->text();
        fLastBox = box;
      }
      if (!fSteps.empty() && fSteps.front()(w)) {
        fSteps.pop_front();
        fWaited = 0;
      } else if (++fWaited > 100) {
        Stuck = true;
        fWaited = 0;
        w->close();
      }
    });
    fTimer.start(20);
  }
  void Then(TStep step) { fSteps.push_back(std::move(step)); }
  bool Done() const { return fSteps.empty() && !Stuck; }
  // What went wrong, for the failure message.
  QByteArray Report() const {
    return QString("%1 steps left%2; boxes: %3")
        .arg(fSteps.size())
        .arg(Stuck ? ", a window nobody answered was closed" : "")
        .arg(Texts.join(" | "))
        .toUtf8();
  }
  QStringList Texts;
  bool Stuck = false;

 private:
  QTimer fTimer;
  std::deque<TStep> fSteps;
  QPointer<QMessageBox> fLastBox;
  int fWaited = 0;
};

// A step clicking `button` of a message box whose text contains `part`.
TModalAnswers::TStep Click(QMessageBox::StandardButton button, QString part = {}) {
  return [button, part](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box || !box->text().contains(part) || !box->button(button)) return false;
    box->button(button)->click();
    return true;
  };
}

// A step choosing `file` in a file dialog, with the read-only box set to `readOnly`.
TModalAnswers::TStep Choose(QString file, bool readOnly = false, bool* sawBox = nullptr) {
  return [file, readOnly, sawBox](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    if (!dialog) return false;
    auto* box = dialog->findChild<QCheckBox*>("ReadOnlyBox");
    if (sawBox) *sawBox = box && box->isVisible();
    if (box) box->setChecked(readOnly);
    // In its folder first: a name outside the folder shown would be typed as a relative one.
    // The dialog reads its folder in the background and may select the proposed name once it
    // has, and it leaves the name field alone while that has the focus: the name is typed
    // into the field, and the choice is made again until the dialog reports it.
    const QFileInfo info(file);
    if (dialog->directory() != QDir(info.absolutePath())) dialog->setDirectory(info.absolutePath());
    dialog->selectFile(file);
    if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit")) edit->setText(info.fileName());
    const QString chosen = dialog->selectedFiles().value(0);
    if (chosen != file && chosen != file + "." + dialog->defaultSuffix()) return false;
    static_cast<QDialog*>(dialog)->accept();  // the file dialog checks the choice
    return true;
  };
}

// Inputs x0 and x1 and the output y0 = x1 and x0, drawn by a gate at (100, 60).
TNOR* AndCircuit(TFormQEL& form) {
  TGUIDeviceLst& k = *form.Window.Circuit;
  form.Window.Inputs->AddClamp(true);
  form.Window.Inputs->AddClamp(true);
  form.Window.Inputs->AddClamp(false);
  auto* g = new TNOR(k.Board, form.Ctx, k.NextId(), dkAnd, &k);
  g->Left = 100;
  g->Top = 60;
  g->Visible = true;
  k.Add(g);
  g->In0->Source = k.InputPanel->Clamp(1);
  g->In1->Source = k.InputPanel->Clamp(0);
  k.OutputPanel->Clamp(0)->Source = g->Out;
  Recalculate(k);
  form.RefreshState();
  return g;
}

// Types a key into the main window `w`, which becomes the active window first (shortcuts
// work in the active window only).
void Key(QWidget& w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  if (!w.isActiveWindow()) {
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
  }
  QWidget* target = w.focusWidget() ? w.focusWidget() : &w;
  QTest::keyClick(target, key, mods);
}

std::string Std(const QString& s) { return s.toStdString(); }

}  // namespace

class FileTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The clipboard and undo files of these windows stay apart from other tests running.
    QVERIFY(fHome.isValid());
    qputenv("QEL_HOME", fHome.path().toLocal8Bit());
  }

  void OpenEditSaveReloadGivesTheSameFile() {
    QTemporaryDir dir;
    const QString file = dir.filePath("half.qel");
    QVERIFY(QFile::copy(Sample("halfadder.qel"), file));
    TFormQEL form;
    form.show();
    TModalAnswers answers;
    bool sawReadOnlyBox = false;
    answers.Then(Choose(file, false, &sawReadOnlyBox));
    Key(form, Qt::Key_O, Qt::ControlModifier);
    TGUIDeviceLst& k = *form.Window.Circuit;
    QTRY_COMPARE(k.WindowFileName, Std(file));
    QVERIFY(sawReadOnlyBox);
    QCOMPARE(k.Count(), 2);
    QCOMPARE(form.windowTitle(), "qel-" + file);
    QVERIFY(!form.Action("ActionSave")->isEnabled());
    QVERIFY(form.Action("ActionReLoad")->isEnabled());
    QVERIFY(form.Action("ActionShowFileSource")->isEnabled());
    // Edit: one more output clamp.
    const int outputs = k.OutputPanel->ClampCount();
    form.Action("ActionCreateOUTClamp")->trigger();
    QVERIFY(form.windowTitle().endsWith(" *"));
    QVERIFY(form.Action("ActionSave")->isEnabled());
    Key(form, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!form.windowTitle().endsWith("*"));
    QVERIFY(!form.Action("ActionSave")->isEnabled());
    const QByteArray saved = Contents(file);
    QVERIFY(saved != Contents(Sample("halfadder.qel")));
    // Reload reads back what was written; saving that again writes the same bytes.
    AddGate(form, dkNor, 300, 200);
    k.SetModified();
    QCOMPARE(k.Count(), 3);
    answers.Then(Click(QMessageBox::No, "Save modified File?"));
    Key(form, Qt::Key_F5);  // modified: asks first
    QTRY_COMPARE(k.Count(), 2);
    QVERIFY2(answers.Done(), answers.Report().constData());
    QCOMPARE(k.OutputPanel->ClampCount(), outputs + 1);
    QVERIFY(!k.Modified);
    Key(form, Qt::Key_F2);  // "Save anyway" writes an unmodified circuit
    QCOMPARE(Contents(file), saved);
    // The file is the first recent entry, disabled while shown.
    form.MainMenuOf("File1")->popup(QPoint(0, 0));
    QAction* recent = form.MainMenuOf("File1")->findChild<QAction*>("LastFile0");
    form.MainMenuOf("File1")->hide();
    QVERIFY(recent && recent->isVisible());
    QCOMPARE(recent->text(), "&1 " + file);
    QVERIFY(!recent->isEnabled());
  }

  // "Load Element..." (Alt+Ins) adds the chosen file as a macro element, "Load last"
  // (Ctrl+Ins) another one from the same file.
  void LoadElementAndLoadLastAddMacroElements() {
    TFormQEL form;
    form.show();
    TGUIDeviceLst& k = *form.Window.Circuit;
    TModalAnswers answers;
    answers.Then(Choose(Sample("fulladder.qel")));
    Key(form, Qt::Key_Insert, Qt::AltModifier);
    QVERIFY2(answers.Done(), answers.Report().constData());
    QCOMPARE(k.Count(), 1);
    TMAKRO* first = k.Item(0)->AsMakro();
    QVERIFY(first && first->IsPlainMakro());
    QCOMPARE(first->InputPanel().ClampCount(), 3);
    QCOMPARE(k.Current, static_cast<TCustomDevice*>(first));
    QVERIFY(form.windowTitle().endsWith(" *"));
    Key(form, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(k.Count(), 2);
    QVERIFY(k.Item(1)->AsMakro() && k.Item(1)->AsMakro()->IsPlainMakro());
    QVERIFY(k.Item(1)->Id != first->Id);
  }

  void NewAsksForAModifiedCircuitAndClearsIt() {
    TFormQEL form;
    form.show();
    QVERIFY(form.LoadStartFile(Sample("halfadder.qel").toStdString()));
    TGUIDeviceLst& k = *form.Window.Circuit;
    k.SetModified();
    TModalAnswers answers;
    answers.Then(Click(QMessageBox::Cancel, "Save modified File?"));
    Key(form, Qt::Key_N, Qt::ControlModifier);
    QVERIFY2(answers.Done(), answers.Report().constData());
    QTest::qWait(50);
    QCOMPARE(k.Count(), 2);
    answers.Then(Click(QMessageBox::No, "Save modified File?"));
    Key(form, Qt::Key_N, Qt::ControlModifier);
    QTRY_COMPARE(k.Count(), 0);  // the clear is a deferred job
    QVERIFY2(answers.Done(), answers.Report().constData());
    QCOMPARE(form.windowTitle(), QString("qel"));
    QVERIFY(!form.Action("ActionReLoad")->isEnabled());
    QVERIFY(!form.Action("ActionSaveAs")->isEnabled());
  }

  void SaveAsOntoAnExistingFileWritesOnlyOnYes() {
    QTemporaryDir dir;
    const QString target = dir.filePath("taken.qel");
    {
      QFile f(target);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("[general]\nold=1\n");
    }
    TFormQEL form;
    form.show();
    AndCircuit(form);
    TModalAnswers answers;
    answers.Then(Choose(target));
    answers.Then(Click(QMessageBox::No, "Overwrite existing"));
    form.Action("ActionSaveAs")->trigger();
    QVERIFY2(answers.Done(), answers.Report().constData());
    QCOMPARE(Contents(target), QByteArray("[general]\nold=1\n"));
    QVERIFY(form.Window.Circuit->WindowFileName.empty());
    QCOMPARE(form.windowTitle(), QString("qel *"));

    answers.Then(Choose(target));
    answers.Then(Click(QMessageBox::Yes, "Overwrite existing"));
    form.Action("ActionSaveAs")->trigger();
    QVERIFY2(answers.Done(), answers.Report().constData());
    QVERIFY(Contents(target).contains("[general]"));
    QVERIFY(!Contents(target).contains("old=1"));
    QCOMPARE(form.windowTitle(), "qel-" + target);
    // A name without extension gets ".qel"; no question for a new file.
    answers.Then(Choose(dir.filePath("fresh")));
    form.Action("ActionSaveAs")->trigger();
    QVERIFY2(answers.Done(), answers.Report().constData());
    QVERIFY(QFile::exists(dir.filePath("fresh.qel")));
    QVERIFY(form.windowTitle().endsWith("fresh.qel"));
  }

  void CutInOneWindowPastesInAnotherAndUndoRestoresPositions() {
    TFormQEL a, b;
    a.show();
    b.show();
    TGUIDeviceLst& ka = *a.Window.Circuit;
    TGUIDeviceLst& kb = *b.Window.Circuit;
    TNOR* g1 = AddGate(a, dkNor, 120, 80);
    TNOR* g2 = AddGate(a, dkNor, 240, 160);
    g2->In0->Source = g1->Out;
    TNOR* stays = AddGate(a, dkNor, 400, 300);
    g1->SetSelected(true);
    g2->SetSelected(true);
    ka.Current = g1;
    a.RefreshState();
    QVERIFY(a.Action("ActionCut")->isEnabled());
    QVERIFY(!a.Action("ActionUndo")->isEnabled());
    Key(a, Qt::Key_X, Qt::ControlModifier);
    QTRY_COMPARE(ka.Count(), 1);  // the deletion is a deferred job
    QCOMPARE(ka.Item(0), static_cast<TCustomDevice*>(stays));
    QVERIFY(a.Action("ActionUndo")->isEnabled());
    QVERIFY(a.Action("ActionPaste")->isEnabled());
    // The other window offers Paste once the program is activated again.
    b.ApplicationActivated();
    QVERIFY(b.Action("ActionPaste")->isEnabled());
    Key(b, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(kb.Count(), 2);
    QVERIFY(kb.Modified);
    QVERIFY(b.windowTitle().endsWith(" *"));
    auto* p1 = kb.Item(0)->AsGate();
    auto* p2 = kb.Item(1)->AsGate();
    QVERIFY(p1 && p2);
    QVERIFY(p2->In0->Source == p1->Out);  // wired among themselves as copied
    QCOMPARE(p2->Left - p1->Left, 120);
    QCOMPARE(p2->Top - p1->Top, 80);
    // Undo (Ctrl+Backspace as well as Ctrl+Z) brings the cut gates back where they were.
    a.activateWindow();
    Key(a, Qt::Key_Backspace, Qt::ControlModifier);
    QCOMPARE(ka.Count(), 3);
    std::vector<std::pair<int, int>> places;
    for (int i = 1; i < 3; ++i) places.emplace_back(ka.Item(i)->Left, ka.Item(i)->Top);
    std::sort(places.begin(), places.end());
    QCOMPARE(places, (std::vector<std::pair<int, int>>{{120, 80}, {240, 160}}));
    QVERIFY(!a.Action("ActionUndo")->isEnabled());
  }

  void UndoAfterADeleteJobRestoresTheElement() {
    TFormQEL form;
    form.show();
    TGUIDeviceLst& k = *form.Window.Circuit;
    TNOR* g = AddGate(form, dkNor, 208, 144);
    g->SetSelected(true);
    k.Current = g;
    form.RefreshState();
    k.Worker.Submit(pjDelete);  // what Del. and Ctrl+Delete hand to the worker
    QTRY_COMPARE(k.Count(), 0);
    form.RefreshState();
    QVERIFY(form.Action("ActionUndo")->isEnabled());
    Key(form, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(k.Count(), 1);
    QCOMPARE(k.Item(0)->Left, 208);
    QCOMPARE(k.Item(0)->Top, 144);
    QCOMPARE(k.Current, k.Item(0));  // a single element comes back current
  }

  void StatusTableOfTheAndCircuitCopiesItsText() {
    TFormQEL form;
    form.show();
    AndCircuit(form);
    QVERIFY(form.Action("ActionShowTruthTable")->isEnabled());
    TModalAnswers answers;
    QString title;
    answers.Then([&](QWidget* w) {
      auto* dialog = qobject_cast<TTruthTableDialog*>(w);
      if (!dialog) return false;
      title = dialog->windowTitle();
      QTest::keyClick(dialog->Grid(), Qt::Key_C, Qt::ControlModifier);
      QTest::keyClick(dialog->Grid(), Qt::Key_Escape);
      return true;
    });
    QApplication::clipboard()->clear();
    Key(form, Qt::Key_F3);
    QVERIFY2(answers.Done(), answers.Report().constData());
    QCOMPARE(title, QString(" Statustable "));
    QCOMPARE(QApplication::clipboard()->text(), QString("\tx1\tx0\t\ty0\r\n"
                                                        "0000h\t0\t0\t0000h\t0\r\n"
                                                        "0001h\t0\t1\t0000h\t0\r\n"
                                                        "0002h\t1\t0\t0000h\t0\r\n"
                                                        "0003h\t1\t1\t0001h\t1\r\n"));
    QVERIFY(!form.TruthTable->Visible);
  }

  void StatusTableMouseSortsAndSetsTheInput() {
    TFormQEL form;
    form.show();
    AndCircuit(form);
    TGUIDeviceLst& k = *form.Window.Circuit;
    TModalAnswers answers;
    bool menuOnHeader = true, setInputOffered = false;
    int firstRow = -1;
    answers.Then([&](QWidget* w) {
      auto* dialog = qobject_cast<TTruthTableDialog*>(w);
      if (!dialog) return false;
      TTruthTableGrid* grid = dialog->Grid();
      QWidget* view = grid->viewport();
      // A right click on the y0 header sorts descending and opens no menu.
      QTest::mouseClick(view, Qt::RightButton, {}, grid->CellRect(4, 0).center());
      menuOnHeader = grid->ContextMenu()->isVisible();
      firstRow = form.TruthTable->Table.Value(0, 1);
      // A right click on the first row opens the menu; its "Set Input" applies that row.
      QTest::mousePress(view, Qt::RightButton, {}, grid->CellRect(1, 1).center());
      setInputOffered = grid->ContextMenu()->isVisible() && grid->SetInputAction()->isEnabled();
      grid->ContextMenu()->hide();
      grid->SetInputAction()->trigger();
      QTest::keyClick(grid, Qt::Key_F3);
      return true;
    });
    Key(form, Qt::Key_F3);
    QVERIFY2(answers.Done(), answers.Report().constData());
    QVERIFY(!menuOnHeader);
    QCOMPARE(firstRow, 3);  // the only row with y0 = 1
    QVERIFY(setInputOffered);
    QCOMPARE(k.InputPanel->ReadValue(), 3);
    QCOMPARE(k.OutputPanel->ReadValue(), 1);
  }

  void StatusTableOfAGateOffersNoSetInput() {
    TFormQEL form;
    form.show();
    TNOR* gate = AndCircuit(form);
    form.Window.Circuit->Current = gate;
    TModalAnswers answers;
    QString title;
    bool enabled = true;
    answers.Then([&](QWidget* w) {
      auto* dialog = qobject_cast<TTruthTableDialog*>(w);
      if (!dialog) return false;
      title = dialog->windowTitle();
      TTruthTableGrid* grid = dialog->Grid();
      QTest::mousePress(grid->viewport(), Qt::RightButton, {}, grid->CellRect(0, 2).center());
      enabled = grid->SetInputAction()->isEnabled();
      grid->ContextMenu()->hide();
      // Enter and a double click do nothing here.
      QTest::keyClick(grid, Qt::Key_Return);
      QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(0, 4).center());
      dialog->close();
      return true;
    });
    Key(form, Qt::Key_F3, Qt::ControlModifier);
    QVERIFY2(answers.Done(), answers.Report().constData());
    QCOMPARE(title, QString(" Statustable AND"));
    QVERIFY(!enabled);
    QCOMPARE(form.Window.Circuit->InputPanel->ReadValue(), 0);
  }

  void TheGateMenuEntryShowsTheGateTable() {
    TFormQEL form;
    form.show();
    TNOR* gate = AndCircuit(form);
    QMenu* menu = form.PrepareContextMenu("popChangeKind", gate);
    QAction* entry = menu->findChild<QAction*>("Truthtable3");
    QVERIFY(entry && entry->isEnabled());
    TModalAnswers answers;
    QString title;
    answers.Then([&](QWidget* w) {
      auto* dialog = qobject_cast<TTruthTableDialog*>(w);
      if (!dialog) return false;
      title = dialog->windowTitle();
      dialog->close();
      return true;
    });
    entry->trigger();
    QVERIFY2(answers.Done(), answers.Report().constData());
    QCOMPARE(title, QString(" Statustable AND"));
  }

  void AStatusTableOfElevenInputsIsAskedFor() {
    TFormQEL form;
    form.show();
    for (int i = 0; i < 11; ++i) form.Window.Inputs->AddClamp(true);
    form.Window.Inputs->AddClamp(false);
    form.RefreshState();
    TModalAnswers answers;
    answers.Then(Click(QMessageBox::No));
    Key(form, Qt::Key_F3);
    QVERIFY2(answers.Done(), answers.Report().constData());
    QCOMPARE(answers.Texts.size(), 1);
    QVERIFY(!form.TruthTable->Visible);
  }

  void PicturesOfTheAdderTable() {
    TFormQEL form;
    form.show();
    QVERIFY(form.LoadStartFile(Sample("adder4.qel").toStdString()));
    const QString folder = qEnvironmentVariableIsSet("QEL_GUI_TEST_PICTURES")
                               ? qEnvironmentVariable("QEL_GUI_TEST_PICTURES")
                               : QString();
    QTemporaryDir dir;
    const QString base = folder.isEmpty() ? dir.path() : folder;
    QImage plain, selected;
    QSize size;
    TModalAnswers answers;
    answers.Then([&](QWidget* w) {
      auto* dialog = qobject_cast<TTruthTableDialog*>(w);
      if (!dialog) return false;
      size = dialog->size();
      TTruthTableGrid* grid = dialog->Grid();
      plain = dialog->grab().toImage();
      plain.save(base + "/table-adder4.png");
      // Rows 3 to 6 dragged over, then scrolled right.
      QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 3).center());
      QMouseEvent move(QEvent::MouseMove, QPointF(grid->CellRect(1, 6).center()),
                       grid->viewport()->mapToGlobal(QPointF(grid->CellRect(1, 6).center())),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(grid->viewport(), &move);
      QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 6).center());
      selected = dialog->grab().toImage();
      selected.save(base + "/table-adder4-selected.png");
      grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
      dialog->grab().save(base + "/table-adder4-right.png");
      dialog->close();
      return true;
    });
    Key(form, Qt::Key_F3);
    QVERIFY2(answers.Done(), answers.Report().constData());
    QCOMPARE(size, QSize(344, 325));
    QCOMPARE(form.TruthTable->Table.RowCount(), 513);  // 9 inputs
    QCOMPARE(form.TruthTable->SelTop, 3);
    QCOMPARE(form.TruthTable->SelBottom, 6);
    // Before any click nothing is highlighted; afterwards the dragged rows are light grey.
    auto greyAt = [](const QImage& image, int y) {
      return image.pixelColor(8, y) == QColor(0xF0, 0xF0, 0xF0);
    };
    const int row3 = 16 * 3 + 8;
    QVERIFY(!greyAt(plain, row3));
    QVERIFY(greyAt(selected, row3));
    QVERIFY(!greyAt(selected, 16 * 8 + 8));
    // The header has its line along the bottom.
    bool line = false;
    for (int x = 0; x < plain.width(); ++x) line = line || plain.pixelColor(x, 15) != Qt::white;
    QVERIFY(line);
  }

  void AReadOnlyFileKeepsItsMarkAndOffersSaving() {
    QTemporaryDir dir;
    const QString file = dir.filePath("ro.qel");
    QVERIFY(QFile::copy(Sample("halfadder.qel"), file));
    TFormQEL form;
    form.show();
    TModalAnswers answers;
    answers.Then(Choose(file, true));
    form.Action("ActionOpen")->trigger();
    TGUIDeviceLst& k = *form.Window.Circuit;
    QTRY_COMPARE(k.WindowFileName, Std(file));
    QCOMPARE(form.windowTitle(), "qel-" + file + " r/o");
    form.Action("ActionCreateINClamp")->trigger();
    QCOMPARE(form.windowTitle(), "qel-" + file + " r/o");
    // Saving under its own name is refused; the file stays as it was.
    const QByteArray before = Contents(file);
    answers.Then(Choose(file));
    answers.Then(Click(QMessageBox::No, "readonly"));
    form.Action("ActionSaveAs")->trigger();
    QVERIFY2(answers.Done(), answers.Report().constData());
    QCOMPARE(Contents(file), before);
    // The edit is still offered for saving before the window closes.
    answers.Then(Click(QMessageBox::Cancel, "Save modified File?"));
    QVERIFY(!form.close());
    QVERIFY2(answers.Done(), answers.Report().constData());
    k.Modified = false;
  }

  void ClosingAModifiedCircuitAsksAndCancelKeepsIt() {
    TFormQEL form;
    form.show();
    AndCircuit(form);
    QVERIFY(form.Window.Circuit->Modified || (form.Window.Circuit->SetModified(), true));
    TModalAnswers answers;
    answers.Then(Click(QMessageBox::Cancel, "Save modified File?"));
    QVERIFY(!form.close());
    QVERIFY2(answers.Done(), answers.Report().constData());
    QVERIFY(form.isVisible());
    QCOMPARE(form.Window.Circuit->Count(), 1);
    QVERIFY(!form.Ctx.Closing);
    answers.Then(Click(QMessageBox::No, "Save modified File?"));
    QVERIFY(form.close());
    QVERIFY2(answers.Done(), answers.Report().constData());
  }

  void FilesThatAreNoCircuitsLeaveTheWindowUsable_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("picture") << "png";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("folder") << "folder";
  }

  void FilesThatAreNoCircuitsLeaveTheWindowUsable() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = dir.filePath("bad.qel");
    if (kind == "png") {
      QImage image(8, 8, QImage::Format_RGB32);
      image.fill(Qt::red);
      QVERIFY(image.save(path, "PNG"));
    } else if (kind == "empty") {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
    } else {
      QVERIFY(QDir(dir.path()).mkdir("bad.qel"));
    }
    TFormQEL form;
    form.show();
    QVERIFY(form.LoadStartFile(Sample("halfadder.qel").toStdString()));
    TGUIDeviceLst& k = *form.Window.Circuit;
    // Through the recent-file entry, as a deferred load.
    form.Window.RecentFiles = {path.toStdString()};
    TModalAnswers answers;
    if (kind != "empty") answers.Then(Click(QMessageBox::Ok));
    form.MainMenuOf("File1")->popup(QPoint(0, 0));
    QAction* recent = form.MainMenuOf("File1")->findChild<QAction*>("LastFile0");
    form.MainMenuOf("File1")->hide();
    QVERIFY(recent && recent->isEnabled());
    recent->trigger();
    if (kind == "empty") {
      // An empty file is an empty circuit of that name.
      QTRY_COMPARE(k.WindowFileName, Std(path));
      QCOMPARE(k.Count(), 0);
    } else {
      QTRY_VERIFY2(answers.Done(), answers.Report().constData());
      QTest::qWait(50);
      // Refused with a reason: the circuit shown stays, under its own name.
      QCOMPARE(k.Count(), 2);
      QVERIFY(QString::fromStdString(k.WindowFileName).endsWith("halfadder.qel"));
      QCOMPARE(answers.Texts.size(), 1);
      QCOMPARE(Contents(Sample("halfadder.qel")).isEmpty(), false);
    }
    // The window goes on working: a sample loads.
    QVERIFY(form.LoadStartFile(Sample("fulladder.qel").toStdString()));
    QVERIFY(k.Count() > 0);
    QVERIFY(form.windowTitle().endsWith("fulladder.qel"));
  }

  void FilesChangedOutsideAreOfferedOnActivation() {
    QTemporaryDir dir;
    const QString adder = dir.filePath("adder4.qel");
    const QString macro = dir.filePath("fulladder.qel");
    QVERIFY(QFile::copy(Sample("adder4.qel"), adder));
    QVERIFY(QFile::copy(Sample("fulladder.qel"), macro));
    TFormQEL form;
    form.show();
    QVERIFY(form.LoadStartFile(adder.toStdString()));
    TModalAnswers answers;
    form.ApplicationActivated();  // nothing changed: no question
    QVERIFY(answers.Texts.isEmpty());
    // The macro elements' file is changed by another program.
    std::filesystem::last_write_time(
        macro.toStdString(),
        std::filesystem::last_write_time(macro.toStdString()) + std::chrono::seconds(30));
    answers.Then(Click(QMessageBox::No, "fulladder.qel changed. Reload all?"));
    form.ApplicationActivated();
    QVERIFY2(answers.Done(), answers.Report().constData());
    form.ApplicationActivated();  // answered once is enough
    QCOMPARE(answers.Texts.size(), 1);
    // The file goes away; a double click on a macro element says so.
    TGUIDeviceLst& k = *form.Window.Circuit;
    TCustomDevice* element = k.Item(0);
    QVERIFY(element->IsMakro());
    k.Current = element;
    QVERIFY(QFile::remove(macro));
    answers.Then(Click(QMessageBox::Ok, "not found."));
    form.Window.OpenInNewWindow(element->AsMakro()->FileName);
    QVERIFY2(answers.Done(), answers.Report().constData());
    QVERIFY(answers.Texts.back().contains("fulladder.qel"));
  }

  void AnEditorThatCannotRunIsReported() {
    TFormQEL form;
    form.show();
    QVERIFY(form.LoadStartFile(Sample("halfadder.qel").toStdString()));
    form.Window.Files->Editor = "/nonexistent/editor";
    QVERIFY(form.Action("ActionShowFileSource")->isEnabled());
    TModalAnswers answers;
    answers.Then(Click(QMessageBox::Ok, "could not be executed"));
    form.Action("ActionShowFileSource")->trigger();
    QVERIFY2(answers.Done(), answers.Report().constData());
  }

  void AMissingStartFileIsReportedInTheStatusBar() {
    TFormQEL form;
    form.StartArguments = {"/nonexistent/adder.txt"};
    form.show();
    QCOMPARE(QString::fromStdString(form.Host.StatusField(0)), QString("adder.txt not found."));
    QCOMPARE(form.Window.Circuit->Count(), 0);
    QCOMPARE(form.windowTitle(), QString("qel"));
  }

 private:
  QTemporaryDir fHome;
};

QTEST_MAIN(FileTest)
#include "file_test.moc"
