/*
 * Keeps the modified mark and the selection of a window's circuit. SetModified does nothing while
 * the context closes or loads. It keeps the mark off for a circuit with no elements and no
 * external clamps, and tells the window only when the mark actually flips.
 */
#include "core/showndevicelst.h"

#include "core/appcontext.h"
#include "core/clamppanel.h"

namespace qel {

void TShownDeviceLst::SetModified(bool modified) {
  if (Ctx.Closing || Ctx.Loading) return;
  const bool empty =
      Count() == 0 && InputPanel->ClampCount() == 0 && OutputPanel->ClampCount() == 0;
  const bool mark = modified && !empty;
  if (mark != Modified) {
    Modified = mark;
    Hooks.ModifiedChanged();
  }
}

bool TShownDeviceLst::OthersSelected() const {
  for (const TCustomDevice* d : Items())
    if (d->Selected && d != Current) return true;
  return false;
}

bool TShownDeviceLst::AnythingSelected() const {
  if (Current) return true;
  for (const TCustomDevice* d : Items())
    if (d->Selected) return true;
  return false;
}

void TShownDeviceLst::UnselectAll() {
  for (TCustomDevice* d : Items())
    if (d->Selected) d->SetSelected(false);
  Hooks.SelectionChanged();
}

}  // namespace qel
