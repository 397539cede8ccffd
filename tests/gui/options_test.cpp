// The program that remembers, end to end under the offscreen platform: the options dialog,
// qel.ini written on closing and read at the next start, the first start of a fresh
// installation, and the shortcuts of the predefined input words.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/clamppanel.h"
#include "core/makro.h"
#include "core/nor.h"
#include "editor/selection.h"
#include "gui/canvaswidget.h"
#include "gui/ulanguage.h"
#include "gui/uoptions.h"
#include "gui/uqel.h"
#include "platform/inifile.h"

using namespace qel;

namespace {

// Acts on the next modal window that shows up (within two seconds), then lets exec return.
void WhenModal(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
    QWidget* w = QApplication::activeModalWidget();
    if (w && w->isVisible()) {
      timer->stop();
      timer->deleteLater();
      act(w);
    } else if (++*tries > 100) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(20);
}

std::vector<std::string> Keys(const std::string& file, const char* section) {
  return TIniFile(file).ReadSection(section);
}

}  // namespace

class OptionsTest : public QObject {
  Q_OBJECT

  QTemporaryDir fHome;
  int fRun = 0;

  // A fresh installation: a program folder with Samples and the marker, qel.ini elsewhere.
  TConfigPlaces NewPlaces(bool marker) {
    const std::string root = fHome.path().toStdString() + "/run" + std::to_string(++fRun);
    TConfigPlaces p;
    p.ProgramFolder = root + "/prog/";
    p.ConfigFile = root + "/home/qel.ini";
    p.DocumentsFolder = root + "/docs";
    p.SamplesFolder = p.ProgramFolder + "Samples";
    p.MarkerFile = p.ProgramFolder + "qel.d";
    std::filesystem::create_directories(p.SamplesFolder);
    std::filesystem::create_directories(root + "/home");
    std::filesystem::create_directories(p.DocumentsFolder);
    if (marker) std::ofstream(p.MarkerFile) << "";
    return p;
  }

  static void Start(TFormQEL& form, const TConfigPlaces& places) {
    form.Places = places;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
  }

 private slots:
  void initTestCase() { qputenv("QEL_HOME", fHome.path().toUtf8()); }

  void CloseRestoresTheDialogAndOkWritesEveryKey() {
    const TConfigPlaces places = NewPlaces(false);
    TFormQEL form;
    Start(form, places);
    TFormOptions& o = *form.Options();
    QCOMPARE(o.ProjectPath(), places.DocumentsFolder);
    QCOMPARE(o.ProjectLibraryPath(), places.SamplesFolder);
    QCOMPARE(o.EditApplicationPath->text().toStdString() + "/", places.ProgramFolder);
    QVERIFY(form.Action("ActionShowOptions")->isEnabled());
    QVERIFY(form.Action("ActionSaveINI")->isEnabled());

    bool okAtOpen = true, okAfterEdit = false;
    WhenModal([&](QWidget*) {
      okAtOpen = o.ButtonOk->isEnabled();
      o.EditProjectPath->setText("/somewhere/else");
      o.CheckBoxCreateBackupFiles->setChecked(false);
      okAfterEdit = o.ButtonOk->isEnabled();
      o.ButtonCancel->click();
    });
    form.Commands.Execute("ActionShowOptions");
    QVERIFY(!okAtOpen);
    QVERIFY(okAfterEdit);
    QCOMPARE(o.ProjectPath(), places.DocumentsFolder);
    QVERIFY(o.CheckBoxCreateBackupFiles->isChecked());
    QVERIFY(!std::filesystem::exists(places.ConfigFile));  // Close writes nothing

    // Esc closes it the same way.
    WhenModal([&](QWidget* w) {
      o.EditLibraryPath->setText("/typed");
      QTest::keyClick(w, Qt::Key_Escape);
    });
    form.Commands.Execute("ActionShowOptions");
    QCOMPARE(o.LibraryPath(), places.DocumentsFolder);

    // A folder from the browser; Ok takes it and writes the configuration in full.
    std::string title, prompt;
    o.BrowseFolder = [&](const std::string& t, const std::string& p, const std::string&) {
      title = t;
      prompt = p;
      return places.DocumentsFolder + "/project";
    };
    WhenModal([&](QWidget*) {
      o.ButtonProjectPath->click();
      o.ButtonOk->click();
    });
    form.Commands.Execute("ActionShowOptions");
    QCOMPARE(title, std::string("Projectpath"));
    QCOMPARE(prompt, std::string("Path to current Projectfiles:"));
    QCOMPARE(form.Ctx.Settings.ProjectPath, places.DocumentsFolder + "/project");
    QCOMPARE(form.Ctx.Settings.LastFolder, places.DocumentsFolder + "/project");
    QCOMPARE(Keys(places.ConfigFile, "cfg").size(), std::size_t{23});
    QCOMPARE(TIniFile(places.ConfigFile).ReadString("cfg", "Projectpath", ""),
             places.DocumentsFolder + "/project");
    form.close();
  }

  void ClosingWritesTheAlwaysWrittenKeysAndASecondStartRestores() {
    const TConfigPlaces places = NewPlaces(false);
    {
      TFormQEL form;
      Start(form, places);
      form.Window.AddRecentFile("/b.qel");
      form.Window.AddRecentFile("/a.qel");
      form.Commands.Execute("ActionToggleSnapGrid");  // not stored: the box is unticked
      form.close();
      QCOMPARE(Keys(places.ConfigFile, "cfg"),
               (std::vector<std::string>{"AppVer", "FrmVer", "IOD", "WIO", "StoCfg"}));
      QCOMPARE(Keys(places.ConfigFile, "files"),
               (std::vector<std::string>{"f0", "f1", "LMF", "lff"}));
      // No port library beside this program: port I/O is off, its elements are not offered,
      // and later starts do not look for the library again.
      QCOMPARE(TIniFile(places.ConfigFile).ReadInteger("cfg", "WIO", 0), -1);
      QVERIFY(!form.PortIO);
      for (QAction* a : form.PrepareContextMenu("popInsert", nullptr)->actions())
        if (a->objectName() == "Ins13" || a->objectName() == "Ins14") QVERIFY(!a->isVisible());
    }
    {
      TFormQEL form;
      Start(form, places);
      QCOMPARE(form.Window.RecentFiles, (std::vector<std::string>{"/a.qel", "/b.qel"}));
      QVERIFY(form.Commands.Checked("ActionToggleSnapGrid"));
      form.Options()->CheckBoxStoreConfiguration->setChecked(true);
      form.Commands.Execute("ActionToggleSnapGrid");
      form.Commands.Execute("ActionToggleUseColoredConns");
      form.Commands.Execute("ActionToggleStatusBar");
      form.Commands.Execute("ActionBKGblack");
      form.close();
    }
    TFormQEL form;
    Start(form, places);
    QVERIFY(!form.Commands.Checked("ActionToggleSnapGrid"));
    QVERIFY(!form.Window.Circuit->View.SnapGrid);
    QVERIFY(form.Window.Circuit->View.ColoredConnections);
    QVERIFY(!form.statusBar()->isVisible());
    QVERIFY(form.Commands.Checked("ActionBKGblack"));
    QVERIFY(!form.Commands.Checked("ActionBKGgray"));
    QVERIFY(form.Options()->CheckBoxStoreConfiguration->isChecked());
    form.close();
  }

  void AnUnreadableConfigurationStartsWithTheDefaults() {
    const TConfigPlaces places = NewPlaces(false);
    std::filesystem::create_directories(places.ConfigFile);  // a folder where the file belongs
    TFormQEL form;
    Start(form, places);
    QVERIFY(form.Commands.Checked("ActionBKGgray"));  // the program starts gray
    QVERIFY(form.Options()->CheckBoxCreateBackupFiles->isChecked());
    QVERIFY(form.Ctx.Settings.CreateBackupFiles);
    form.close();
    QVERIFY(std::filesystem::is_directory(places.ConfigFile));
  }

  void TheFirstStartWelcomesAndTheSecondDoesNot() {
    const TConfigPlaces places = NewPlaces(true);
    QString box;
    {
      TFormQEL form;
      WhenModal([&](QWidget* w) {
        if (auto* b = qobject_cast<QMessageBox*>(w)) {
          box = b->text();
          b->button(QMessageBox::Ok)->click();
        }
      });
      Start(form, places);
      QVERIFY(form.Welcomed);
      QTRY_VERIFY(!box.isEmpty());  // the box comes once the window shows
      QVERIFY2(box.contains("qel [V.2.1.3.1]") && box.contains("Corvane"), qPrintable(box));
      TGUIDeviceLst& k = *form.Window.Circuit;
      QVERIFY(k.StartHintActive);
      QVERIFY(!k.StartHint.empty());
      QCOMPARE(form.Ctx.Settings.LastFolder, places.SamplesFolder);
      QCOMPARE(form.Ctx.Settings.ProjectLibraryPath, places.SamplesFolder);
      QCOMPARE(TIniFile(places.ConfigFile).ReadString("cfg", "Projectlibrarypath", ""),
               places.SamplesFolder);  // written in full
      // The hint goes with the first element.
      form.Commands.Execute("ActionCreateDevice");
      form.RefreshState();
      QVERIFY(!k.StartHintActive);
      form.Window.Circuit->Modified = false;
      form.close();
    }
    TFormQEL form;
    form.Host.EchoErrorsOnly = true;  // a box would not block, but none may come at all
    Start(form, places);
    QVERIFY(!form.Welcomed);
    QVERIFY(!form.Window.Circuit->StartHintActive);
    form.close();
  }

  void PredefinedWordsHaveTheirShortcuts() {
    const TConfigPlaces places = NewPlaces(false);
    TFormQEL form;
    Start(form, places);
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_3, Qt::AltModifier);
    QCOMPARE(form.Host.StatusField(0), form.Ctx.Msgs.Get(27));
    form.Host.SetStatusField(0, "");
    QTest::keyClick(&form, Qt::Key_3, Qt::ControlModifier);
    QCOMPARE(form.Host.StatusField(0), form.Ctx.Msgs.Get(29));
    form.Commands.Execute("ActionCreateINClamp");
    form.Commands.Execute("ActionCreateINClamp");
    form.Commands.Execute("ActionCreateINClamp");
    TClampPanel& in = *form.Window.Circuit->InputPanel;
    form.Window.Inputs->PredefinedInputs[2] = 6;
    in.WriteValue(7);
    QTest::keyClick(&form, Qt::Key_2, Qt::AltModifier);
    QCOMPARE(in.ReadValue(), 1);
    QTest::keyClick(&form, Qt::Key_2, Qt::AltModifier);
    QCOMPARE(in.ReadValue(), 6);
    // Ctrl+digit asks for the word.
    WhenModal([](QWidget* w) {
      if (auto* edit = w->findChild<QLineEdit*>()) edit->setText("5");
      QTest::keyClick(w, Qt::Key_Return);
    });
    QTest::keyClick(&form, Qt::Key_4, Qt::ControlModifier);
    QCOMPARE(form.Window.Inputs->PredefinedInputs[4], 5);
    QCOMPARE(in.ReadValue(), 5);
    form.Window.Circuit->Modified = false;
    form.close();
  }

  void MacroMenusClampPopupAndInactiveClicks() {
    const TConfigPlaces places = NewPlaces(false);
    TFormQEL form;
    Start(form, places);
    form.resize(900, 700);
    QVERIFY(form.LoadStartFile((std::string(QEL_SAMPLES) + "/adder4.qel")));
    TGUIDeviceLst& k = *form.Window.Circuit;
    std::vector<TMAKRO*> makros;
    for (TCustomDevice* d : k.Items())
      if (d->IsMakro() && d->AsMakro()->IsPlainMakro()) makros.push_back(d->AsMakro());
    QVERIFY(makros.size() >= 2);
    // "Wide Clamplabels" on the current element takes the selected ones along.
    SelectDevice(k, makros[0]);
    makros[1]->SetSelected(true);
    form.RefreshState();
    form.Commands.Execute("ActionToggleWideMakroLabels");
    QVERIFY(makros[0]->WideLabels);
    QVERIFY(makros[1]->WideLabels);
    // The macro menu offers Open and Show qel-File for an element with a file name.
    QMenu* menu = form.PrepareContextMenu("popMakro", makros[0]);
    for (QAction* a : menu->actions())
      if (EntryName(a) == "popMakroOpen") QVERIFY(a->isEnabled());
    QVERIFY(form.Commands.Enabled("ActionShowMakroSource"));
    // The clamp popup's predefined entries are plain "#n", the main menu's show the words.
    QMenu* popup = form.ContextMenuOf("popInClamps")->findChild<QMenu*>("Predefinedinputs2");
    QVERIFY(popup);
    // Entries keep the names they were built with beside their language component names.
    auto built = [](QMenu* parent, const char* name) -> QMenu* {
      for (QMenu* m : parent->findChildren<QMenu*>())
        if ((m->property("entry").isValid() ? m->property("entry").toString() : m->objectName()) ==
            name)
          return m;
      return nullptr;
    };
    QMenu* apply = built(popup, "Set1");
    QVERIFY(apply);
    emit apply->aboutToShow();
    QCOMPARE(apply->actions().at(2 + 3)->text(), QString("#3"));
    QMenu* mainApply = built(form.MainMenuOf("Element1"), "Set1");
    QVERIFY(mainApply);
    emit mainApply->aboutToShow();
    QVERIFY(mainApply->actions().at(2 + 3)->text().startsWith("#3 ("));
    // While another program is active a click on an element does nothing.
    TCustomDevice* other = makros[1];
    QWidget* view = form.Canvas()->viewport();
    // Between its two clamp panels.
    const QPoint at(k.Board->Left + other->Left + other->Width / 2,
                    k.Board->Top + other->Top + other->Height / 2);
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    QVERIFY(k.Current != other);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    QCOMPARE(k.Current, other);
    form.Window.Circuit->Modified = false;
    form.close();
  }
};

QTEST_MAIN(OptionsTest)
#include "options_test.moc"
