// The main window among the other running windows: the entries of the "Windows" menu, its
// commands (Close all, Exit all, Minimize all, Restore all), bringing the window that shows a
// file to the front, and what the other windows ask of this one.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include "gui/uqel.h"

namespace qel {

bool TFormQEL::StartInstanceRegistry() {
  if (fInstances) return true;
  auto instances = std::make_unique<TInstances>();
  if (!instances->Start()) return false;
  fInstances = std::move(instances);
  fInstances->OnActivate = [this] { BringForward(); };
  fInstances->OnMinimize = [this] { showMinimized(); };
  fInstances->OnRestore = [this] { showNormal(); };
  fInstances->OnClose = [this] {
    // A window in a dialog is busy with its user: the request waits for no one and is dropped.
    if (!Window.DialogOpen) close();
  };
  fInstances->OnRun = [this](const std::string& name) {
    if (Window.DialogOpen) return;
    Commands.Execute(name);
    RefreshState();
  };
  fInstances->OnList = [this] {
    RefreshWindowList();
    std::vector<std::string> lines;
    for (const auto& [caption, enabled] : WindowListEntries())
      lines.push_back((enabled ? "1 " : "0 ") + caption);
    return lines;
  };
  UpdateInstanceTitle();
  return true;
}

void TFormQEL::BindWindowList() {
  auto on = [this](const char* name, std::function<void()> f) {
    Commands.SetHandler(name, [this, f = std::move(f)] {
      Window.StopClock();
      f();
    });
  };
  on("ActionCloseAll", [this] { CloseAll(); });
  on("ActionExitAll", [this] {
    CloseAll();
    close();
  });
  on("ActionMiniAll", [this] { ShowAllWindows(true); });
  on("ActionRestAll", [this] { ShowAllWindows(false); });
  connect(this, &QWidget::windowTitleChanged, this, [this] { UpdateInstanceTitle(); });
  connect(qApp, &QApplication::focusChanged, this, [this] { UpdateInstanceTitle(); });
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s == Qt::ApplicationActive && fInstances) fInstances->MarkActivated();
  });
}

void TFormQEL::UpdateInstanceTitle() {
  if (!fInstances) return;
  // While a dialog runs, the others see (and activate) the dialog.
  const QWidget* modal = QApplication::activeModalWidget();
  const QWidget* shown = Window.DialogOpen && modal ? modal : this;
  fInstances->SetTitle(shown->windowTitle().toStdString());
}

void TFormQEL::RefreshWindowList() {
  // The entries after the menu's own five (New Window, Minimize all, Restore all, Close all,
  // a separator) are the running windows.
  for (QAction* a : fWindowEntries) delete a;
  fWindowEntries.clear();
  UpdateInstanceTitle();
  fWindowList = fInstances
                    ? fInstances->List()
                    : std::vector<TInstanceEntry>{{{}, windowTitle().toStdString(), 0, true}};
  QMenu* menu = MainMenuOf("Windows1");
  if (!menu) return;
  const auto entries = WindowListEntries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    auto* a = new QAction(QString::fromStdString(entries[i].first), menu);
    a->setEnabled(entries[i].second);
    connect(a, &QAction::triggered, this, [this, i] { ActivateListed(i); });
    menu->addAction(a);
    fWindowEntries.push_back(a);
  }
}

std::vector<std::pair<std::string, bool>> TFormQEL::WindowListEntries() const {
  std::vector<std::pair<std::string, bool>> entries;
  for (std::size_t i = 0; i < fWindowList.size(); ++i)
    entries.emplace_back(std::to_string(i + 1) + " " + fWindowList[i].Title, !fWindowList[i].Own);
  return entries;
}

void TFormQEL::ActivateListed(std::size_t index) {
  if (Window.DialogOpen || index >= fWindowList.size()) return;
  const TInstanceEntry& e = fWindowList[index];
  if (e.Own)
    BringForward();
  else if (fInstances)
    fInstances->Send(e.Id, "activate");
}

void TFormQEL::BringForward() {
  show();
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  if (QWidget* modal = QApplication::activeModalWidget()) {
    modal->raise();
    modal->activateWindow();
  }
  if (fInstances) fInstances->MarkActivated();
}

bool TFormQEL::ShowWindowWithFile(const std::string& name) {
  RefreshWindowList();
  Host.ProcessEvents();
  const QString wanted = QString::fromStdString(name).toLower();
  const auto entries = WindowListEntries();
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (QString::fromStdString(entries[i].first).toLower().contains(wanted)) {
      ActivateListed(i);
      return true;
    }
  return false;
}

void TFormQEL::CloseAll() {
  RefreshWindowList();
  Host.ProcessEvents();
  // Every other window is asked; each runs its own close query and may refuse.
  for (const TInstanceEntry& e : fWindowList)
    if (!e.Own && fInstances) fInstances->Send(e.Id, "close");
  // The menu keeps this window's own entry; the others are asked, not waited for.
  std::vector<QAction*> kept;
  for (QAction* a : fWindowEntries) {
    if (a->isEnabled())
      delete a;
    else
      kept.push_back(a);
  }
  fWindowEntries = std::move(kept);
  std::erase_if(fWindowList, [](const TInstanceEntry& e) { return !e.Own; });
}

void TFormQEL::ShowAllWindows(bool minimised) {
  RefreshWindowList();
  Host.ProcessEvents();
  for (const TInstanceEntry& e : fWindowList) {
    if (e.Own)
      minimised ? showMinimized() : showNormal();
    else if (fInstances)
      fInstances->Send(e.Id, minimised ? "minimize" : "restore");
  }
}

}  // namespace qel
