// TFileCommands, the part that deals with the world outside the window: new instances of the
// program, the text editor, and files changed by other programs.

#include <exception>

#include "commands/circuitwindow.h"
#include "commands/dialogscope.h"
#include "commands/filecommands.h"
#include "core/appcontext.h"
#include "core/makro.h"
#include "files/changedfiles.h"
#include "files/loader.h"
#include "files/makroload.h"
#include "files/runcommand.h"
#include "platform/fileio.h"
#include "platform/process.h"

namespace qel {

void TFileCommands::OpenInNewWindow(const std::string& fileName) {
  std::string file = fileName;
  if (!file.empty()) {
    if (!IsRegularFile(file)) {
      fCtx.Host.MessageBox(TMsgDlgType::Error,
                           "\r\n" + fCtx.Msgs.Get(21) + fileName + fCtx.Msgs.Get(3), mbOK);
      return;
    }
    file = CanonicalPath(file);
    if (ShowWindowWithFile && ShowWindowWithFile(file)) return;
  }
  // The file goes to the new instance as one argument ("" for an empty window), so names
  // with blanks or quotes need no quoting.
  RunCommand(fCtx, {Executable, file});
}

void TFileCommands::ShowFile() {
  const std::string file = Circuit().WindowFileName;
  if (!file.empty()) RunCommand(fCtx, EditorArguments(Editor, file));
}

void TFileCommands::ShowElementFile() {
  const TCustomDevice* d = Circuit().Current;
  if (!d || !d->IsMakro()) return;
  const TMAKRO* m = static_cast<const TMAKRO*>(d);
  // The file as found when the element was loaded, else the name it was stored with.
  const std::string file =
      m->Inner && !m->Inner->FileName.empty() ? m->Inner->FileName : m->FileName;
  if (!file.empty()) RunCommand(fCtx, EditorArguments("notepad.exe", file));
}

void TFileCommands::OpenMakroFile(const TMAKRO& m) {
  // An element whose file could not be read has no file of its inner circuit; its own file
  // name is opened instead, so the user learns that the file is missing rather than getting
  // an empty window.
  std::string file = m.Inner ? m.Inner->FileName : std::string();
  if (file.empty() && m.IsPlainMakro()) file = FindMakroFile(Circuit(), m.FileName);
  if (file.empty() && m.IsPlainMakro()) file = m.FileName;
  OpenInNewWindow(file);
}

void TFileCommands::OpenCurrentElement() {
  const TCustomDevice* d = Circuit().Current;
  if (d && d->IsMakro()) OpenMakroFile(*static_cast<const TMAKRO*>(d));
}

void TFileCommands::ApplicationActivated() {
  if (fCtx.Closing) return;
  THost& host = fCtx.Host;
  try {
    host.SetBusyCursor(false);
    TGUIDeviceLst& k = Circuit();
    fWindow.SetPasteEnabled(IsRegularFile(ClipboardFileName(k)));
    host.SetBusyCursor(true);
    const std::string name = ChangedFileName(k);
    host.SetBusyCursor(false);
    if (name.empty()) return;
    host.ProcessEvents();
    if (BringToFront) BringToFront();
    if (fCtx.Closing || fWindow.DialogOpen) return;
    fWindow.StopClock();
    bool reload = false;
    {
      TDialogScope dialog(fWindow);
      if (!k.WindowFileName.empty()) {
        reload = host.MessageBox(TMsgDlgType::Confirmation,
                                 "\r\n" + fCtx.Msgs.Get(11) + name + " changed." + " Reload all?",
                                 mbYesNoCancel) == TModalResult::Yes;
      } else {
        host.MessageBox(TMsgDlgType::Warning, "\r\n" + fCtx.Msgs.Get(10) + name + " changed.",
                        mbOK);
      }
    }
    // Answered once is enough: the same change is not asked about again at the next
    // activation (closing this box activates the program once more).
    AcknowledgeFileChange(k, name);
    if (reload) Reload();
  } catch (const std::exception& e) {
    host.SetBusyCursor(false);
    host.SetStatusField(0, e.what());
  }
}

}  // namespace qel
