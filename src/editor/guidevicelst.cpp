#include "editor/guidevicelst.h"

#include "core/appcontext.h"

namespace qel {

TGUIDeviceLst::TGUIDeviceLst(TAppContext& ctx, TControl* parent, TWindowHooks& hooks)
    : TDeviceLst(ctx, parent, true),
      Hooks(hooks),
      LinePaintBox(new TControl(Board, TControlKind::PaintBox)),
      Worker(ctx, *this, hooks) {
  LinePaintBox->Visible = true;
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
  WindowFileName.clear();
  FileName.clear();
  IntroducedBy.clear();
  EditedBy.clear();
  Description.clear();
  Release.clear();
  BackgroundText.clear();
  ReadOnly = false;
  LastId = 0;
  Modified = false;
}

bool TGUIDeviceLst::OthersSelected() const {
  for (const TCustomDevice* d : Items())
    if (d->Selected && d != Current) return true;
  return false;
}

void TGUIDeviceLst::UnselectAll() {
  for (TCustomDevice* d : Items())
    if (d->Selected) d->SetSelected(false);
}

void TGUIDeviceLst::DeleteElement(TCustomDevice* device) {
  if (device == Current) Current = nullptr;
  if (device == Previous) Previous = nullptr;
  Delete(device);
}

}  // namespace qel
