#pragma once
// TFileCommands: the File menu of the window — New, Open, Reload, Save, Save as, the recent
// files, opening files in new windows and in the text editor — with the question before
// unsaved work is dropped, the check for files changed by other programs, the window caption
// and the close query. It holds the enabled states the menu shows; the desktop window binds
// its actions to the functions here and reads the states back.
//
// Loads and clears are not done at once: they are handed to the circuit's worker, which runs
// them once no settle, connection redraw or special element is busy (RunJob).

#include <functional>
#include <string>
#include <vector>

#include "core/devicethread.h"
#include "files/fileloadinfo.h"

namespace qel {

class TAppContext;
class TCircuitWindow;
class TGUIDeviceLst;
class TMAKRO;

// What the close query decided.
enum class TCloseAnswer {
  Close,  // the window may close now
  Keep,   // the user cancelled: the window stays open
  Wait,   // agreed, but a settle is still unwinding: ask again from the event loop
};

// The File menu as it opens.
struct TFileMenuState {
  // Captions "&1 FILE" .. "&4 FILE"; an entry is shown when its caption is longer than three
  // characters and disabled when it names the file the window shows.
  std::string Captions[4];
  bool Visible[4] = {};
  bool Enabled[4] = {};
  bool FileInfoEnabled = false;
};

class TFileCommands {
 public:
  explicit TFileCommands(TCircuitWindow& window);

  // Settings from the configuration.
  bool UseNewWindows = false;          // "Use new Windows:" of the options dialog
  std::string Editor = "notepad.exe";  // "Editor": the program that shows a qel-File
  std::string Executable;              // the qel program new windows run (beside us)
  bool OpenReadOnly = false;           // the open dialog's read-only box as last left

  // Set by the desktop window.
  // Brings the window of another running instance that shows `file` to the front; true when
  // there was one. Without it every file opens in a new instance.
  std::function<bool(const std::string& file)> ShowWindowWithFile;
  // The caption or the file commands' states changed.
  std::function<void()> CaptionChanged;
  // Brings the program to the front before it asks something (after an activation or from
  // another instance's "Close all").
  std::function<void()> BringToFront;
  // Job 2 and job 1 as the canvas does them; without the first a plain clear runs, without
  // the second nothing is deleted.
  std::function<void()> ClearCircuit;
  std::function<void()> DeleteSelection;
  // Runs when the close query agreed (the configuration is written there).
  std::function<void()> BeforeClose;

  // The commands.
  void New();
  void NewWindow() { OpenInNewWindow(""); }
  void Open();
  void Reload();
  void Save();
  // True when the circuit was written.
  bool SaveAs();
  void SaveAnyway() { Save(); }
  void OpenRecent(int index);
  // "Show qel-File" of the File menu: the window's file in the configured editor.
  void ShowFile();
  // "Show qel-File" of the element menu: the current macro element's file in the text editor.
  void ShowElementFile();
  // "Open curr. Element", and a double click on a macro element: its file in a new window.
  void OpenCurrentElement();
  void OpenMakroFile(const TMAKRO& makro);

  // True when the caller may drop the circuit: it was saved, or it was not modified, or the
  // user said No. False on Cancel or when "Save as" did not save.
  bool AskSaveModified();
  // Starts a new instance for `fileName` ("" for an empty window), unless the file is missing
  // (an error box says so) or another instance shows it already (that one comes to the front).
  void OpenInNewWindow(const std::string& fileName);
  // The program became the active application: "Paste" follows the clipboard file, and files
  // changed outside are offered for reloading.
  void ApplicationActivated();
  // The File menu opens.
  TFileMenuState FileMenuOpened();
  // Caption and the states of Save, Reload and Show qel-File from the circuit.
  void UpdateCaption();
  // The window is asked to close.
  TCloseAnswer CloseQuery();
  // Reads `fileName` into the circuit now (the start-up file): a plain load, not read-only.
  // False when it was refused or missing (a box said why).
  bool LoadNow(const std::string& fileName);

  // The worker's jobs: 1 delete the selection, 2 clear, 3 load the stored file.
  void RunJob(TPendingJob job);

  TCircuitWindow& Window() const { return fWindow; }

  // States the window shows.
  std::string Caption;
  bool ReloadEnabled = false;
  bool ShowFileEnabled = false;
  bool SaveEnabled() const;
  bool SaveAsEnabled() const { return SaveEnabled() || HasContent(); }
  // Elements or external clamps.
  bool HasContent() const;
  // "Save" disabled and nothing in the circuit: a new window is not needed for a file.
  bool IsEmpty() const { return !SaveEnabled() && !HasContent(); }
  // The load job 3 will run.
  const TFileLoadInfo& PendingLoad() const { return fPendingLoad; }

 private:
  TGUIDeviceLst& Circuit() const;
  void BlankStatus();
  void SubmitLoad(const std::string& fileName, bool readOnly);
  bool SaveUnder(const std::string& fileName, int statusMessage);
  void DefaultClear();

  TCircuitWindow& fWindow;
  TAppContext& fCtx;
  TFileLoadInfo fPendingLoad;
  bool fSaveEnabled = false;
  bool fInCloseQuery = false;
};

}  // namespace qel
