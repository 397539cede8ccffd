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
}

}  // namespace qel
