// The main window's File and Edit commands, its caption, start-up and activation, and the
// status table window. What they do is the file commands' and the status table's logic; here
// they are bound to actions, menu entries and window events.

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QShowEvent>
#include <QTimer>

#include "commands/clipboardcommands.h"
#include "commands/commandline.h"
#include "commands/filecommands.h"
#include "core/engine.h"
#include "core/makro.h"
#include "gui/canvaswidget.h"
#include "gui/truthtabledialog.h"
#include "gui/uqel.h"
#include "platform/fileio.h"
#include "statustable/truthtablecommands.h"

namespace qel {

void TQtCircuitWindow::FileLoaded(const std::string& fileName) {
  TCircuitWindow::FileLoaded(fileName);
  // The load settled with the status bar quiet: the words and panel captions show now, then
  // the layout (a clamp panel may have appeared) and the connections of the new circuit.
  UpdateStatusBar(*Circuit);
  if (fForm.fCanvas) fForm.fCanvas->LayOutArea();
  Circuit->DrawConnections();
}

bool TQtCircuitWindow::ApplicationActive() const {
  // Known to be inactive only once the platform said so: a window that was never told (a
  // platform without activation) takes its clicks.
  return !fForm.fApplicationInactive;
}

namespace {

// Keeps the main window's input away from it while a status table is made: the settles let
// events run (so the window repaints and Esc gets through), but a command that ran in the
// middle would change the circuit under the table. Esc and anything that would run a command
// (a shortcut, a click on a menu, tool bar or the canvas) cancel the run instead; other input
// to the window is dropped. Dialogs of the run (the question before it) get their input.
class TTableRunGuard : public QObject {
 public:
  explicit TTableRunGuard(TFormQEL& form) : QObject(&form), fForm(form) {
    qApp->installEventFilter(this);
  }
  ~TTableRunGuard() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!fForm.TableRunning()) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != &fForm) return false;
    switch (event->type()) {
      case QEvent::ShortcutOverride:
        // Taken here, no shortcut fires; the key press that follows decides.
        event->accept();
        return true;
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape || IsCommandKey(*key)) fForm.CancelStatusTable();
        return true;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        fForm.CancelStatusTable();
        return true;
      case QEvent::MouseButtonRelease:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::KeyRelease:
        return true;
      default:
        return false;
    }
  }

 private:
  bool IsCommandKey(const QKeyEvent& key) const {
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) return true;
    const QKeySequence pressed(key.keyCombination());
    for (const QAction* a : fForm.findChildren<QAction*>())
      if (a->shortcuts().contains(pressed)) return true;
    return false;
  }
  TFormQEL& fForm;
};

}  // namespace

bool TQtCircuitWindow::StatusTableProgress(int done, int total) {
  TFormQEL& f = fForm;
  if (!f.fTableRunning) return true;
  // Some ten times a second: the text in the status bar, not a repaint per row.
  const std::int64_t now = f.Host.NowMs();
  if (now - f.fTableShownAt >= 100) {
    f.fTableShownAt = now;
    const int percent = static_cast<int>(100LL * done / std::max(total, 1));
    f.Host.SetStatusField(4, " " + Ctx.Msgs.Get(175) + std::to_string(percent) + "%");
    f.Host.RepaintStatusBar();
    Ctx.LetEventsRunNow();
  }
  return !f.fTableCancelled;
}

void TFormQEL::BindFileCommands() {
  TFileCommands& files = *Window.Files;
  auto on = [this](const char* name, std::function<void()> f) {
    Commands.SetHandler(name, [this, f = std::move(f)] {
      Window.StopClock();
      f();
    });
  };
  on("ActionNew", [&files] { files.New(); });
  on("ActionNewAppWin", [&files] { files.NewWindow(); });
  on("ActionOpen", [&files] { files.Open(); });
  on("ActionReLoad", [&files] { files.Reload(); });
  on("ActionSave", [&files] { files.Save(); });
  on("ActionSaveAnyway", [&files] { files.SaveAnyway(); });
  on("ActionSaveAs", [&files] { files.SaveAs(); });
  on("ActionShowFileSource", [&files] { files.ShowFile(); });
  on("ActionShowMakroSource", [&files] { files.ShowElementFile(); });
  on("ActionOpenElementFrom", [&files] { files.OpenCurrentElement(); });
  on("ActionCut", [this] { CutCommand(Window); });
  on("ActionCopy", [this] { CopyCommand(Window); });
  on("ActionPaste", [this] { PasteCommand(Window); });
  on("ActionUndo", [this] { UndoCommand(Window); });
  on("ActionShowTruthTable", [this] { ShowStatusTable(nullptr, true); });
  on("ActionShowTruthTableOfCurrent", [this] { ShowStatusTable(Window.Circuit->Current, false); });

  files.CaptionChanged = [this] {
    setWindowTitle(QString::fromStdString(Window.Files->Caption));
    RefreshFileCommands();
    // Loads and clears run as deferred jobs and end here: the rest of the window follows.
    if (fCaptionFromRefresh || fRefreshPosted) return;
    fRefreshPosted = true;
    QTimer::singleShot(0, this, [this] {
      fRefreshPosted = false;
      RefreshState();
    });
  };
  files.BringToFront = [this] {
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
  };
  // A file another window shows already is brought to the front there, not opened twice.
  files.ShowWindowWithFile = [this](const std::string& file) { return ShowWindowWithFile(file); };

  TruthTable = std::make_unique<TFormTruthTable>(Ctx, Window);
  TruthTable->ShowModal = [this] {
    TTruthTableDialog dialog(*TruthTable, this);
    dialog.exec();
    RefreshState();
  };

  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    fApplicationInactive = s != Qt::ApplicationActive;
    if (s == Qt::ApplicationActive) ApplicationActivated();
  });
}

void TFormQEL::RefreshFileCommands() {
  const TFileCommands& files = *Window.Files;
  const TGUIDeviceLst& k = *Window.Circuit;
  Commands.SetEnabled("ActionSave", files.SaveEnabled());
  Commands.SetEnabled("ActionSaveAs", files.SaveAsEnabled());
  Commands.SetEnabled("ActionReLoad", files.ReloadEnabled);
  Commands.SetEnabled("ActionShowFileSource", files.ShowFileEnabled);
  const bool cutCopy = CutCopyEnabled(k);
  Commands.SetEnabled("ActionCut", cutCopy);
  Commands.SetEnabled("ActionCopy", cutCopy);
  Commands.SetEnabled("ActionPaste", Window.PasteEnabled);
  Commands.SetEnabled("ActionUndo", Window.UndoEnabled);
  Commands.SetEnabled("ActionShowTruthTable", StatusTableEnabled(k));
  // After a load, and whenever there is something to describe.
  Commands.SetEnabled("ActionShowFileInfo", files.HasContent() || IsRegularFile(k.WindowFileName));
}

void TFormQEL::RebuildRecentFiles() {
  const TFileMenuState state = Window.Files->FileMenuOpened();
  for (int i = 0; i < 4; ++i)
    for (QAction* a : fEntries["LastFile" + std::to_string(i)]) {
      a->setText(QString::fromStdString(state.Captions[i]));
      a->setVisible(state.Visible[i]);
      a->setEnabled(state.Enabled[i]);
    }
}

bool TFormQEL::RunFileEntry(const std::string& name) {
  if (name.rfind("LastFile", 0) == 0) {
    Window.StopClock();
    Window.Files->OpenRecent(std::atoi(name.c_str() + 8));
  } else if (name == "Truthtable1" || name == "Truthtable2") {
    ShowStatusTable(fPopupComponent, false);
  } else if (name == "popMakroOpen") {
    Window.StopClock();
    if (fPopupComponent && fPopupComponent->IsMakro())
      Window.Files->OpenMakroFile(*fPopupComponent->AsMakro());
  } else {
    return false;
  }
  return true;
}

void TFormQEL::ShowStatusTable(TCustomDevice* element, bool ofCircuit) {
  Window.StopClock();
  if (fTableRunning) return;  // the table being made is the one asked for
  TGUIDeviceLst& k = *Window.Circuit;
  fTableRunning = true;
  fTableCancelled = false;
  fTableWasModified = k.Modified;
  fTableShownAt = Host.NowMs();
  fTableGuard = new TTableRunGuard(*this);
  // The run ends before its table shows: the window's Set Input may change the circuit.
  const std::function<void()> show = TruthTable->ShowModal;
  TruthTable->ShowModal = [this, show] {
    EndTableRun();
    if (show) show();
  };
  if (ofCircuit)
    ShowCircuitStatusTable(k, *TruthTable);
  else
    ShowElementStatusTable(k, element, *TruthTable);
  TruthTable->ShowModal = show;
  EndTableRun();
}

void TFormQEL::EndTableRun() {
  if (!fTableRunning) return;
  fTableRunning = false;
  fTableCancelled = false;
  delete fTableGuard;
  fTableGuard = nullptr;
  TGUIDeviceLst& k = *Window.Circuit;
  // Nothing that ran meanwhile was a command: a mark that changed is not the person's doing.
  if (k.Modified != fTableWasModified) k.SetModified(fTableWasModified);
  Host.SetStatusField(4, " ");
  UpdateStatusBar(k);
  fCanvas->RequestRepaint();
}

bool TFormQEL::LoadStartFile(const std::string& arg) {
  const std::string file = CommandLineFile(arg, Ctx.Consts.FileExtension);
  ApplyCommandLine(*Window.Files, {arg});
  RefreshState();
  return !file.empty() && Window.Circuit->WindowFileName == file;
}

void TFormQEL::ApplicationActivated() {
  // A changed file is looked for once the table being made is done.
  if (fTableRunning) return;
  Window.Files->ApplicationActivated();
  RefreshState();
}

void TFormQEL::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!fFirstShow || event->spontaneous()) return;
  fFirstShow = false;
  FirstShowing();
}

}  // namespace qel
