/*
 * Writes a circuit as an ini file, in one of three modes: a full save of the window's circuit, a
 * clipboard file, or an undo file. SaveToFile checks the target, stops the clock, makes an
 * optional backup, and then lets a TWriter fill an empty ini before writing it out in one step.
 * TWriter writes the general header only for a full save and then one section per element. The
 * z-order and the external clamp sections come last. In clipboard and undo mode only the selection
 * is written, with every id shifted by ClipShift.
 */
#include "files/saver.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clampvalue.h"
#include "core/inputwords.h"
#include "core/makro.h"
#include "core/nor.h"
#include "core/showndevicelst.h"
#include "core/single.h"
#include "core/version.h"
#include "elements/geber.h"
#include "files/loader.h"
#include "platform/fileio.h"
#include "platform/inifile.h"
#include "platform/paths.h"

namespace qel {

namespace {

// Added to every written id and macro output number in clipboard and undo mode; a full save uses a
// shift of 0.
constexpr int ClipShift = -16777215;

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

class TWriter {
 public:
  TWriter(TShownDeviceLst& k, TIniFile& ini, bool clipboard, bool undoFile)
      : fK(k), fCtx(k.Ctx), fIni(ini), fClip(clipboard), fUndoFile(undoFile) {
    fShift = clipboard ? ClipShift : 0;
  }

  void Write();

 private:
  // This is the selection rule in clipboard mode: the selected elements, or the current element
  // alone when no other is selected. In a full save every element is written.
  bool Written(const TCustomDevice* d) const {
    if (!fClip) return true;
    return d->Selected || (d == fK.Current && !fOthersSelected);
  }
  std::string Section(const TCustomDevice* d) const {
    return fCtx.Consts.DevicePrefix + std::to_string(static_cast<long long>(d->Id) + fShift);
  }
  int FileIndex(const std::string& fileName);
  void WriteGeneral();
  void WriteElement(TCustomDevice* d);
  // Writes the reference of input `key` to its source, as far as this mode writes it.
  void WriteSource(const std::string& sec, const std::string& key, const TClamp* src);
  void WriteZOrderAndClamps();

  TShownDeviceLst& fK;
  TAppContext& fCtx;
  TIniFile& fIni;
  const bool fClip;
  const bool fUndoFile;
  int fShift = 0;
  bool fOthersSelected = false;
  int fOriginX = 0, fOriginY = 0;
  // The entries of section files so far, by name (exact, with case).
  std::unordered_map<std::string, int> fFiles;
};

// The files table is written from scratch, so it holds exactly the names entered here.
int TWriter::FileIndex(const std::string& fileName) {
  // Indices are handed out in first-seen order and repeats reuse theirs: files "a", "b", "a" get
  // f0, f1, f0, and only two keys are written.
  const auto [it, added] = fFiles.emplace(fileName, static_cast<int>(fFiles.size()));
  if (added) fIni.WriteString(fCtx.Consts.FilesSection, "f" + std::to_string(it->second), fileName);
  return it->second;
}

void TWriter::WriteGeneral() {
  const std::string gen = fCtx.Consts.GeneralSection;
  std::string bkg;
  for (const std::string& line : fK.BackgroundText) bkg += line + "|";
  fIni.WriteString(gen, "title", "");
  fIni.WriteString(gen, "description", fK.Description);
  fIni.WriteString(gen, "bkgtext", bkg);
  fIni.WriteInteger(gen, "bkgtextpos", fK.BackgroundTextPos);
  fIni.WriteString(gen, "release", fK.Release);
  fIni.WriteString(gen, "released_by", "");
  fIni.WriteString(gen, "introduced_by", fK.IntroducedBy);
  fIni.WriteString(gen, "edited_by", fK.EditedBy);
  // A modified circuit records who changed it; the header in memory stays as it was.
  if (fK.Modified)
    fIni.WriteString(gen, fK.IntroducedBy.empty() ? "introduced_by" : "edited_by", LoginName());
  fIni.WriteString(gen, "released_at", "");
  fIni.WriteString(gen, "edited_at", "");
  fIni.WriteString(gen, "introduced_at", "");
  fIni.WriteInteger(gen, "elements", fK.Count());
  fIni.WriteInteger(gen, "iclamps", fK.InputPanel->ClampCount());
  fIni.WriteInteger(gen, "oclamps", fK.OutputPanel->ClampCount());
  fIni.WriteInteger(gen, "clk", fK.ClockSpeed);
  fIni.WriteInteger(gen, "idlst", fK.LastId);
  TInputWords* words = fK.Hooks.InputWords();
  fIni.WriteInteger(gen, "ival", words ? words->ActiveInput : 0);
  fIni.WriteInteger(gen, "iidleval", words ? words->IdleInput : 0);
  // Without an input-words object all ten predefined values, the active value and the idle value
  // are written as 0.
  for (int i = 0; i < 10; ++i)
    fIni.WriteInteger(gen, "val" + std::to_string(i),
                      words ? words->PredefinedInputs[static_cast<std::size_t>(i)] : 0);
  fIni.WriteBool(gen, "hsc", fK.SingleClampsHidden);
  fIni.WriteInteger(gen, "icltop", fK.InputPanel->ClampTop);
  fIni.WriteInteger(gen, "ocltop", fK.OutputPanel->ClampTop);
  fIni.WriteInteger(gen, "iclwidth", fK.InputPanel->Width);
  fIni.WriteInteger(gen, "oclwidth", fK.OutputPanel->Width);
  fIni.WriteString(gen, "lmf", fCtx.Settings.LastElementFile);
}

void TWriter::WriteSource(const std::string& sec, const std::string& key, const TClamp* src) {
  if (!src) return;
  // An input clamp k is written as -(k+1), so clamp 0 becomes -1 and never collides with an
  // element id. A clipboard or undo file leaves the key out.
  if (src->Parent() == fK.InputPanel) {
    // External input clamps are not part of a selection.
    if (!fClip) fIni.WriteInteger(sec, key, -(src->Number + 1));
    return;
  }
  TCustomDevice* owner = Owner(src);
  // Sources outside this circuit, or on something other than a gate or a macro, are not written.
  // Neither are unwritten elements in clipboard mode, so a pasted selection has no links to
  // elements that were left behind.
  if (!owner || owner->Circuit != &fK || !(owner->IsGate() || owner->IsMakro())) return;
  if (!Written(owner)) return;
  fIni.WriteString(sec, key, std::to_string(static_cast<long long>(owner->Id) + fShift));
  // A macro source also needs its output clamp number, stored under the key with "y" appended and
  // shifted like the id.
  if (owner->IsMakro())
    fIni.WriteString(sec, key + "y", std::to_string(static_cast<long long>(src->Number) + fShift));
}

void TWriter::WriteElement(TCustomDevice* d) {
  const std::string sec = Section(d);
  TMAKRO* m = d->AsMakro();
  const TGeber* special = m && m->IsGeber() ? static_cast<const TGeber*>(m) : nullptr;
  // A TGeber brackets the shared keys with its own keys, written before and after them.
  if (special) special->WriteKeysBefore(fIni, sec);
  if (m && m->IsPlainMakro()) {
    const int index = FileIndex(m->FileName);
    fIni.WriteInteger(sec, "file", index);
  }
  fIni.WriteInteger(sec, "type", d->Kind);
  fIni.WriteString(sec, "id", std::to_string(static_cast<long long>(d->Id) + fShift));
  // Only the clipboard stores positions relative to the selection origin. The undo file keeps
  // absolute positions so that undo puts elements back where they were.
  const bool relative = fClip && !fUndoFile;
  fIni.WriteInteger(sec, "left", relative ? d->Left - fOriginX : d->Left);
  fIni.WriteInteger(sec, "top", relative ? d->Top - fOriginY : d->Top);
  if (fClip) fIni.WriteString(sec, "id_", std::to_string(static_cast<long long>(d->Id) + fShift));
  // Gates have exactly two inputs and no macro keys, so they finish here.
  if (TNOR* g = d->AsGate()) {
    WriteSource(sec, "x0", g->In0->Source);
    WriteSource(sec, "x1", g->In1->Source);
    return;
  }
  if (!m) return;
  if (special) {
    special->WriteKeysAfter(fIni, sec);
  } else {
    if (m->IsSingle()) {
      const TSingle* s = static_cast<const TSingle*>(m);
      fIni.WriteBool(sec, "eio", s->Flipped);
      fIni.WriteBool(sec, "fcv", s->AlwaysFull);
    }
    fIni.WriteBool(sec, "wcl", m->WideLabels);
  }
  TClampPanel& in = m->InputPanel();
  for (int i = 0; i < in.ClampCount(); ++i)
    WriteSource(sec, "x" + std::to_string(i), in.Clamp(i)->Source);
}

void TWriter::WriteZOrderAndClamps() {
  const TControl* board = fK.Board;
  // Only elements of the list have a section; a set, since a search of the list per child
  // would make saving quadratic.
  const std::unordered_set<const TCustomDevice*> listed(fK.Items().begin(), fK.Items().end());
  // The z-order is the element's child index on the board. Board children that are not listed
  // gates or macros are skipped, and the numbering keeps its gaps.
  for (int i = 0; i < board->ChildCount(); ++i) {
    const TCustomDevice* d = board->Child(i)->AsDevice();
    if (d && (d->IsGate() || d->IsMakro()) && listed.contains(d))
      fIni.WriteInteger(Section(d), "zord", i);
  }
  const std::string label = fCtx.Consts.LabelSuffix;
  const std::string in = fCtx.Consts.InputSection;
  for (int k = 0; k < fK.InputPanel->ClampCount(); ++k) {
    const TClamp* c = fK.InputPanel->Clamp(k);
    const std::string key = "x" + std::to_string(k);
    const TCustomDevice* owner = c->Source ? Owner(c->Source) : nullptr;
    // Gives each input clamp key the id of the element that owns the clamp's source, or an empty
    // value when the clamp has no source.
    fIni.WriteString(in, key, owner ? std::to_string(owner->Id) : std::string());
    // A caption is stored only when it differs from its default key, for example "x3", which keeps
    // the file small.
    if (c->Caption != key) fIni.WriteString(in, key + label, c->Caption);
  }
  const std::string out = fCtx.Consts.OutputSection;
  for (int k = 0; k < fK.OutputPanel->ClampCount(); ++k) {
    const TClamp* c = fK.OutputPanel->Clamp(k);
    const std::string key = "y" + std::to_string(k);
    if (c->Source) WriteSource(out, key, c->Source);
    // Every output key is present, empty when the clamp has no written source. WriteSource may
    // have left it out.
    if (!fIni.ValueExists(out, key)) fIni.WriteString(out, key, "");
    if (c->Caption != key) fIni.WriteString(out, key + label, c->Caption);
  }
}

void TWriter::Write() {
  fOthersSelected = fK.OthersSelected();
  const std::string gen = fCtx.Consts.GeneralSection;
  if (fClip) {
    // The selection origin: the smallest left and top among the written elements.
    fOriginX = INT_MAX;
    fOriginY = INT_MAX;
    for (const TCustomDevice* d : fK.Items())
      if (Written(d)) {
        fOriginX = std::min(fOriginX, d->Left);
        fOriginY = std::min(fOriginY, d->Top);
      }
    if (fOriginX == INT_MAX) fOriginX = fOriginY = 0;
  } else {
    WriteGeneral();
  }
  // The versions are written in every mode, including the clipboard and undo files, which have no
  // other header.
  fIni.WriteString(gen, "appver", AppVersion);
  fIni.WriteString(gen, "frmver", fCtx.Consts.FormatVersion);
  for (TCustomDevice* d : fK.Items())
    if (Written(d)) WriteElement(d);
  if (!fClip) WriteZOrderAndClamps();
}

}  // namespace

bool SaveToFile(TShownDeviceLst& k, const std::string& fileName, bool undo) {
  TAppContext& ctx = k.Ctx;
  THost& host = ctx.Host;
  const bool clockRan = k.Hooks.ClockActive();
  k.Hooks.StopClock();
  // Saving a read-only window circuit onto its own file is turned into a question instead. Yes
  // opens Save As, and any answer returns true without writing.
  if (!fileName.empty() && !undo && k.ReadOnly && Lower(k.WindowFileName) == Lower(fileName)) {
    const TModalResult answer =
        host.MessageBox(TMsgDlgType::Information, "\r\n" + ctx.Msgs.Get(104), mbYesNoCancel);
    if (answer == TModalResult::Yes) k.Hooks.SaveAs();
    return true;
  }
  const bool clipboard = fileName.empty() || undo;
  // A clipboard or undo save with nothing selected and no current element writes nothing and
  // counts as done.
  if (clipboard && !k.OthersSelected() && !k.Current) {
    if (clockRan) k.Hooks.RestartClock();
    return true;
  }
  const std::string target = undo               ? UndoFileName(k)
                             : fileName.empty() ? ClipboardFileName(k)
                                                : fileName;
  // A folder, device or pipe in the target's place is never written over nor read from.
  if (const std::string kind = NonRegularKind(target); !kind.empty()) {
    host.MessageBox(TMsgDlgType::Error,
                    "\r\nnach " + target + " kann nicht geschrieben werden: " + target + " " + kind,
                    mbOK);
    return false;
  }
  // The backup is made only for a real save onto an existing regular file. A failed copy is
  // ignored and the save goes on.
  if (!clipboard && ctx.Settings.CreateBackupFiles && IsRegularFile(target)) {
    // The previous file becomes the backup by a copy: the target itself stays in place until
    // the new file has been written completely.
    std::error_code ec;
    std::filesystem::copy_file(target, target + ".bak",
                               std::filesystem::copy_options::overwrite_existing, ec);
  }
  host.SetBusyCursor(true);
  // Everything is written anew: the old file is not read.
  TIniFile ini(target, TIniOpen::Empty);
  ini.Clear();
  TWriter(k, ini, clipboard, undo).Write();
  const bool ok = ini.UpdateFile();
  host.SetBusyCursor(false);
  if (!ok) {
    host.MessageBox(TMsgDlgType::Error, "\r\n" + ini.LastError(), mbOK);
    return false;
  }
  // A clipboard write enables Paste and an undo write enables Undo. Only a real save renames the
  // window's circuit, clears read-only and modified, and records the file time and last folder.
  if (clipboard) {
    if (undo)
      k.Hooks.SetUndoEnabled(true);
    else
      k.Hooks.SetPasteEnabled(true);
  } else {
    k.ReadOnly = false;
    k.WindowFileName = target;
    k.FileName = target;
    k.FileAge = static_cast<std::int32_t>(FileTime(target));
    k.Modified = false;
    ctx.Settings.LastFolder = ExtractFilePath(target);
    k.Hooks.FileSaved(target);
  }
  if (clockRan) k.Hooks.RestartClock();
  return true;
}

}  // namespace qel
