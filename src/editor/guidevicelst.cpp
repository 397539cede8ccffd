#include "editor/guidevicelst.h"

#include "core/appcontext.h"

namespace qel {

TGUIDeviceLst::TGUIDeviceLst(TAppContext& ctx, TControl* parent, TWindowHooks& hooks)
    : TDeviceLst(ctx, parent, true), Worker(ctx, *this, hooks) {
  ctx.Shown = this;
}

TGUIDeviceLst::~TGUIDeviceLst() {
  // The window is going away: freeing the elements must not re-settle what remains.
  const bool closing = Ctx.Closing;
  Ctx.Closing = true;
  Clear();
  Ctx.Closing = closing;
}

void TGUIDeviceLst::Clear() {
  Current = nullptr;
  Previous = nullptr;
  TDeviceLst::Clear();
}

void TGUIDeviceLst::DeleteElement(TCustomDevice* device) {
  if (device == Current) Current = nullptr;
  if (device == Previous) Previous = nullptr;
  Delete(device);
}

}  // namespace qel
