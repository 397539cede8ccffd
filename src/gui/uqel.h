#pragma once
// TFormQEL: the main window — the frame around the shown circuit with the main menu, the
// two-row tool bar, the circuit area and the five-field status bar. Every command is a
// command of the vocabulary (editor/commands.h); menus, tool buttons, context menus and keys
// only trigger them. The window owns the host, the application context and the circuit
// window, in that order, so each outlives what uses it.

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "commands/circuitwindow.h"
#include "core/appcontext.h"
#include "editor/commands.h"
#include "editor/configuration.h"
#include "gui/instances.h"
#include "gui/qthost.h"
#include "statustable/truthtablewindow.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace qel {

class TCanvasWidget;
class TControl;
class TCustomDevice;
class TFormQEL;
class TFormOptions;
class TFrmPreView;
class TWaveformRecording;

// The circuit window with the hooks the core calls, answered by the main window: scrolling
// to an edge, giving up the current element, command states after clamp, selection and
// modified-mark changes, hiding the canvas during a load, "Save as", the canvas' context
// menus and the keyboard focus.
class TQtCircuitWindow : public TCircuitWindow {
 public:
  TQtCircuitWindow(TAppContext& ctx, TFormQEL& form) : TCircuitWindow(ctx), fForm(form) {}
  void ForgetCurrentElement() override;
  void ScrollToEdge(bool right) override;
  void ClampsChanged() override;
  void SelectionChanged() override;
  void SetCanvasVisible(bool visible) override;
  void ModifiedChanged() override;
  void Popup(TPopupKind kind, TCustomDevice* subject) override;
  void FocusMainWindow() override;
  void FileLoaded(const std::string& fileName) override;
  // Elements take no clicks while another program is active.
  bool ApplicationActive() const override;
  bool StatusTableProgress(int done, int total) override;

 private:
  TFormQEL& fForm;
  // The element that was current at the last selection change (compared, never used).
  const TCustomDevice* fLastCurrent = nullptr;
};

class TFormQEL : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFormQEL(QWidget* parent = nullptr);
  ~TFormQEL() override;

  // Loads the file named on the command line at once: FILE, or FILE.qel when FILE does not
  // exist and has no extension. False when nothing was read (status field 0 or a box says why).
  bool LoadStartFile(const std::string& arg);
  // The program became the active application: files changed outside, "Paste".
  void ApplicationActivated();
  // Brings commands, caption, clock pictures and the canvas up to the circuit's state.
  void RefreshState();

  QAction* Action(std::string_view name) const;
  // A top-level menu by its component name ("File1", "Edit1", ...).
  QMenu* MainMenuOf(std::string_view name) const;
  // A context menu by name ("popInsert", "popChangeKind", "popMakro", "popClock",
  // "popInClamps", "popOutClamps").
  QMenu* ContextMenuOf(std::string_view name) const;
  // Prepares the context menu `name` for `popup` (its offering rules) and returns it.
  QMenu* PrepareContextMenu(std::string_view name, TCustomDevice* popup);
  // The context menu for a right press on `hit` and its popup component.
  std::string ContextMenuNameFor(TControl* hit, TCustomDevice*& popup) const;
  QLabel* StatusLabel(int i) const { return fStatus[static_cast<std::size_t>(i)]; }
  TCanvasWidget* Canvas() const { return fCanvas; }
  QToolBar* ToolBarRow(int row) const { return row == 0 ? fToolBar1 : fToolBar2; }
  // A status table is being made: the window's commands only cancel it.
  bool TableRunning() const { return fTableRunning; }
  void CancelStatusTable() { fTableCancelled = fTableRunning; }

  // Joins the registry of running windows, so that the others can list and reach this one
  // (the program does; pictures and most tests stay alone).
  bool StartInstanceRegistry();
  TInstances* Instances() const { return fInstances.get(); }
  // Rebuilds the entries of the "Windows" menu from the running windows, this one first.
  void RefreshWindowList();
  // Brings the window whose entry names `name` (ignoring case) to the front; false if none.
  bool ShowWindowWithFile(const std::string& name);
  // The window list's entries as the menu shows them: caption and enabled state.
  std::vector<std::pair<std::string, bool>> WindowListEntries() const;

  TQtHost Host;
  TAppContext Ctx;
  TQtCircuitWindow Window;
  TCommands Commands;
  // The status table window's logic; one for the life of the window.
  std::unique_ptr<TFormTruthTable> TruthTable;
  // The print preview, made at the first "Print" and reused.
  TFrmPreView* Preview = nullptr;
  // The program's arguments after its name, applied when the window is first shown.
  std::vector<std::string> StartArguments;
  // Port I/O works (the parallel-port entries of the insert menu are offered).
  bool PortIO = false;
  int HelpUses = 0;

  // The configuration (uqelstart.cpp). Places says where qel.ini, the marker of a fresh
  // installation and the samples are; tests point it elsewhere before the first showing.
  TConfigPlaces Places;
  // As last read or written; GatherConfiguration brings it up to the window's state.
  TConfiguration Config;
  TConfiguration GatherConfiguration();
  // Writes qel.ini (only the always-written keys unless `full` or "Store Configuration:").
  bool WriteConfiguration(bool full);
  TFormOptions* Options() const { return fOptions; }
  // The first start of a fresh installation welcomed the user.
  bool Welcomed = false;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TQtCircuitWindow;
  void CreateActions();
  void CreateMenus();
  void CreateToolBars();
  void CreateStatusBar();
  void CreateContextMenus();
  void BindCommands();
  void BindHooks();
  QMenu* BuildMenu(const TMenuDef& def, QWidget* parent);
  QAction* EntryAction(const TMenuEntry& entry, QMenu* menu);
  void RunEntry(const std::string& name);
  void CommandChanged(int index);
  void MenuOpening(const std::string& menu);
  void RebuildRecentFiles();
  void RebuildPredefined(QMenu* menu, bool define);
  void SetToolBarCaptions(bool on);
  void ApplyBackground(int scheme);
  void ShowAbout();
  void ShowHelp();
  void ShowElementContextMenu();
  // A source that became current takes the keyboard in its hexadecimal entry (unless its
  // decimal entry has it), once the canvas shows it.
  void FocusSourceEntry(const TCustomDevice* source);
  // The File and Edit commands and the status table (ufilecommands.cpp).
  void BindFileCommands();
  void RefreshFileCommands();
  // Runs the menu entries of the file commands and the status table; false for others.
  bool RunFileEntry(const std::string& name);
  void ShowStatusTable(TCustomDevice* element, bool ofCircuit);
  // The end of a status table run (before its window shows, or without a table): the
  // modified mark it started with, the status bar and the canvas of the restored inputs.
  void EndTableRun();
  // The caption from the file commands (which own it).
  void UpdateCaption();
  void UpdateClockPictures();
  void ForgetCurrentElement();
  void ApplyStatusFieldWidths();
  // Start-up and the configuration (uqelstart.cpp).
  void CreateOptions();
  void FirstShowing();
  void ReadConfigurationAtStart();
  void ApplyViewSettings();
  void FirstStartSetUp();
  void ShowOptions();
  void ApplySeparators();
  void CreatePredefinedShortcuts();
  // The "Windows" menu's commands and what other windows ask of this one (uwindowlist.cpp).
  void BindWindowList();
  void ActivateListed(std::size_t index);
  void BringForward();
  void CloseAll();
  void ShowAllWindows(bool minimised);
  void UpdateInstanceTitle();

  TCanvasWidget* fCanvas = nullptr;
  QToolBar* fToolBar1 = nullptr;
  QToolBar* fToolBar2 = nullptr;
  QToolButton* fClockButton = nullptr;
  std::array<QLabel*, StatusFieldCount> fStatus{};
  std::map<std::string, QAction*, std::less<>> fActions;
  // Entries that are not commands, by component name.
  std::map<std::string, std::vector<QAction*>, std::less<>> fEntries;
  std::map<std::string, QMenu*, std::less<>> fMenus;
  std::map<std::string, QMenu*, std::less<>> fContextMenus;
  TCustomDevice* fPopupComponent = nullptr;
  bool fToolBarCaptions = true;
  QTimer* fClockWatch = nullptr;
  bool fFirstShow = true;
  TFormOptions* fOptions = nullptr;
  // Another program became active (cleared when this one is active again).
  bool fApplicationInactive = false;
  // The file commands' caption changed inside RefreshState (no second refresh needed), or a
  // refresh is posted already.
  bool fCaptionFromRefresh = false;
  bool fRefreshPosted = false;
  // A status table run: its progress, Esc or any command cancels it.
  bool fTableRunning = false;
  bool fTableCancelled = false;
  bool fTableWasModified = false;
  std::int64_t fTableShownAt = 0;
  QObject* fTableGuard = nullptr;
  std::unique_ptr<TInstances> fInstances;
  std::vector<TInstanceEntry> fWindowList;
  std::vector<QAction*> fWindowEntries;
  // Last, so it goes first: it stops a recording while the circuit is still there.
  std::unique_ptr<TWaveformRecording> fWaveform;
};

}  // namespace qel
