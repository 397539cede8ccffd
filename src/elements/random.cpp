#include "elements/random.h"

#include "core/clamp.h"
#include "core/clamppanel.h"

namespace qel {

TRandom::TRandom(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, int digits)
    : TGeber(owner, ctx, id, circuit, dkRandom, digits) {
  BuildClamps(1, Digits);
  InputPanel().Clamp(0)->Caption = "clk";
  RenewCaption();
}

}  // namespace qel
