#include "editor/gatekind.h"

#include "core/appcontext.h"
#include "core/clampvalue.h"
#include "core/engine.h"
#include "core/langconsts.h"
#include "core/nor.h"
#include "editor/guidevicelst.h"
#include "editor/selection.h"

namespace qel {

void CycleGateKind(TGUIDeviceLst& shown, TNOR& gate) {
  gate.SetKind(gate.Kind >= dkXor ? std::uint8_t{dkNor} : static_cast<std::uint8_t>(gate.Kind + 1));
  shown.Ctx.Host.Invalidate(&gate);
  shown.SetModified();
  Evaluate(&gate);
  Recalculate(shown);
}

void ChangeGateKinds(TGUIDeviceLst& shown, std::uint8_t kind) {
  if (kind > dkXor) return;
  bool othersSelected = false;
  for (TCustomDevice* d : shown.Items())
    if (d->Selected && d != shown.Current) othersSelected = true;
  auto change = [&](TCustomDevice* d) {
    TNOR* g = d ? d->AsGate() : nullptr;
    if (!g) return;
    g->SetKind(kind);
    shown.Ctx.Host.Invalidate(g);
    Evaluate(g);
  };
  if (othersSelected) {
    for (TCustomDevice* d : shown.Items())
      if (d->Selected) change(d);
  } else {
    change(shown.Current);
  }
  Recalculate(shown);
  // The description goes where every other command puts it (field 0), not into the field
  // that nothing else writes and would keep it for good.
  DescribeCurrent(shown);
  shown.SetModified();
}

}  // namespace qel
