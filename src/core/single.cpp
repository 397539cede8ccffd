#include "core/single.h"

#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/devicelst.h"

namespace qel {

TSingle::TSingle(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit)
    : TMAKRO(owner, ctx, id, std::string(), circuit) {
  Kind = dkSingle;  // before the clamps: they find their single owner by it
  Width = 16;
  Height = 16;
  CaptionLabel->Caption = std::to_string(id);
  fIn = Inner->InputPanel->AddClamp(false);
  fOut = Inner->OutputPanel->AddClamp(false);
  fIn->Caption = "_";
  fOut->Caption = "_";
  fOut->Source = fIn;
  LayOutClampPanels();
}

void TSingle::LayOutClampPanels() {
  for (TClampPanel* p : {Inner->InputPanel, Inner->OutputPanel}) {
    // Full view: at half the height, clamps 1 below the panel's top; compact: 2 above the
    // bottom edge, one left, clamps 1 above the panel's top.
    p->SetBounds(Compact ? -1 : 0, Compact ? Height - 2 : Height / 2, 15, 7);
    p->Visible = Circuit && Circuit->Shown;
    if (TClamp* c = p->Clamp(0)) {
      c->SetBounds(0, Compact ? -1 : 1, 15, 7);
      c->Visible = true;
    }
  }
}

void TSingle::ApplyHiding(bool hidden) {
  Compact = hidden && !AlwaysFull;
  if (Compact) {
    Width = 15;
    Height = 10;
  } else {
    Width = 16;
    Height = 16;
  }
  LayOutClampPanels();
}

}  // namespace qel
