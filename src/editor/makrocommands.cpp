/*
 * The two commands that add a macro element from a file to the shown circuit. Both refuse the
 * window's own file. While the element loads, both push the window's canonical path onto
 * ctx.FilesBeingLoaded, so a file that contains the circuit can be refused. AddWithStatus wraps
 * AddElementFromFile, which creates, places and selects the element, in a status text.
 */
#include "editor/makrocommands.h"

#include "core/appcontext.h"
#include "core/makro.h"
#include "editor/guidevicelst.h"
#include "editor/insertdelete.h"
#include "editor/selection.h"
#include "files/makroload.h"
#include "platform/fileio.h"
#include "platform/paths.h"

namespace qel {

int AddElementFromFile(TGUIDeviceLst& shown, const std::string& fileName) {
  // The selection is cleared before creation, so a failed load still leaves nothing selected.
  shown.UnselectAll();
  const int id = shown.NextId();
  TMAKRO* m = CreateMakro(shown.Board, shown, id, fileName);
  if (!m) return -1;
  PlaceNewElement(shown, m);
  shown.Add(m);
  SelectDevice(shown, m);
  shown.SetModified();
  shown.UpdateScrollRange();
  shown.Hooks.SelectionChanged();
  return id;
}

namespace {
void AddWithStatus(TGUIDeviceLst& shown, const std::string& file, int before, int after) {
  TAppContext& ctx = shown.Ctx;
  const std::string name = ExtractFileName(file);
  ctx.Host.SetStatusField(0, ctx.Msgs.Get(before) + name + " . . .");
  ctx.Host.RepaintStatusBar();
  AddElementFromFile(shown, file);
  // The status is cleared only while it still reads the `after` message for this file; any other
  // text written during the load stays.
  if (ctx.Host.StatusField(0) == ctx.Msgs.Get(after) + name + " . . .")
    ctx.Host.SetStatusField(0, " ");
}
}  // namespace

void LoadElementCommand(TGUIDeviceLst& shown) {
  TAppContext& ctx = shown.Ctx;
  shown.Hooks.StopClock();
  ctx.Host.SetStatusField(0, "");
  const std::string ext = ctx.Consts.FileExtension;
  TFileDialogSpec spec;
  spec.Title = ctx.Msgs.Get(69);
  spec.Filter = ctx.Msgs.Get(70) + ext + "|*." + ext + ctx.Msgs.Get(71);
  spec.DefaultExt = ext;
  spec.InitialDir = ctx.Settings.LastFolder;
  shown.Hooks.SetDialogOpen(true);
  const bool chosen = ctx.Host.OpenFileDialog(spec);
  shown.Hooks.SetDialogOpen(false);
  if (!chosen || spec.FileName.empty()) return;
  const std::string self = shown.WindowFileName;
  // Compared by canonical path, so the window's own file is refused even when spelled another way.
  if (!self.empty() && CanonicalPath(spec.FileName) == CanonicalPath(self)) {
    ctx.Host.MessageBox(TMsgDlgType::Warning,
                        "\r\n" + ctx.Msgs.Get(72) + ExtractFileName(spec.FileName), mbOK);
    return;
  }
  // While the new element loads, the shown circuit counts as being read: a chosen file that
  // contains it at any depth is refused, since saving would then make a file contain itself.
  if (!self.empty()) ctx.FilesBeingLoaded.push_back(CanonicalPath(self));
  AddWithStatus(shown, spec.FileName, 73, 74);
  // Popped only when pushed, which keeps the list balanced.
  if (!self.empty()) ctx.FilesBeingLoaded.pop_back();
  // Remembered even when the element could not be created.
  ctx.Settings.LastElementFile = spec.FileName;
}

void LoadLastCommand(TGUIDeviceLst& shown) {
  TAppContext& ctx = shown.Ctx;
  shown.Hooks.StopClock();
  // A current macro element overrides the remembered file with its inner circuit's file.
  if (shown.Current && shown.Current->IsMakro())
    ctx.Settings.LastElementFile = shown.Current->AsMakro()->Inner->FileName;
  const std::string file = ctx.Settings.LastElementFile;
  // A last file that is missing falls back to the dialog.
  if (!IsRegularFile(file)) {
    LoadElementCommand(shown);
    return;
  }
  // Compared as plain text here; the pushed canonical path still guards the file's contents.
  if (file == shown.WindowFileName) return;
  const std::string self = shown.WindowFileName;
  if (!self.empty()) ctx.FilesBeingLoaded.push_back(CanonicalPath(self));
  AddWithStatus(shown, file, 75, 76);
  if (!self.empty()) ctx.FilesBeingLoaded.pop_back();
}

}  // namespace qel
