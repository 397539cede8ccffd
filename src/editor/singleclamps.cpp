/*
 * Implements the single-clamp commands on the shown circuit. AsSingle treats an element as a
 * single clamp only when it is a makro that reports IsSingle, so any other element or null yields
 * null. Targets picks every single clamp that is selected or current, in list order, and the
 * direction and view commands act on those. Each command ends with Finish, which repaints the
 * board, redraws the connections and marks the circuit modified.
 */
#include "editor/singleclamps.h"

#include <vector>

#include "core/appcontext.h"
#include "core/single.h"
#include "editor/guidevicelst.h"

namespace qel {

namespace {
TSingle* AsSingle(TCustomDevice* d) {
  TMAKRO* m = d ? d->AsMakro() : nullptr;
  return m && m->IsSingle() ? static_cast<TSingle*>(m) : nullptr;
}

// The single clamps a command on "the current clamp" acts on: the current one and the
// selected ones.
std::vector<TSingle*> Targets(TGUIDeviceLst& shown) {
  std::vector<TSingle*> result;
  for (TCustomDevice* d : shown.Items())
    if (TSingle* s = AsSingle(d); s && (d->Selected || d == shown.Current)) result.push_back(s);
  return result;
}

void Finish(TGUIDeviceLst& shown) {
  shown.Ctx.Host.Invalidate(shown.Board);
  shown.DrawConnections();
  shown.SetModified();
}
}  // namespace

TSingle* CurrentSingle(const TGUIDeviceLst& shown) { return AsSingle(shown.Current); }

void ToggleSingleClamps(TGUIDeviceLst& shown) {
  TSingle* current = CurrentSingle(shown);
  // A current single clamp not fixed to the full view sets the list-wide flag: a compact one
  // unhides all (false), a full one hides all; otherwise the flag simply flips.
  if (current && !current->AlwaysFull)
    shown.SingleClampsHidden = !current->Compact;
  else
    shown.SingleClampsHidden = !shown.SingleClampsHidden;
  for (TCustomDevice* d : shown.Items())
    if (TSingle* s = AsSingle(d)) s->ApplyHiding(shown.SingleClampsHidden);
  Finish(shown);
}

void ToggleClampDirection(TGUIDeviceLst& shown) {
  for (TSingle* s : Targets(shown)) {
    s->Flipped = !s->Flipped;
    shown.Ctx.Host.Invalidate(s);
  }
  Finish(shown);
}

void ToggleClampView(TGUIDeviceLst& shown) {
  for (TSingle* s : Targets(shown)) {
    // ApplyHiding runs with AlwaysFull false, with the opposite of Compact, and the flag then ends
    // inverted from its stored value.
    const bool always = s->AlwaysFull;
    s->AlwaysFull = false;
    s->ApplyHiding(!s->Compact);
    s->AlwaysFull = !always;
    shown.Ctx.Host.Invalidate(s);
  }
  Finish(shown);
}

}  // namespace qel
