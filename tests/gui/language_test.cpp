// The main window and the language choice window in a language: every component a language
// file addresses exists, the texts arrive where they belong, and the German file we ship is
// complete.

#include "editor/language.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <fstream>
#include <sstream>

#include "core/msgs.h"
#include "editor/commands.h"
#include "gui/prvw.h"
#include "gui/ufileinfo.h"
#include "gui/ulangchoice.h"
#include "gui/ulanguage.h"
#include "gui/umemo.h"
#include "gui/uqel.h"
#include "platform/cp1252.h"
#include "platform/inifile.h"

using namespace qel;

namespace {

// The main window's component names besides its actions, as a language file addresses them.
const char* const kMainWindowNames[] = {
    // main menu
    "File1", "New1", "Open1", "Save2", "Save1", "Reload1", "OpencurrElement1", "ShowFileSource1",
    "Fileinfo1", "TruthTable1", "NewWindow1", "Print1", "Options1", "StoreConfiguration1",
    "LastFile0", "LastFile1", "LastFile2", "LastFile3", "CloseAll1", "Exit2", "Edit1", "Undo1",
    "Cut1", "Copy1", "Paste1", "Markall1", "Find1", "Backgroundtext1", "View1", "Snapgrid1",
    "ToggleSingleclamps2", "ShowToolBar1", "ShowToolbarcaptions1", "ShowStatusbar1",
    "UseColoredConn1", "TogglewideClamplabels1", "Clampcoloring1", "Bkgwhite1", "Bkggray1",
    "Bkgblack1", "Element1", "Clock1", "ClockEvents1", "CrtI1", "DelI1", "Create1", "InsType1",
    "LoadElement1", "Loadlast1", "Delete1", "CrtO1", "DelO1", "SetInput1", "SetidleInput1",
    "ToggleInput1", "Predefinedinputs1", "Define1", "Define2", "N110", "N111", "N210", "N31", "N41",
    "N51", "N61", "N71", "N81", "N91", "Set1", "Apply1", "N01", "N112", "N211", "N32", "N42", "N52",
    "N62", "N72", "N82", "N92", "Windows1", "NewWindow2", "Minimizeall1", "Restoreall1",
    "CloseAll2", "N10", "Help1", "N20",
    // insert menu
    "Insert1", "nor1", "nand1", "or1", "and1", "xor1", "Source1", "Meter1", "SevenSegments1",
    "RAM1", "ShiftRegister1", "Random1", "Clamp1", "ParInput1", "ParOutput1", "Load1", "Loadlast2",
    "Del3", "ChangeDigits1", "Changememory1", "ToggleLabels1", "SendtoBackground1", "Info1",
    "Backgroundtext2", "ToggleSingleclamps1", "ToggleSingleclampVisibility1",
    "TogglecurrClampdirection1",
    // change-kind menu
    "Insert2", "nor2", "nand2", "or2", "and2", "xor2", "Truthtable3", "Del1", "SendtoBackground2",
    "Info2",
    // macro menu
    "popMakroCaption", "popMakroOpen", "ShowFile1", "Truthtable2", "WideClamplabels1", "Del2",
    "Loadlast3", "SendtoBackground3", "Info3",
    // clock menu
    "Single1", "Heaviest1", "Heavy1", "Fastest1", "Faster1", "Default1", "Slower1", "Slowest1",
    "SetInput2", "SetidleInput2",
    // input and output clamp menus
    "extInClamps1", "Clock2", "SetidleInput3", "SetInput3", "ToggleInput2", "Predefinedinputs2",
    "Define3", "Define4", "N02", "N113", "N212", "N38", "N43", "N53", "N63", "N73", "N83", "N93",
    "Apply2", "Apply3", "N03", "N114", "N213", "N310", "N44", "N54", "N64", "N74", "N84", "N94",
    "Insx1", "Delx1", "ExtOutClamps1", "Insy1", "Dely1",
    // tool bar
    "ToolButton1", "ToolButton2", "ToolButtonSave", "ToolButton8", "ToolButton9",
    "ToolButtonPaiste", "ToolButtonClock", "ToolButton12", "ToolButton15", "ToolButton4",
    "ToolButton18", "ToolButton5", "ToolButton14", "ToolButton16"};

// Names a language file gives the other windows' components.
const char* const kOptionsNames[] = {"FormOptions",
                                     "EditProjectPath",
                                     "ButtonProjectPath",
                                     "EditLibraryPath",
                                     "ButtonLibraryPath",
                                     "EditProjectLibraryPath",
                                     "ButtonProjectLibrary",
                                     "EditApplicationPath",
                                     "CheckBoxUseNewWindows",
                                     "CheckBoxCreateBackupFiles",
                                     "CheckBoxStoreConfiguration",
                                     "ButtonOk",
                                     "ButtonCancel"};

// Builds the folder of the shipped language files from the QEL_LANGUAGES macro; the German file is
// read from there and is never written.
QString Languages() { return QStringLiteral(QEL_LANGUAGES); }

// Binary mode writes the "\r\n" line ends and the literal's bytes exactly as given, so the text
// mode of the platform adds no second CR. The temporary stream is flushed and closed at the end of
// the statement, before the file is read.
void WriteFile(const QString& path, const std::string& text) {
  std::ofstream(path.toStdString(), std::ios::binary) << text;
}

// Finds a tool button by its object name and returns null when none matches.
QToolButton* ToolButton(TFormQEL& form, const char* name) {
  return form.findChild<QToolButton*>(name);
}

}  // namespace

// Each private slot runs as one test, in the order declared, with cleanup after every slot.
class LanguageTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs after each slot and sets a default TLanguage again, so a language chosen by one test
  // cannot reach the windows of the next.
  void cleanup() { SetRunLanguage(TLanguage()); }

  // Every name in kMainWindowNames must match at least one child of any type. Every command
  // definition must also have a QAction of that name. The name is converted with its explicit
  // length.
  void EveryComponentNameExists() {
    TFormQEL form;
    QCOMPARE(form.objectName(), QString("FormQEL"));
    for (const char* name : kMainWindowNames)
      QVERIFY2(!form.findChildren<QObject*>(name).isEmpty(), name);
    for (const TCommandDef& c : CommandDefs())
      QVERIFY2(form.findChild<QAction*>(QString::fromUtf8(c.Name.data(), c.Name.size())),
               c.Name.data());
    // Each entry carries one name: a language file reaches exactly the entry it names.
    QCOMPARE(form.findChildren<QAction*>("Clock2").size(), 1);
    QCOMPARE(form.findChildren<QToolButton*>("ToolButtonClock").size(), 1);
  }

  // A language folder holding exactly one file: captions go in [UQELCaps] and messages in
  // [UQELMsgs]. A key ending in "Hint" gives the tool tip, and a backslash in a caption becomes a
  // line break.
  void OneFileIsTakenAndAppliedToTheWindow() {
    QTemporaryDir dir;
    // The quotes around Msg14 keep its leading space, so the title after the change reads "qel
    // geändert", with the product word and then the message.
    WriteFile(dir.filePath("Deutsch.LGF"),
              "[UQELCaps]\r\nFormQEL=Schaltungen\r\nFile1=&Datei\r\nNew1=&Neu\r\n"
              "ActionNew=Neu\r\nActionNewHint=Neue Schaltung\r\nToolButton1=Line one\\Line two\r\n"
              "nor1=NOR-Gatter\r\nHeavy1=Schneller\r\nDefine2=Festlegen:\r\nInsert2=Ändern in:\r\n"
              "[UQELMsgs]\r\nMsg14=\" geändert\"\r\n");
    // With a single .LGF file Choose takes it directly, so the callback that would ask the user
    // must not run and asked stays false.
    bool asked = false;
    SetRunLanguage(TLanguage::Choose({}, dir.path().toStdString() + "/", [&](const auto&) {
      asked = true;
      return std::string();
    }));
    // The form is built after SetRunLanguage, so its texts come from the chosen file; a form made
    // earlier would keep the built-in ones.
    TFormQEL form;
    QVERIFY(!asked);
    QCOMPARE(form.windowTitle(), QString("Schaltungen"));
    QCOMPARE(form.MainMenuOf("File1")->title(), QString("&Datei"));
    QCOMPARE(form.findChild<QAction*>("New1")->text(), QString("&Neu"));
    QCOMPARE(form.Action("ActionNew")->toolTip(), QString("Neue Schaltung"));
    QCOMPARE(ToolButton(form, "ToolButton1")->text(), QString("Line one\nLine two"));
    QCOMPARE(form.findChild<QAction*>("nor1")->text(), QString("NOR-Gatter"));
    QCOMPARE(form.findChild<QAction*>("Heavy1")->text(), QString("Schneller"));
    QCOMPARE(form.findChild<QAction*>("Insert2")->text(), QString("Ändern in:"));
    // A state change of the command leaves the button's own caption alone.
    form.Commands.SetEnabled("ActionNew", false);
    // Turning the command back on must not write its own caption over the tool button's translated
    // text.
    form.Commands.SetEnabled("ActionNew", true);
    QCOMPARE(ToolButton(form, "ToolButton1")->text(), QString("Line one\nLine two"));
    // The predefined-input menu is refilled when it opens and keeps its translated title.
    QMenu* define = form.findChild<QMenu*>("Define1");
    // Emitting aboutToShow acts as if the menu were opened, which rebuilds its entries. Define2
    // and the N91 entry must both survive the rebuild.
    emit define->aboutToShow();
    QCOMPARE(form.findChild<QAction*>("Define2")->text(), QString("Festlegen:"));
    QVERIFY(form.findChild<QAction*>("N91"));
    // Messages of the file replace the built-in ones.
    form.Commands.Execute("ActionCreateINClamp");
    // Creating an input clamp modifies the circuit, and the title then carries the translated
    // Msg14 in place of the built-in text.
    QCOMPARE(form.windowTitle(), QString("qel geändert"));
  }

  // [UQELConst] Msg4 replaces the product word. The same value reaches Ctx.Consts.Product, the
  // window title and the application name. No chooser is passed because the single file is taken
  // without asking.
  void ProductWordNamesTheWindow() {
    QTemporaryDir dir;
    WriteFile(dir.filePath("Deutsch.LGF"), "[UQELConst]\r\nMsg4=abc\r\n");
    SetRunLanguage(TLanguage::Choose({}, dir.path().toStdString() + "/", nullptr));
    TFormQEL form;
    QCOMPARE(form.Ctx.Consts.Product, std::string("abc"));
    QCOMPARE(form.windowTitle(), QString("abc"));
    QCOMPARE(QCoreApplication::applicationName(), QString("abc"));
  }

  // The choice window puts "<Default>" first and then the given names in their order, so "Deutsch"
  // is index 1 and "English" index 2, with index 0 selected at the start.
  void ChoiceWindowListsTheFilesAfterDefault() {
    TFormLang form({"Deutsch", "English"});
    QCOMPARE(form.windowTitle(), QString("plan"));
    QCOMPARE(form.List()->count(), 3);
    QCOMPARE(form.List()->itemText(0), QString("<Default>"));
    QCOMPARE(form.List()->itemText(1), QString("Deutsch"));
    QCOMPARE(form.List()->itemText(2), QString("English"));
    QCOMPARE(form.List()->currentIndex(), 0);

    // Esc keeps the built-in texts, whatever is selected.
    form.List()->setCurrentIndex(1);
    // A zero-delay timer fires only once exec has started its modal loop, so the key press reaches
    // the open dialog.
    QTimer::singleShot(0, &form, [&form] { QTest::keyClick(&form, Qt::Key_Escape); });
    form.exec();
    // Esc gives an empty choice even though "Deutsch" was selected.
    QCOMPARE(form.Chosen(), std::string());

    // Choosing an entry moves to "Ok"; Enter takes the entry.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.List()->setCurrentIndex(2);
    // Activating an entry moves the focus to Ok. The null focus widget is also accepted, for a
    // platform where no widget holds focus.
    emit form.List()->activated(2);
    QVERIFY(form.OkButton()->hasFocus() || QApplication::focusWidget() == nullptr);
    QTimer::singleShot(0, &form, [&form] { QTest::keyClick(form.OkButton(), Qt::Key_Return); });
    form.exec();
    // Enter on Ok takes the selected entry, index 2, and Chosen returns its text.
    QCOMPARE(form.Chosen(), std::string("English"));
  }

  // Reads the shipped file as raw bytes, so neither line ends nor encoding are converted before
  // they are checked.
  void GermanFileIsComplete() {
    const std::string path = (Languages() + "/Deutsch.LGF").toStdString();
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    QVERIFY(!text.empty());
    // CP1252 with CR LF lines, as the other program's files are written.
    QVERIFY(!IsValidUtf8(text));
    // Every LF must follow a CR. The i > 0 test keeps a LF at the first byte from reading before
    // the start of the text.
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') QVERIFY2(i > 0 && text[i - 1] == '\r', "a line without CR");

    const TIniFile ini(path);
    // Numbers without a built-in text are there, to be filled when the program uses them.
    const TMsgs english = MainWindowMessages();
    // Checks message numbers 0 to 187. Where the built-in English text is empty, the key only has
    // to exist, and its value may be empty. Otherwise it needs a non-empty value.
    for (int i = 0; i < 188; ++i) {
      const std::string key = "Msg" + std::to_string(i);
      QVERIFY2(english.Get(i).empty() ? ini.ValueExists("UQELMsgs", key)
                                      : !ini.ReadString("UQELMsgs", key, "").empty(),
               key.c_str());
    }
    QVERIFY(!ini.ReadString("UQELCaps", "FormQEL", "").empty());
    for (const char* name : kMainWindowNames) {
      const std::string n(name);
      // rfind(..., 0) == 0 is a starts-with test. LastFile entries, N20 and popMakroCaption need
      // no caption.
      if (n.rfind("LastFile", 0) == 0 || n == "N20" || n == "popMakroCaption") continue;
      QVERIFY2(!ini.ReadString("UQELCaps", n, "").empty(), name);
    }
    // Only commands that have a built-in caption must be translated.
    for (const TCommandDef& c : CommandDefs())
      if (!c.Caption.empty())
        QVERIFY2(!ini.ReadString("UQELCaps", c.Name, "").empty(), c.Name.data());
    // Edit fields show the user's folders: a language gives them hints only.
    for (const std::string name : kOptionsNames)
      QVERIFY2(
          !ini.ReadString("UOptionsCaps", name.rfind("Edit", 0) == 0 ? name + "Hint" : name, "")
               .empty(),
          name.c_str());
    // Options messages Msg0 to Msg6 must all be non-empty.
    for (int i = 0; i <= 6; ++i)
      QVERIFY(!ini.ReadString("UOptionsMsgs", "Msg" + std::to_string(i), "").empty());
    // File info messages Msg0 to Msg28 must all be non-empty.
    for (int i = 0; i <= 28; ++i)
      QVERIFY(!ini.ReadString("UFileInfoMsgs", "Msg" + std::to_string(i), "").empty());
    QVERIFY(!ini.ReadString("UFileInfoCaps", "FormFileInfo", "").empty());
    QVERIFY(!ini.ReadString("PrVwCaps", "FrmPreView", "").empty());
  }

  // The shipped file is copied alone into a temporary folder, so Choose finds exactly that file
  // and takes it without asking.
  void GermanFileTranslatesTheWindow() {
    QTemporaryDir dir;
    QVERIFY(QFile::copy(Languages() + "/Deutsch.LGF", dir.filePath("Deutsch.LGF")));
    SetRunLanguage(TLanguage::Choose({}, dir.path().toStdString() + "/", nullptr));
    QVERIFY(RunLanguage().GermanPositions());
    TFormQEL form;
    QCOMPARE(form.MainMenuOf("File1")->title(), QString("&Datei"));
    QCOMPARE(form.Ctx.Msgs.Get(174), std::string("Die Schaltung hat kein statisches Verhalten."));
    // The German file leaves the product word and the file extension at "qel".
    QCOMPARE(form.Ctx.Consts.Product, std::string("qel"));
    QCOMPARE(form.Ctx.Consts.FileExtension, std::string("qel"));
    // The other windows name their unit and take their captions and hints.
    TFormFileInfo info(form);
    // The file info title starts with a space before the product word.
    QCOMPARE(info.windowTitle(), QString(" qel - Dateiinfo"));
    QCOMPARE(info.findChild<QPushButton*>("ButtonRelease")->text(), QString("Freigabe"));
    QCOMPARE(info.findChild<QAction*>("MenuSetCurrent")->text(), QString("Als aktuelles setzen"));
    TFrmPreView preview(form.Host, &form);
    QCOMPARE(preview.findChild<QPushButton*>("ButtonPrint")->text(), QString("Drucken"));
    QCOMPARE(preview.findChild<QLabel*>("LabelTarget")->text(), QString("Ziel:"));
    TFormMemo memo(form);
    QCOMPARE(memo.findChild<QComboBox*>("ComboPosition")->itemText(0), QString("oben-links"));
    // Every visible entry of the main menu has a German caption other than the English one.
    const TCommands english;
    for (const char* menu : {"File1", "Edit1", "View1", "Element1"})
      for (QAction* a : form.MainMenuOf(menu)->actions()) {
        if (a->isSeparator() || a->objectName().startsWith("LastFile")) continue;
        // EntryName maps a menu action to its command name. Entries that are not commands give -1
        // and are skipped.
        const int i = english.IndexOf(EntryName(a).toStdString());
        if (i >= 0)
          QVERIFY2(a->text().toStdString() != english.At(i).Caption, qPrintable(a->text()));
      }
  }
};

// QTEST_MAIN creates the application object and runs every slot. The moc include is needed because
// the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(LanguageTest)
#include "language_test.moc"
