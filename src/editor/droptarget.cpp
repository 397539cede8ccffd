/*
 * Hit-tests the end of a dragged connection against reader clamps: gate inputs, macro input
 * panels, and then the circuit's output clamps y. A hit moves (x, y) onto the snap point where the
 * finished line will end. FindDropTarget walks the board's children from the last to the first and
 * stops at the first hit. It then records the target and repaints the old and new targets when the
 * target changes.
 */
#include "editor/droptarget.h"

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/makro.h"
#include "core/nor.h"
#include "core/single.h"
#include "editor/guidevicelst.h"

namespace qel {

namespace {

// Gate input: six pixels of tolerance around the clamp box.
bool HitGateInput(const TCustomDevice* w, const TClamp* c, int& x, int& y) {
  // Example: a clamp at Left 0, 10 wide, on a gate at Left 100 accepts x from 94 to 116.
  const int l = w->Left + c->Left;
  if (x < l - 6 || x > l + c->Width + 6) return false;
  if (y < w->Top + c->Top - 6 || y > w->Top + c->Top + c->Height + 6) return false;
  x = w->Left - 1;
  // A clamp whose Top is 0 or 1 snaps one pixel higher.
  y = w->Top + c->Top + c->Height / 2 - (c->Top <= 1 ? 1 : 0);
  return true;
}

bool HitMakroInput(const TMAKRO* w, const TClamp* c, int& x, int& y) {
  // Clamp positions are relative to the input panel, so the panel's Top is added. The clamp must
  // have a parent.
  const TControl* p = c->Parent();
  const int l = w->Left + c->Left;
  if (x < l - 6 || x > l + c->Width + 6) return false;
  const int rowTop = p->Top + w->Top + c->Top;
  if (w->IsSingle()) {
    // The whole height of the small element down to the clamp's lower edge.
    const auto* s = static_cast<const TSingle*>(w);
    // For a single element, the accepted range starts at the element's top, not at the clamp's
    // row.
    if (y < w->Top || y > rowTop + c->Height) return false;
    x = s->Flipped ? w->Left + w->Width - 1 : w->Left - 1;
    y = rowTop - (s->Compact ? 0 : 2);
    return true;
  }
  if (y < rowTop || y > rowTop + c->Height) return false;
  x = w->Left - 1;
  y = rowTop + c->Height / 2;
  return true;
}

TClamp* HitElement(TCustomDevice* d, int& x, int& y) {
  if (TNOR* g = d->AsGate()) {
    if (HitGateInput(g, g->In0, x, y)) return g->In0;
    if (HitGateInput(g, g->In1, x, y)) return g->In1;
  } else if (TMAKRO* m = d->AsMakro()) {
    TClampPanel& in = m->InputPanel();
    for (int k = 0; k < in.ClampCount(); ++k)
      if (HitMakroInput(m, in.Clamp(k), x, y)) return in.Clamp(k);
  }
  return nullptr;
}

}  // namespace

bool FindDropTarget(TGUIDeviceLst& shown, const TCustomDevice* dragged, int& x, int& y) {
  TClamp* hit = nullptr;
  const auto& kids = shown.Board->Children();
  // The walk runs from the last child to the first, and `!hit` ends it at the first match.
  for (auto it = kids.rbegin(); it != kids.rend() && !hit; ++it) {
    TCustomDevice* d = (*it)->AsDevice();
    // Hidden elements, elements of another circuit and the dragged element itself are never
    // targets.
    if (!d || d == dragged || !d->Visible || d->Circuit != &shown) continue;
    hit = HitElement(d, x, y);
  }
  if (!hit) {
    const TClampPanel& ys = *shown.OutputPanel;
    const int b = shown.Board->Width;
    for (int k = 0; k < ys.ClampCount() && !hit; ++k) {
      TClamp* c = ys.Clamp(k);
      const int half = c->Height / 2;
      // Example: a clamp with Top 40 and Height 10 accepts y from 29 to 51 within 3 pixels of the
      // right edge, and snaps to y 45.
      if (x >= b - 3 && y >= c->Top - half - 6 && y <= c->Top + c->Height - half + 6) {
        hit = c;
        x = b - 1;
        y = c->Top + half;
      }
    }
  }
  shown.DropTarget = hit;
  // Repaints happen only when the target differs from the one of the previous call.
  if (shown.DropTarget != shown.LastDropTarget) {
    THost& host = shown.Ctx.Host;
    if (hit) {
      host.Invalidate(hit);
      // The next clamp refresh repaints it too.
      hit->PaintedValue = hit->PaintedValue ? LOW : HIGH;
    }
    if (shown.LastDropTarget) host.Invalidate(shown.LastDropTarget);
    shown.LastDropTarget = hit;
  }
  return hit != nullptr;
}

}  // namespace qel
