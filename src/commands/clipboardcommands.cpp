#include "commands/clipboardcommands.h"

#include <exception>

#include "commands/circuitwindow.h"
#include "core/appcontext.h"
#include "core/engine.h"
#include "files/loader.h"
#include "files/saver.h"

namespace qel {

namespace {

// Shows `message` in the first status field while the command runs, and blanks it at the
// end (also when something failed) unless someone wrote another text meanwhile.
class TStatusScope {
 public:
  TStatusScope(TAppContext& ctx, int message) : fHost(ctx.Host), fText(ctx.Msgs.Get(message)) {
    fHost.SetStatusField(0, fText);
    fHost.RepaintStatusBar();
  }
  ~TStatusScope() {
    if (fHost.StatusField(0) == fText) fHost.SetStatusField(0, " ");
  }
  TStatusScope(const TStatusScope&) = delete;
  TStatusScope& operator=(const TStatusScope&) = delete;

 private:
  THost& fHost;
  std::string fText;
};

// The loader's errors are its own boxes; anything thrown beyond them must not take the window
// down with it — the circuit keeps what was added so far.
template <class F>
void Guarded(F&& f) {
  try {
    f();
  } catch (const std::exception&) {
  }
}

}  // namespace

bool CutCopyEnabled(const TGUIDeviceLst& k) {
  if (k.Current) return true;
  for (const TCustomDevice* d : k.Items())
    if (d->Selected) return true;
  return false;
}

void CutCommand(TCircuitWindow& window) {
  TGUIDeviceLst& k = *window.Circuit;
  TStatusScope status(window.Ctx, 65);
  if (!CutCopyEnabled(k)) return;
  Guarded([&] {
    if (SaveToFile(k, "", true) && SaveToFile(k, "", false)) k.Worker.Submit(pjDelete);
  });
  window.SelectionChanged();
}

void CopyCommand(TCircuitWindow& window) {
  TStatusScope status(window.Ctx, 66);
  Guarded([&] { SaveToFile(*window.Circuit, "", false); });
}

void PasteCommand(TCircuitWindow& window) {
  TGUIDeviceLst& k = *window.Circuit;
  TStatusScope status(window.Ctx, 67);
  Guarded([&] {
    LoadFromFile(k, MakeLoadInfo("", k.ReadOnly, false, false, false));
    k.SetModified();
  });
  // The load settled quietly: the panel words and the status bar follow what it left.
  UpdateStatusBar(k);
  k.DrawConnections();
  window.UpdateCaption();
  window.SelectionChanged();
}

void UndoCommand(TCircuitWindow& window) {
  TGUIDeviceLst& k = *window.Circuit;
  Guarded([&] { LoadFromFile(k, MakeLoadInfo("", k.ReadOnly, false, false, true)); });
  UpdateStatusBar(k);
  k.DrawConnections();
  window.UpdateCaption();
  window.SetUndoEnabled(false);
  window.SelectionChanged();
}

}  // namespace qel
