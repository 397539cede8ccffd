/*
 * Constructs a clamp. Gate clamps get fixed places on their element. A clamp on a clamp panel
 * takes its number there and caches the single or notified special element that holds the panel.
 */
#include "core/clamp.h"

#include "core/appcontext.h"
#include "core/clamppanel.h"
#include "core/single.h"
#include "core/specialelement.h"

namespace qel {

TClamp::TClamp(TControl* owner, TAppContext& ctx, bool isInput, bool atTop, bool isExternal,
               bool isTopLevel)
    : TControl(owner, TControlKind::Label),
      Ctx(ctx),
      IsInput(isInput),
      IsExternal(isExternal),
      IsTopLevel(isTopLevel) {
  // A new clamp makes the incremental engine rebuild its arrays at the next settle.
  ctx.StructureChanged();
  Width = 17;
  Height = 17;
  if (!isExternal) {
    // A gate clamp: inputs on the left edge, at the top or bottom; the output on the right.
    Left = isInput ? 0 : 31;
    Top = isInput ? (atTop ? 0 : 31) : 15;
  }
  TCustomDevice* panel = owner ? owner->AsDevice() : nullptr;
  if (panel && panel->IsClampPanel()) {
    Number = ChildCountBefore(panel);
    TControl* element = panel->Parent();
    TCustomDevice* dev = element ? element->AsDevice() : nullptr;
    if (dev && dev->IsMakro()) {
      TMAKRO* m = dev->AsMakro();
      if (m->IsSingle()) SingleOwner = static_cast<TSingle*>(m);
      if (isInput && m->IsGeber()) NotifyOwner = static_cast<TSpecialElement*>(m);
    }
  }
}

int TClamp::ChildCountBefore(TCustomDevice* panel) {
  // The new clamp is already the panel's last child: with a caption (FirstClampIndex 1) and three
  // children, 3 - 1 - 1 gives number 1.
  return panel->ChildCount() - 1 - static_cast<TClampPanel*>(panel)->FirstClampIndex;
}

}  // namespace qel
