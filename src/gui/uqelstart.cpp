// The main window's start-up and its configuration: the first showing (configuration, port
// library, view, command line, the set-up of a fresh installation), the options dialog,
// writing qel.ini, the separators of the background schemes and the shortcuts of the
// predefined input words.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "commands/commandline.h"
#include "commands/filecommands.h"
#include "core/clamppanel.h"
#include "editor/canvas.h"
#include "gui/canvaswidget.h"
#include "gui/uoptions.h"
#include "gui/uqel.h"
#include "platform/portlib.h"

namespace qel {

namespace {

// The name of the port library beside the executable.
constexpr const char* PortLibraryName = "libqelport.so";

// The background scheme commands in the order "BkgCl" numbers them: 0 gray, 1 white, 2 black;
// with the scheme each applies.
struct TSchemeCommand {
  const char* Action;
  int Scheme;  // the canvas logic's TBackgroundScheme
};
constexpr TSchemeCommand SchemeCommands[] = {
    {"ActionBKGgray", static_cast<int>(TBackgroundScheme::Gray)},
    {"ActionBKGWhite", static_cast<int>(TBackgroundScheme::White)},
    {"ActionBKGblack", static_cast<int>(TBackgroundScheme::Black)},
};

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

// Modification time with the file system's full resolution; false when there is no file.
bool FileStamp(const std::string& path, std::filesystem::file_time_type& stamp) {
  std::error_code ec;
  stamp = std::filesystem::last_write_time(path, ec);
  return !ec;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string WithoutTrailingSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

void TFormQEL::CreateOptions() {
  Places = DefaultConfigPlaces(Ctx.Consts);
  Config = DefaultConfiguration(Places);
  Ctx.Settings.CreateBackupFiles = Config.CreateBackupFiles;
  fOptions = new TFormOptions(this);
  fOptions->ProjectFolderChosen = [this](const std::string& folder) {
    // The open and save dialogs start in the project folder from now on.
    Ctx.Settings.LastFolder = folder;
  };
  Commands.SetHandler("ActionShowOptions", [this] {
    Window.StopClock();
    ShowOptions();
  });
  // Once the close query agreed (also when the window then waits for a settle to unwind).
  Window.Files->BeforeClose = [this] { WriteConfiguration(false); };
  Commands.SetHandler("ActionSaveINI", [this] {
    Window.StopClock();
    WriteConfiguration(true);
  });
  // The client area of a new window, centred.
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  resize(CreationClientWidth + scrollBar, CreationClientHeight + scrollBar);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect s = screen->availableGeometry();
    move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
  }
}

void TFormQEL::ShowOptions() {
  Window.SetDialogOpen(true);
  const bool ok = fOptions->exec() == QDialog::Accepted;
  Window.SetDialogOpen(false);
  if (!ok) return;
  Ctx.Settings.ProjectPath = fOptions->ProjectPath();
  Ctx.Settings.LibraryPath = fOptions->LibraryPath();
  Ctx.Settings.ProjectLibraryPath = fOptions->ProjectLibraryPath();
  Ctx.Settings.CreateBackupFiles = fOptions->CheckBoxCreateBackupFiles->isChecked();
  Window.Files->UseNewWindows = fOptions->CheckBoxUseNewWindows->isChecked();
  WriteConfiguration(true);
}

TConfiguration TFormQEL::GatherConfiguration() {
  TConfiguration& c = Config;
  const TGUIDeviceLst& k = *Window.Circuit;
  const QSize client = isMaximized() ? normalGeometry().size() : size();
  c.Width = client.width();
  c.Height = client.height();
  c.Max = isMaximized();
  c.UseNewWindows = fOptions->CheckBoxUseNewWindows->isChecked();
  c.StoreConfiguration = fOptions->CheckBoxStoreConfiguration->isChecked();
  TakeFromSettings(Ctx.Settings, c);
  c.CreateBackupFiles = fOptions->CheckBoxCreateBackupFiles->isChecked();
  c.ProjectPath = fOptions->ProjectPath();
  c.LibraryPath = fOptions->LibraryPath();
  c.ProjectLibraryPath = fOptions->ProjectLibraryPath();
  c.PinMarks = k.View.PinMarks;
  c.SnapGrid = Commands.Checked("ActionToggleSnapGrid");
  c.ColoredConnections = Commands.Checked("ActionToggleUseColoredConns");
  c.ToolBar = Commands.Checked("ActionToggleToolBar");
  c.ToolBarCaptions = Commands.Checked("ActionToggleToolBarCaptions");
  c.StatusBar = Commands.Checked("ActionToggleStatusBar");
  // No scheme checked (an unknown number was read): the number read stays, and is not written.
  for (int i = 0; i < 3; ++i)
    if (Commands.Checked(SchemeCommands[i].Action)) {
      c.BackgroundScheme = i;
      break;
    }
  c.ClampColoring = Commands.Checked("ActionToggleClampColors");
  c.PortIO = PortIO;
  c.Editor = Window.Files->Editor;
  c.RecentFiles = Window.RecentFiles;
  return c;
}

bool TFormQEL::WriteConfiguration(bool full) {
  const TConfiguration c = GatherConfiguration();
  Host.SetBusyCursor(true);
  const bool ok = qel::WriteConfiguration(Places.ConfigFile, Ctx.Consts, c, full);
  Host.SetBusyCursor(false);
  return ok;
}

void TFormQEL::ReadConfigurationAtStart() {
  Host.SetBusyCursor(true);
  // The window is as created: its state is the defaults', from the places as they are now.
  Config = DefaultConfiguration(Places);
  TConfiguration& c = Config;
  ReadConfiguration(Places.ConfigFile, Ctx.Consts, c);
  // A window that would not fit on the screen opens at the size of a new window, centred.
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect s = screen->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    FitClientSize(c, s.width(), s.height(), frame.width(), frame.height(),
                  CreationClientWidth + scrollBar, CreationClientHeight + scrollBar);
    resize(c.Width, c.Height);
    move(s.x() + (s.width() - frameGeometry().width()) / 2,
         s.y() + (s.height() - frameGeometry().height()) / 2);
  }
  if (c.Max) setWindowState(windowState() | Qt::WindowMaximized);
  fOptions->CheckBoxUseNewWindows->setChecked(c.UseNewWindows);
  fOptions->CheckBoxStoreConfiguration->setChecked(c.StoreConfiguration);
  fOptions->CheckBoxCreateBackupFiles->setChecked(c.CreateBackupFiles);
  Window.Files->UseNewWindows = c.UseNewWindows;
  Window.Files->Editor = c.Editor;
  Window.RecentFiles = c.RecentFiles;
  Host.SetBusyCursor(false);
}

void TFormQEL::ApplyViewSettings() {
  const TConfiguration& c = Config;
  TGUIDeviceLst& k = *Window.Circuit;
  k.View.PinMarks = c.PinMarks;
  k.View.SnapGrid = c.SnapGrid;
  Commands.SetChecked("ActionToggleSnapGrid", c.SnapGrid);
  SetColoredConnections(k, c.ColoredConnections);
  Commands.SetChecked("ActionToggleUseColoredConns", c.ColoredConnections);
  if (c.ToolBarCaptions != fToolBarCaptions) SetToolBarCaptions(c.ToolBarCaptions);
  fToolBar1->setVisible(c.ToolBar);
  fToolBar2->setVisible(c.ToolBar);
  Commands.SetChecked("ActionToggleToolBar", c.ToolBar);
  statusBar()->setVisible(c.StatusBar);
  Commands.SetChecked("ActionToggleStatusBar", c.StatusBar);
  if (c.BackgroundScheme >= 0 && c.BackgroundScheme <= 2) {
    ApplyBackground(SchemeCommands[c.BackgroundScheme].Scheme);
  } else {
    // An unknown scheme: none is checked, and the view keeps its colours.
    for (const TSchemeCommand& s : SchemeCommands) Commands.SetChecked(s.Action, false);
  }
  ApplySeparators();
}

void TFormQEL::FirstShowing() {
  // 1. The configuration.
  ReadConfigurationAtStart();
  // 2. The port library, unless an earlier start found it missing.
  if (Config.PortSwitch < 0) {
    PortIO = false;
  } else {
    const char* named = std::getenv("QEL_PORT_LIBRARY");
    const std::string path =
        named && *named ? std::string(named) : Places.ProgramFolder + PortLibraryName;
    PortIO = BindPortLibraryAtStart(path, Config.PortSwitch);
  }
  Config.PortIO = PortIO;
  // 4. Clamp colours restored as the command sets them.
  if (Config.ClampColoring && !Commands.Checked("ActionToggleClampColors"))
    Commands.Execute("ActionToggleClampColors");
  // 5. The folders: empty ones take their defaults.
  DefaultEmptyFolders(Config, Places);
  ApplyToSettings(Config, Ctx.Settings);
  fOptions->SetFolders(Config.ProjectPath, Config.LibraryPath, Config.ProjectLibraryPath,
                       WithoutTrailingSlash(Places.ProgramFolder));
  // 6. The file dialogs start in the last folder, else in the project folder (they look when
  // they open, from the settings).
  // 7. The view.
  ApplyViewSettings();
  // 9. The command line: read at once, not as a deferred job, so that a picture taken right
  // after shows the circuit.
  if (!StartArguments.empty()) ApplyCommandLine(*Window.Files, StartArguments);
  // 10.
  TGUIDeviceLst& k = *Window.Circuit;
  k.StartHint.clear();
  k.StartHintActive = false;
  // 11.
  FirstStartSetUp();
  // 12. Command states; the parallel-port elements are offered exactly with port I/O.
  for (const char* name : {"Ins13", "Ins14"})
    for (QAction* a : fEntries[name]) {
      a->setProperty("ownVisibility", true);
      a->setVisible(PortIO);
    }
  RefreshState();
  // 13.
  if (fCanvas->isVisible()) fCanvas->setFocus(Qt::OtherFocusReason);
}

void TFormQEL::FirstStartSetUp() {
  const TGUIDeviceLst& k = *Window.Circuit;
  const TSettings& s = Ctx.Settings;
  const std::string startFolder =
      IsFolder(s.LastFolder) ? s.LastFolder : (IsFolder(s.ProjectPath) ? s.ProjectPath : "");
  if (!k.WindowFileName.empty()) return;
  if (Lower(WithoutTrailingSlash(startFolder)) == Lower(Places.SamplesFolder)) return;
  if (!IsFolder(Places.SamplesFolder)) return;
  std::filesystem::file_time_type marker, config;
  if (!FileStamp(Places.MarkerFile, marker)) return;
  if (FileStamp(Places.ConfigFile, config) && config != marker) return;

  // The tool bar is both rows.
  if (fToolBar1->height() + fToolBar2->height() > 50 && fToolBarCaptions)
    Commands.Execute("ActionToggleToolBarCaptions");
  TGUIDeviceLst& shown = *Window.Circuit;
  shown.StartHint =
      "Fügen Sie Logik-Elemente i.d. Fenstermitte ein, und verschieben und verbinden Sie sie "
      "mit der Maus.";
  shown.StartHintActive = true;
  // The welcome box comes once the window is on the screen behind it (at once where boxes
  // only go to standard error, as in picture mode).
  auto welcome = [this] {
    Host.MessageBox(TMsgDlgType::Information,
                    "Welcome to " + Ctx.Consts.Product + " [V.2.1.3.1]\r\n\r\nCorvane\r\n\r\n" +
                        "An editor and simulator for digital logic circuits. The samples are " +
                        "in\r\n" + Places.SamplesFolder,
                    mbOK);
  };
  if (Host.EchoErrorsOnly)
    welcome();
  else
    QTimer::singleShot(0, this, welcome);
  Welcomed = true;
  Ctx.Settings.LastFolder = Places.SamplesFolder;
  Ctx.Settings.ProjectLibraryPath = Places.SamplesFolder;
  fOptions->EditProjectLibraryPath->setText(QString::fromStdString(Places.SamplesFolder));
  WriteConfiguration(true);
}

void TFormQEL::ApplySeparators() {
  // The scheme is told by the input panel's colour, as the schemes set it; another colour
  // leaves the lines as they are.
  const TColor panel = Window.Circuit->InputPanel->Color;
  bool known = false;
  TSchemeColors scheme{};
  for (const TSchemeCommand& s : SchemeCommands) {
    const TSchemeColors colors = SchemeColors(static_cast<TBackgroundScheme>(s.Scheme));
    if (colors.Board == panel) {
      scheme = colors;
      known = true;
      break;
    }
  }
  if (!known) return;
  const bool toolBar = Commands.Checked("ActionToggleToolBar");
  const char* line = "1px solid palette(mid)";
  // The thin line below the tool bar (at the menu bar's foot while the tool bar is hidden).
  menuBar()->setStyleSheet(scheme.SeparatorBelowToolBarWhenHidden && !toolBar
                               ? QString("QMenuBar { border-bottom: %1; }").arg(line)
                               : QString());
  fToolBar1->setStyleSheet(scheme.ToolBarTopEdge
                               ? QString("QToolBar { border: none; border-top: %1; }").arg(line)
                               : QString("QToolBar { border: none; }"));
  fToolBar2->setStyleSheet(scheme.ToolBarBottomEdge
                               ? QString("QToolBar { border: none; border-bottom: %1; }").arg(line)
                               : QString("QToolBar { border: none; }"));
  statusBar()->setStyleSheet(QString("QStatusBar::item { border: none; }") +
                             (scheme.SeparatorAboveStatusBar
                                  ? QString(" QStatusBar { border-top: %1; }").arg(line)
                                  : QString()));
}

void TFormQEL::CreatePredefinedShortcuts() {
  // Ctrl+digit defines predefined input word #digit, Alt+digit applies it.
  for (int n = 0; n <= 9; ++n)
    for (const bool define : {true, false}) {
      auto* a = new QAction(this);
      const QString digit = QString::number(n);
      a->setShortcut(QKeySequence((define ? "Ctrl+" : "Alt+") + digit));
      a->setShortcutContext(Qt::WindowShortcut);
      const std::string entry = (define ? "Define" : "Apply") + std::to_string(n);
      connect(a, &QAction::triggered, this, [this, entry] {
        Window.StopClock();
        RunEntry(entry);
        RefreshState();
      });
      addAction(a);
    }
}

}  // namespace qel
