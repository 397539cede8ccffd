#include "elements/anzeige.h"

namespace qel {

TAnzeige::TAnzeige(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, int digits)
    : TGeber(owner, ctx, id, circuit, dkMeter, digits) {
  BuildClamps(Digits, 0);
  RenewCaption();
}

}  // namespace qel
