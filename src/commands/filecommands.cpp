/*
 * Runs the File menu over the window's circuit. Each dialog runs inside a TDialogScope, so the
 * window counts as showing a dialog while it is open. Commands that would drop the circuit first
 * ask through AskSaveModified. Loads and clears are not done at once: they are submitted to the
 * circuit's worker, which later calls RunJob to carry them out. Saves go through SaveUnder, which
 * shows a status text and turns a thrown exception into an error box. UpdateCaption recomputes the
 * caption and the Save, Reload and Show states after loads and saves.
 */
#include "commands/filecommands.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "commands/circuitwindow.h"
#include "commands/dialogscope.h"
#include "core/appcontext.h"
#include "core/clamppanel.h"
#include "core/engine.h"
#include "core/makro.h"
#include "files/filecheck.h"
#include "files/loader.h"
#include "files/recentfiles.h"
#include "files/saver.h"
#include "files/windowcaption.h"
#include "platform/fileio.h"
#include "platform/paths.h"

namespace qel {

namespace {

// The open and save dialogs start in the folder last used, else in the project folder.
std::string DialogFolder(const TSettings& settings) {
  std::error_code ec;
  // The last folder used wins over the project folder. An empty or missing folder is skipped, and
  // "" is returned when neither is usable.
  for (const std::string* folder : {&settings.LastFolder, &settings.ProjectPath})
    if (!folder->empty() && std::filesystem::is_directory(*folder, ec)) return *folder;
  return "";
}

bool HasExtension(const std::string& path) {
  const std::string name = ExtractFileName(path);
  const auto dot = name.find_last_of('.');
  // A leading dot is not an extension: ".qel" counts as having none, while "a.qel" has one.
  return dot != std::string::npos && dot > 0;
}

}  // namespace

TFileCommands::TFileCommands(TCircuitWindow& window)
    : Executable(ProgramFolder() + window.Ctx.Consts.Product), fWindow(window), fCtx(window.Ctx) {
  Caption = WindowCaption(fCtx, "", false, false);
}

TGUIDeviceLst& TFileCommands::Circuit() const { return *fWindow.Circuit; }

void TFileCommands::BlankStatus() { fCtx.Host.SetStatusField(0, " "); }

bool TFileCommands::HasContent() const {
  const TGUIDeviceLst& k = Circuit();
  // External clamps on either panel count as content even when there are no elements.
  return k.Count() > 0 || k.InputPanel->ClampCount() > 0 || k.OutputPanel->ClampCount() > 0;
}

bool TFileCommands::SaveEnabled() const { return fSaveEnabled || Circuit().Modified; }

void TFileCommands::UpdateCaption() {
  const TGUIDeviceLst& k = Circuit();
  // A read-only circuit keeps its modified mark (unlike the caption, which never shows it):
  // its changes are still offered for saving under another name before they are dropped.
  Caption = WindowCaption(fCtx, k.WindowFileName, k.ReadOnly, k.Modified);
  // This keeps the modified state seen at this update. SaveEnabled therefore stays true until the
  // next update, even if Modified is cleared in between.
  fSaveEnabled = k.Modified;
  ReloadEnabled = ShowFileEnabled = !k.WindowFileName.empty();
  if (CaptionChanged) CaptionChanged();
}

bool TFileCommands::AskSaveModified() {
  BlankStatus();
  if (BringToFront) BringToFront();
  fCtx.Host.ProcessEvents();
  TModalResult answer = TModalResult::Yes;
  // The body runs at most once. A Yes runs Save as and then sets Cancel, which ends the loop, and
  // No or Cancel end it directly.
  while (Circuit().Modified && answer == TModalResult::Yes) {
    {
      TDialogScope dialog(fWindow);
      answer =
          fCtx.Host.MessageBox(TMsgDlgType::Warning, "\r\n" + fCtx.Msgs.Get(20), mbYesNoCancel);
    }
    if (answer == TModalResult::Yes) {
      SaveAs();
      // Whether that saved or not, the question is not asked again: the result tells.
      answer = TModalResult::Cancel;
    }
  }
  return !Circuit().Modified || answer == TModalResult::No;
}

void TFileCommands::SubmitLoad(const std::string& fileName, bool readOnly) {
  // The load info is kept for job 3, and a second SubmitLoad before that job runs overwrites it.
  fPendingLoad = MakeLoadInfo(fileName, readOnly, false, true, false);
  Circuit().Worker.Submit(pjLoad);
}

void TFileCommands::New() {
  // With new windows on, a window that has content or unsaved changes keeps them, and New starts
  // an empty new instance instead.
  if (UseNewWindows && !IsEmpty()) {
    OpenInNewWindow("");
    return;
  }
  if (AskSaveModified()) Circuit().Worker.Submit(pjClear);
}

void TFileCommands::Open() {
  fWindow.StopClock();
  BlankStatus();
  // The question is needed only when this window's circuit will be replaced. With new windows on,
  // it is replaced only when IsEmpty holds, and that already means nothing is modified.
  if (!UseNewWindows && !AskSaveModified()) return;
  const std::string ext = fCtx.Consts.FileExtension;
  TFileDialogSpec spec;
  spec.Title = fCtx.Msgs.Get(51);
  spec.Filter = fCtx.Msgs.Get(52) + ext + "|*." + ext + fCtx.Msgs.Get(53);
  spec.DefaultExt = ext;
  spec.InitialDir = DialogFolder(fCtx.Settings);
  spec.ShowReadOnly = true;
  spec.ReadOnly = OpenReadOnly;
  bool chosen;
  {
    TDialogScope dialog(fWindow);
    chosen = fCtx.Host.OpenFileDialog(spec);
  }
  if (!chosen || spec.FileName.empty()) return;
  // The read-only choice is remembered for the next open dialog and for Reload.
  OpenReadOnly = spec.ReadOnly;
  if (!UseNewWindows || IsEmpty())
    SubmitLoad(spec.FileName, spec.ReadOnly);
  else
    OpenInNewWindow(spec.FileName);
}

void TFileCommands::Reload() {
  fWindow.StopClock();
  BlankStatus();
  const std::string file = Circuit().WindowFileName;
  // Reload uses the open dialog's last read-only choice, not the circuit's own ReadOnly.
  if (!file.empty() && AskSaveModified()) SubmitLoad(file, OpenReadOnly);
}

void TFileCommands::OpenRecent(int index) {
  BlankStatus();
  const std::vector<std::string>& list = fWindow.RecentFiles;
  // An index outside the recent list does nothing.
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  const std::string file = list[static_cast<std::size_t>(index)];
  if (!file.empty() && AskSaveModified()) SubmitLoad(file, false);
}

bool TFileCommands::SaveUnder(const std::string& fileName, int statusMessage) {
  THost& host = fCtx.Host;
  // The status shows the message text, the bare file name and " . . ." while the write runs. It is
  // blanked afterwards, whatever the outcome.
  host.SetStatusField(0, fCtx.Msgs.Get(statusMessage) + ExtractFileName(fileName) + " . . .");
  host.RepaintStatusBar();
  bool ok = false;
  try {
    ok = SaveToFile(Circuit(), fileName, false);
  } catch (const std::exception& e) {
    host.MessageBox(TMsgDlgType::Error, "\r\n" + std::string(e.what()), mbOK);
  }
  BlankStatus();
  return ok;
}

void TFileCommands::Save() {
  fWindow.StopClock();
  BlankStatus();
  if (!HasContent()) {
    fCtx.Host.SetStatusField(0, fCtx.Msgs.Get(55));
    return;
  }
  const std::string file = Circuit().WindowFileName;
  if (file.empty()) {
    SaveAs();
    return;
  }
  SaveUnder(file, 54);
  // The Reload and Show states are recomputed here before the caption refresh, which sets them
  // again from the same file name.
  ReloadEnabled = ShowFileEnabled = !Circuit().WindowFileName.empty();
  UpdateCaption();
}

bool TFileCommands::SaveAs() {
  const std::string ext = fCtx.Consts.FileExtension;
  // Each round is one choice of a name; another round only follows a Yes to the read-only
  // question, so the user ends it.
  for (;;) {
    fWindow.StopClock();
    BlankStatus();
    // Content is checked again on every round, because a round can only follow a dialog.
    if (!HasContent()) {
      fCtx.Host.SetStatusField(0, fCtx.Msgs.Get(61));
      return false;
    }
    TGUIDeviceLst& k = Circuit();
    TFileDialogSpec spec;
    spec.Title = fCtx.Msgs.Get(56);
    spec.Filter = fCtx.Msgs.Get(57) + ext + "|*." + ext;
    spec.DefaultExt = ext;
    spec.InitialDir = DialogFolder(fCtx.Settings);
    spec.FileName =
        k.WindowFileName.empty() ? fCtx.Consts.NewFileName + "." + ext : k.WindowFileName;
    bool chosen;
    {
      TDialogScope dialog(fWindow);
      chosen = fCtx.Host.SaveFileDialog(spec);
    }
    if (!chosen || spec.FileName.empty()) return false;
    std::string file = spec.FileName;
    // A name typed without an extension gets one: "adder" becomes "adder." plus the configured
    // extension, while "adder.v2" is kept as it is.
    if (!HasExtension(file)) file += "." + ext;
    // A read-only circuit may not be saved under its own file name, compared without regard to
    // case. A Yes opens the dialog again for another name, and No or Cancel give up.
    if (k.ReadOnly && !k.WindowFileName.empty() && SameTextIgnoringCase(file, k.WindowFileName)) {
      TModalResult answer;
      {
        TDialogScope dialog(fWindow);
        answer = fCtx.Host.MessageBox(TMsgDlgType::Information, "\r\n" + fCtx.Msgs.Get(58),
                                      mbYesNoCancel);
      }
      if (answer == TModalResult::Yes) continue;
      return false;
    }
    // An existing file is overwritten only after a Yes. An error from the existence test counts as
    // "not there".
    if (std::error_code ec; std::filesystem::exists(file, ec)) {
      TModalResult answer;
      {
        TDialogScope dialog(fWindow);
        answer =
            fCtx.Host.MessageBox(TMsgDlgType::Confirmation,
                                 fCtx.Msgs.Get(59) + CanonicalPath(file) + " ?", mbYesNoCancel);
      }
      if (answer != TModalResult::Yes) return false;
    }
    const bool saved = SaveUnder(file, 60);
    UpdateCaption();
    // True only when the write succeeded and the circuit is no longer marked as modified.
    return saved && !Circuit().Modified;
  }
}

TFileMenuState TFileCommands::FileMenuOpened() {
  fWindow.StopClock();
  TFileMenuState state;
  const std::vector<std::string>& list = fWindow.RecentFiles;
  for (int i = 0; i < RecentFileCount; ++i) {
    // Slots beyond the recent list get an empty name, which keeps them hidden.
    const std::string file =
        i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : std::string();
    state.Captions[i] = RecentFileCaption(fCtx.Msgs, i, file);
    state.Visible[i] = state.Captions[i].size() > 3 && !file.empty();
    // The entry for the file already shown is disabled; the names are compared without regard to
    // case.
    state.Enabled[i] = !SameTextIgnoringCase(file, Circuit().WindowFileName);
  }
  state.FileInfoEnabled = HasContent();
  return state;
}

TCloseAnswer TFileCommands::CloseQuery() {
  // A second request while the first one asks (events run under its box) is left to the
  // first one to answer.
  if (fInCloseQuery) return TCloseAnswer::Keep;
  fWindow.StopClock();
  TGUIDeviceLst& k = Circuit();
  // The first query that is agreed to sets Closing and drops any pending job. A later query, after
  // Wait, skips the question and only checks whether the settle has finished.
  if (!fCtx.Closing) {
    fInCloseQuery = true;
    const bool agreed = AskSaveModified();
    fInCloseQuery = false;
    if (!agreed) return TCloseAnswer::Keep;
    fCtx.Closing = true;
    k.Worker.PendingJob = pjNone;
    if (BeforeClose) BeforeClose();
  }
  // The window was asked from events a settle let run: freeing the circuit under it would
  // pull the elements from beneath its passes. It stops at its next test; then close.
  if (fCtx.fRunning) {
    k.fJustClearing = true;
    return TCloseAnswer::Wait;
  }
  return TCloseAnswer::Close;
}

bool TFileCommands::LoadNow(const std::string& fileName) {
  // The file is checked before it is read. A refusal shows the problem in a box and leaves the
  // circuit unchanged.
  const std::string problem = CircuitFileProblem(fCtx, fileName);
  if (!problem.empty()) {
    fCtx.Host.MessageBox(TMsgDlgType::Error, problem, mbOK);
    return false;
  }
  const bool read = LoadFromFile(Circuit(), MakeLoadInfo(fileName, false, false, true, false));
  UpdateCaption();
  return read;
}

void TFileCommands::DefaultClear() {
  TGUIDeviceLst& k = Circuit();
  // Once the window is closing the clear is skipped, and the circuit goes when the window is
  // destroyed.
  if (fCtx.Closing) return;
  k.Clear();
  UpdateStatusBar(k);
  fWindow.SetUndoEnabled(false);
  fWindow.SelectionChanged();
  UpdateCaption();
  // While a load runs, field 0 is left as it is; the other status fields are always blanked.
  if (!fCtx.Loading) fCtx.Host.SetStatusField(0, " ");
  for (int i = 1; i < StatusFieldCount; ++i) fCtx.Host.SetStatusField(i, " ");
}

void TFileCommands::RunJob(TPendingJob job) {
  switch (job) {
    case pjDelete:
      if (DeleteSelection) DeleteSelection();
      break;
    case pjClear:
      // A clear hook set by the desktop window takes the place of the plain clear below.
      if (ClearCircuit)
        ClearCircuit();
      else
        DefaultClear();
      break;
    case pjLoad: {
      // The stored file is checked when the job runs rather than when it was submitted, so a file
      // that changed or vanished in between is refused with a box.
      const std::string problem = CircuitFileProblem(fCtx, fPendingLoad.FileName);
      if (!problem.empty()) {
        fCtx.Host.MessageBox(TMsgDlgType::Error, problem, mbOK);
        break;
      }
      LoadFromFile(Circuit(), fPendingLoad);
      UpdateCaption();
      break;
    }
    case pjNone:
      break;
  }
}

}  // namespace qel
