/*
 * Reads through single clamp elements by following their input chain to the real driver. SetValue
 * stores a level; on a change only, it logs it, reports it to the live incremental build and tells
 * a special element of its edge. Connect links a reader and marks the structure changed; on the
 * shown circuit it also pushes the level and settles. Owner and VisibleOwner walk up to the owning
 * element.
 */
#include "core/clampvalue.h"

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/devicelst.h"
#include "core/engine.h"
#include "core/fastengine.h"
#include "core/nor.h"
#include "core/single.h"
#include "core/specialelement.h"

namespace qel {

TClamp* LevelSource(TClamp* c) noexcept {
  const TSingle* s = c->SingleOwner;
  if (!s) return c;
  // Follow the inputs of single clamps to the first real driver. `slow` trails at half speed;
  // meeting it means the chain is a ring with no driver at all.
  TClamp* x0 = s->InClamp();
  const TClamp* slow = x0;
  // In a ring of singles A and B feeding each other, x0 reaches B, A, B at steps 0, 1 and 2.
  // Meanwhile slow moves from A to B at step 1, so they meet at step 2.
  for (unsigned step = 0;; ++step) {
    TClamp* src = x0->Source;
    if (!src) return x0;
    const TSingle* next = src->SingleOwner;
    if (!next) return src;
    x0 = next->InClamp();
    // slow walks the path x0 already took, so its Source and SingleOwner exist.
    if (step & 1u) slow = slow->Source->SingleOwner->InClamp();
    if (x0 == slow) return nullptr;
  }
}

TLevel GetValueThroughSingles(const TClamp* c) noexcept {
  const TClamp* s = LevelSource(const_cast<TClamp*>(c));
  return s ? s->Value : LOW;
}

namespace {

void LogLevelChange(const TClamp* c, TLevel oldLevel, TLevel v) {
  TAppContext& ctx = c->Ctx;
  std::string element = "Ex";
  TCustomDevice* owner = VisibleOwner(c);
  if (owner && (owner->IsGate() || owner->IsMakro()))
    element = static_cast<TDevice*>(owner)->CaptionText();
  ctx.Log.LevelChange(c->IsInput, element, c->Caption, oldLevel, v, ctx.Msgs.Get(41),
                      ctx.Msgs.Get(42));
}

// Tells a special element that one of its inputs changed: the last input is the clock (rising
// edge only), the one before it r/w (RAM, shift register), the third-to-last c/d (shift
// register).
void NotifyInputChange(TClamp* c, bool rising) {
  TSpecialElement* e = c->NotifyOwner;
  // n includes control inputs: for a shift register with 5 input clamps, the clock is number 4,
  // r/w 3 and c/d 2.
  const int n = e->InputPanel().ClampCount();
  const int k = c->Number;
  switch (e->Kind) {
    case dkRam:
      if (k == n - 2)
        e->ControlInputChanged(c);
      else if (k == n - 1 && rising)
        e->ClockEdge(c);
      break;
    case dkShiftRegister:
      if (k == n - 3)
        e->ThirdLastInputChanged(c);
      else if (k == n - 2)
        e->ControlInputChanged(c);
      else if (k == n - 1 && rising)
        e->ClockEdge(c);
      break;
    case dkRandom:
    case dkParInput:
    case dkParOutput:
      if (k == n - 1 && rising) e->ClockEdge(c);
      break;
    default:
      break;
  }
}

}  // namespace

void SetChangedValue(TClamp* c, TLevel v) noexcept {
  const TLevel old = c->Value;
  TAppContext& ctx = c->Ctx;
  if (ctx.LogEnabled) LogLevelChange(c, old, v);
  c->Value = v;
  // Only clamps stamped by the live build are reported; after a structure change none are until
  // the engine rebuilds.
  if (c->EngineEpoch == ctx.LiveEpoch) ctx.LiveEngine().ClampChanged(c);
  // Special elements hear nothing while a file is read or the shown circuit is being cleared.
  if (c->NotifyOwner && !ctx.Loading && !(ctx.Shown && ctx.Shown->fJustClearing))
    NotifyInputChange(c, old == LOW && v == HIGH);
}

void Connect(TClamp* r, TClamp* d) noexcept {
  r->Source = d;
  TCustomDevice* e = VisibleOwner(r);
  TAppContext& ctx = r->Ctx;
  ctx.StructureChanged();
  TDeviceLst* shown = ctx.Shown;
  // Off the shown circuit only the link and the structure mark change. While loading or clearing,
  // the level is pushed only during a connection drag, and loading never settles.
  if (!e || !shown || e->Circuit != shown) return;
  if (!shown->ConnectionDragActive && (ctx.Loading || shown->fJustClearing)) return;
  SetValue(r, d ? GetValue(d) : LOW);
  if (!ctx.Loading) Recalculate(*shown);
}

TClamp* Driver(const TClamp* c) noexcept {
  if (!c->IsInput) return nullptr;
  // One step only: for a single clamp this is whatever feeds its single's input, which may be
  // another single's clamp.
  TClamp* result = c->SingleOwner ? c->SingleOwner->InClamp()->Source : c->Source;
  TAppContext& ctx = c->Ctx;
  if (ctx.LogEnabled && result) {
    if (c->SingleOwner) {
      ctx.Log.Text("++++++ #" + std::to_string(c->SingleOwner->Id));
    } else {
      TControl* p = c->Parent();
      TControl* pp = p ? p->Parent() : nullptr;
      const TCustomDevice* d = pp ? pp->AsDevice() : nullptr;
      ctx.Log.Text("------ #" + std::to_string(d ? d->Id : 0));
    }
  }
  return result;
}

void Evaluate(TNOR* g) noexcept {
  const TLevel old = GetValue(g->Out);
  const TLevel a = GetValue(g->In0);
  const TLevel b = GetValue(g->In1);
  // Kinds past dkXor leave the output and the inputs' previous levels unchanged.
  if (g->Kind > dkXor) return;
  const TLevel now = GateFunction(g->Kind, a, b);
  SetValue(g->Out, now);
  g->In0->PrevValue = g->In0->Value;
  g->In1->PrevValue = g->In1->Value;
  TAppContext& ctx = g->Out->Ctx;
  if (g->In0->EngineEpoch == ctx.LiveEpoch) ctx.LiveEngine().PrevValuesStored(g);
  // Output changes count on the shown circuit whenever one exists, whichever circuit the gate sits
  // in.
  if (old != now && g->Out->Ctx.Shown) ++g->Out->Ctx.Shown->ChangeCount;
}

namespace {
// Gates, macro elements of every kind and, for the window's own clamps, the clamp panels.
bool StopsWalk(const TControl* control, const TClamp* c) {
  const TCustomDevice* d = control->AsDevice();
  if (!d) return false;
  // A top-level clamp stops at its panel; any other clamp walks past panels to the gate or macro
  // above.
  return d->IsGate() || d->IsMakro() || (c->IsTopLevel && d->IsClampPanel());
}
}  // namespace

TCustomDevice* Owner(const TClamp* c) {
  TControl* p = c->Parent();
  while (p && !StopsWalk(p, c)) {
    if (!p->Parent()) break;
    p = p->Parent();
  }
  return p ? p->AsDevice() : nullptr;
}

TCustomDevice* VisibleOwner(const TClamp* c) {
  const TControl* p = c;
  while (p->Parent()) {
    // Hidden elements are walked past, so a clamp deep inside a macro ends at the first visible
    // one above it, else at the root.
    if (p != c && StopsWalk(p, c) && p->Visible) break;
    p = p->Parent();
  }
  return const_cast<TControl*>(p)->AsDevice();
}

}  // namespace qel
