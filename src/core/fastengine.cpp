#include "core/fastengine.h"

#include <bit>
#include <climits>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clampvalue.h"
#include "core/devicelst.h"
#include "core/makro.h"
#include "core/nor.h"
#include "core/single.h"

namespace qel {

namespace {

// The clamp whose Value GetValue(c) returns, or null when c reads through a ring of single
// clamps (always LOW). Walks the chain exactly as GetValueThroughSingles does.
TClamp* LevelSource(TClamp* c) {
  const TSingle* s = c->SingleOwner;
  if (!s) return c;
  TClamp* x0 = s->InClamp();
  const TClamp* slow = x0;
  for (unsigned step = 0;; ++step) {
    TClamp* src = x0->Source;
    if (!src) return x0;
    const TSingle* next = src->SingleOwner;
    if (!next) return src;
    x0 = next->InClamp();
    if (step & 1u) slow = slow->Source->SingleOwner->InClamp();
    if (x0 == slow) return nullptr;
  }
}

// Driver() without its log entry (the engine does not run while the log is on).
TClamp* DriverOf(const TClamp* c) {
  if (!c->IsInput) return nullptr;
  return c->SingleOwner ? c->SingleOwner->InClamp()->Source : c->Source;
}

bool Contains(const std::vector<TClamp*>& v, const TClamp* c) {
  for (const TClamp* x : v)
    if (x == c) return true;
  return false;
}

}  // namespace

void TFastEngine::TBits::Reset(std::size_t n) {
  Words.assign((n + 63) / 64, 0);
  Summary.assign((Words.size() + 63) / 64, 0);
}

std::size_t TFastEngine::TBits::NextWord(std::size_t w) const {
  std::size_t s = w >> 6;
  if (s >= Summary.size()) return None;
  std::uint64_t bits = Summary[s] & (~std::uint64_t{0} << (w & 63));
  while (!bits) {
    if (++s >= Summary.size()) return None;
    bits = Summary[s];
  }
  return (s << 6) + static_cast<std::size_t>(std::countr_zero(bits));
}

TFastEngine::TFastEngine(TAppContext& ctx) : fCtx(ctx) {}

void TFastEngine::Begin(TDeviceLst& root) noexcept {
  if (&root != fRoot || fCtx.StructureVersion != fVersion || fCtx.FreeCount != fFreeCount ||
      fCtx.LiveEpoch != fEpoch)
    Rebuild(root);
}

std::int32_t TFastEngine::Slot(TClamp* c) {
  if (c->EngineEpoch == fEpoch) return c->EngineSlot;
  const auto slot = static_cast<std::int32_t>(fSelfOp.size());
  c->EngineEpoch = fEpoch;
  c->EngineSlot = slot;
  fSelfOp.push_back(-1);
  fGateOfSlot.push_back(-1);
  fCircuitOfSlot.push_back(-1);
  fSlotFlags.push_back(0);
  return slot;
}

void TFastEngine::AddOp(TClamp* target, TClamp* from) {
  const auto op = static_cast<std::int32_t>(fOps.size());
  const std::int32_t slot = Slot(target);
  fOps.push_back({target, from, slot});
  fSelfOp[static_cast<std::size_t>(slot)] = op;
  if (TClamp* dep = LevelSource(from)) fDepPairs.emplace_back(Slot(dep), op);
}

// Mirrors the reference fetch walk: the op order is the order in which it visits readers.
std::int32_t TFastEngine::BuildCircuit(TDeviceLst& k, bool fetches, std::int32_t parent) {
  const auto ci = static_cast<std::int32_t>(fCircuits.size());
  fCircuits.emplace_back();
  fCircuits.back().K = &k;
  fCircuits.back().PendingBase = fPendingTotal;
  fCircuits.back().Count = k.Count();
  fPendingTotal += k.Count();
  fParent.push_back(parent);
  fActive.push_back(0);
  std::vector<std::int32_t> gateAt(static_cast<std::size_t>(k.Count()), -1);
  std::vector<TMacro> macros;
  std::vector<TClamp*> xs, ys;
  TClampPanel& in = *k.InputPanel;
  for (int i = 0; i < in.ClampCount(); ++i) {
    TClamp* x = in.Clamp(i);
    xs.push_back(x);
    const std::int32_t s = Slot(x);
    fSlotFlags[static_cast<std::size_t>(s)] |= fsPanelX;
    fCircuitOfSlot[static_cast<std::size_t>(s)] = ci;
    if (fetches && !k.Shown && x->Source) {
      Count(s);
      AddOp(x, x->Source);
    }
  }
  for (int i = 0; i < k.Count(); ++i) {
    TCustomDevice* d = k.Item(i);
    if (TNOR* g = d->AsGate()) {
      const auto gid = static_cast<std::int32_t>(fGates.size());
      const std::int32_t s0 = Slot(g->In0);
      const std::int32_t s1 = Slot(g->In1);
      Slot(g->Out);
      fGates.push_back({g, ci, i, s0, s1, fCircuits[static_cast<std::size_t>(ci)].PendingBase + i});
      gateAt[static_cast<std::size_t>(i)] = gid;
      Count(s0);
      Count(s1);
      fGateOfSlot[static_cast<std::size_t>(s0)] = gid;
      fGateOfSlot[static_cast<std::size_t>(s1)] = gid;
      if (fetches) {
        if (g->In0->Source) AddOp(g->In0, g->In0->Source);
        if (g->In1->Source) AddOp(g->In1, g->In1->Source);
      }
      if (g->In0->Source) fReaderPairs.emplace_back(g->In0->Source, gid);
      if (g->In1->Source && g->In1->Source != g->In0->Source)
        fReaderPairs.emplace_back(g->In1->Source, gid);
    } else if (TMAKRO* m = d->AsMakro()) {
      std::int32_t child;
      if (m->IsSingle()) {
        TSingle* s = static_cast<TSingle*>(m);
        TClamp* x0 = s->InClamp();
        Count(Slot(x0));
        if (fetches) {
          if (x0->Source) AddOp(x0, x0->Source);
          AddOp(s->OutClamp(), x0);
        }
        // The fetch pass does not walk into a single clamp; the evaluation pass does.
        child = BuildCircuit(*m->Inner, false, ci);
      } else {
        child = BuildCircuit(*m->Inner, fetches, ci);
      }
      const auto begin = static_cast<std::int32_t>(fMacroDrivers.size());
      TClampPanel& mi = *m->Inner->InputPanel;
      for (int c = 0; c < mi.ClampCount(); ++c) fMacroDrivers.push_back(DriverOf(mi.Clamp(c)));
      macros.push_back({i, child, begin, static_cast<std::int32_t>(fMacroDrivers.size())});
    }
  }
  TClampPanel& out = *k.OutputPanel;
  for (int i = 0; i < out.ClampCount(); ++i) {
    TClamp* y = out.Clamp(i);
    const std::int32_t s = Slot(y);
    if (!y->Source) continue;
    ys.push_back(y);
    if (!k.Shown) {
      fSlotFlags[static_cast<std::size_t>(s)] |= fsPanelY;
      fCircuitOfSlot[static_cast<std::size_t>(s)] = ci;
    }
    if (fetches) AddOp(y, y->Source);
  }
  TCircuit& c = fCircuits[static_cast<std::size_t>(ci)];
  c.GateAt = std::move(gateAt);
  c.Macros = std::move(macros);
  c.X = std::move(xs);
  c.YSrc = std::move(ys);
  return ci;
}

void TFastEngine::Rebuild(TDeviceLst& root) {
  // A fresh epoch: clamps stamped by earlier builds are strangers to this one.
  if (++fEpoch == TAppContext::NoEpoch || fEpoch == 0) fEpoch = 1;
  fCtx.LiveEpoch = TAppContext::NoEpoch;
  fOps.clear();
  fGates.clear();
  fCircuits.clear();
  fParent.clear();
  fActive.clear();
  fPendingTotal = 0;
  fMacroDrivers.clear();
  fSelfOp.clear();
  fGateOfSlot.clear();
  fCircuitOfSlot.clear();
  fSlotFlags.clear();
  fDepPairs.clear();
  fReaderPairs.clear();
  BuildCircuit(root, true, -1);
  fPending.Reset(static_cast<std::size_t>(fPendingTotal));

  // Compressed reader lists, by slot.
  auto compress = [this](auto& pairs, std::vector<std::int32_t>& begin,
                         std::vector<std::int32_t>& items, auto slotOf) {
    begin.assign(fSelfOp.size() + 1, 0);
    for (const auto& p : pairs) ++begin[static_cast<std::size_t>(slotOf(p.first)) + 1];
    for (std::size_t s = 1; s < begin.size(); ++s) begin[s] += begin[s - 1];
    items.assign(pairs.size(), 0);
    std::vector<std::int32_t> fill(begin.begin(), begin.end() - 1);
    for (const auto& p : pairs)
      items[static_cast<std::size_t>(fill[static_cast<std::size_t>(slotOf(p.first))]++)] = p.second;
  };
  // Sources outside the tree get slots too, so their changes reach their readers.
  for (auto& p : fReaderPairs) Slot(p.first);
  compress(fDepPairs, fDepBegin, fDepOps, [](std::int32_t s) { return s; });
  // Ops whose reader is a nested output clamp are stored complemented: ClampChanged must sync
  // their staleness, and the mark tells it so without a look at the op.
  for (std::int32_t& op : fDepOps)
    if (fSlotFlags[static_cast<std::size_t>(fOps[static_cast<std::size_t>(op)].TargetSlot)] &
        fsPanelY)
      op = ~op;
  compress(fReaderPairs, fReaderBegin, fReaderGates, [](TClamp* c) { return c->EngineSlot; });
  // The pairs are needed again only at the next rebuild; a big circuit should not keep them.
  std::vector<std::pair<std::int32_t, std::int32_t>>().swap(fDepPairs);
  std::vector<std::pair<TClamp*, std::int32_t>>().swap(fReaderPairs);

  fMismatch = 0;
  for (std::uint8_t& flags : fSlotFlags) flags &= fsCounted | fsPanelX | fsPanelY;
  for (TCircuit& c : fCircuits) {
    for (TClamp* x : c.X) SyncPanelClamp(static_cast<std::size_t>(x->EngineSlot), x);
    for (TClamp* y : c.YSrc) SyncPanelClamp(static_cast<std::size_t>(y->EngineSlot), y);
  }
  auto sync = [this](TClamp* c) {
    const std::int32_t s = c->EngineSlot;
    if (fSlotFlags[static_cast<std::size_t>(s)] & fsCounted) SyncMismatch(s, c);
  };
  for (TCircuit& c : fCircuits) {
    for (TClamp* x : c.X) sync(x);
    for (std::int32_t g : c.GateAt)
      if (g >= 0) {
        sync(fGates[static_cast<std::size_t>(g)].G->In0);
        sync(fGates[static_cast<std::size_t>(g)].G->In1);
      }
  }
  for (const TOp& op : fOps) sync(op.Target);  // single clamp inputs
  // The first fetch after a build visits every reader, as the reference does.
  fDirty.Reset(fOps.size());
  for (std::size_t i = 0; i < fOps.size(); ++i) fDirty.Set(i);
  fCurOp = -1;

  fRoot = &root;
  fVersion = fCtx.StructureVersion;
  fFreeCount = fCtx.FreeCount;
  fCtx.LiveEpoch = fEpoch;
}

[[gnu::always_inline]] inline void TFastEngine::SyncMismatch(std::int32_t slot, const TClamp* c) {
  const auto s = static_cast<std::size_t>(slot);
  const bool mismatch = c->Value != c->PrevValue;
  if (mismatch == ((fSlotFlags[s] & fsMismatch) != 0)) return;
  fSlotFlags[s] ^= fsMismatch;
  fMismatch += mismatch ? 1 : -1;
  const std::int32_t gid = fGateOfSlot[s];
  if (gid < 0) return;
  const TGate& g = fGates[static_cast<std::size_t>(gid)];
  const bool any = ((fSlotFlags[static_cast<std::size_t>(g.In0Slot)] |
                     fSlotFlags[static_cast<std::size_t>(g.In1Slot)]) &
                    fsMismatch) != 0;
  const auto bit = static_cast<std::size_t>(g.PendingBit);
  if (any == fPending.Test(bit)) return;
  if (any)
    fPending.Set(bit);
  else
    fPending.Clear(bit);
  Bump(g.Circuit, any ? 1 : -1);
}

[[gnu::always_inline]] inline void TFastEngine::SyncPanelClamp(std::size_t s, const TClamp* c) {
  const std::uint8_t flags = fSlotFlags[s];
  std::uint8_t bit;
  bool now;
  if (flags & fsPanelX) {
    bit = fsXMismatch;
    now = c->Value != c->PrevValue;
  } else if (flags & fsPanelY) {
    bit = fsYStale;
    now = c->Value != GetValue(c->Source);
  } else {
    return;
  }
  if (now == ((flags & bit) != 0)) return;
  fSlotFlags[s] ^= bit;
  const std::int32_t ci = fCircuitOfSlot[s];
  TCircuit& circuit = fCircuits[static_cast<std::size_t>(ci)];
  (bit == fsXMismatch ? circuit.XMismatches : circuit.YStale) += now ? 1 : -1;
  Bump(ci, now ? 1 : -1);
}

void TFastEngine::ClampChanged(const TClamp* c) noexcept {
  const auto s = static_cast<std::size_t>(c->EngineSlot);
  for (std::int32_t i = fDepBegin[s]; i < fDepBegin[s + 1]; ++i) {
    const std::int32_t op = fDepOps[static_cast<std::size_t>(i)];
    if (op >= 0) {
      Mark(op);
      continue;
    }
    Mark(~op);
    const TOp& o = fOps[static_cast<std::size_t>(~op)];
    SyncPanelClamp(static_cast<std::size_t>(o.TargetSlot), o.Target);
  }
  // Changed by something other than its own op: the op must bring it back to its driver.
  const std::int32_t self = fSelfOp[s];
  if (self >= 0 && self != fCurOp) Mark(self);
  const std::uint8_t flags = fSlotFlags[s];
  if (flags & fsCounted) SyncMismatch(c->EngineSlot, c);
  if (flags & (fsPanelX | fsPanelY)) SyncPanelClamp(s, c);
}

void TFastEngine::PrevValuesStored(const TNOR* g) noexcept {
  // Both inputs now equal their PrevValue: the gate is no longer pending.
  const auto s0 = static_cast<std::size_t>(g->In0->EngineSlot);
  const auto s1 = static_cast<std::size_t>(g->In1->EngineSlot);
  const int was = ((fSlotFlags[s0] & fsMismatch) != 0) + ((fSlotFlags[s1] & fsMismatch) != 0);
  if (was == 0) return;
  fSlotFlags[s0] &= static_cast<std::uint8_t>(~fsMismatch);
  fSlotFlags[s1] &= static_cast<std::uint8_t>(~fsMismatch);
  fMismatch -= was;
  const TGate& gate = fGates[static_cast<std::size_t>(fGateOfSlot[s0])];
  fPending.Clear(static_cast<std::size_t>(gate.PendingBit));
  Bump(gate.Circuit, -1);
}

bool TFastEngine::Unwound() const { return fCtx.FreeCount != fCtx.SettleFreeMark; }

void TFastEngine::EventsMaybe() {
  const auto mask = static_cast<std::uint32_t>(fCtx.EventMask);
  if ((++fEventTick & mask) == mask) fCtx.LetEventsRun();
}

bool TFastEngine::FetchInputs() noexcept {
  // Events let run by the last pass may have rewired the circuit without freeing anything:
  // continue on a fresh build, whose first fetch walks every reader as the reference would.
  Begin(*fRoot);
  for (std::size_t i = fDirty.Next(0); i != TBits::None; i = fDirty.Next(i + 1)) {
    fDirty.Clear(i);
    fCurOp = static_cast<std::int32_t>(i);
    const TOp& op = fOps[i];
    SetValue(op.Target, GetValue(op.From));
    EventsMaybe();
    // After an unwind the ops may point at freed clamps: stop before touching another.
    if (Unwound() || fRoot->fJustClearing) break;
  }
  fCurOp = -1;
  if (fCtx.LiveEpoch != fEpoch && !Unwound()) {
    // Rewired by events during this pass: the counts no longer describe the circuit. One more
    // round on a fresh build (its fetch walks every reader) gives the settle a true answer.
    Rebuild(*fRoot);
    return true;
  }
  return fMismatch > 0;
}

void TFastEngine::EvaluateGate(TGate& g) {
  Evaluate(g.G);  // reports the stored PrevValues back through PrevValuesStored
}

void TFastEngine::MacroStep(TCircuit& c, const TMacro& m, bool& changed, std::int32_t& start) {
  // Both inner passes of a quiet circuit would change nothing and return false.
  if (fActive[static_cast<std::size_t>(m.Child)] == 0) return;
  if (EvaluateCircuit(m.Child)) changed = true;
  if (Unwound()) return;
  bool readsGroup = false;
  for (std::int32_t d = m.DriverBegin; d < m.DriverEnd && changed && !readsGroup && !c.Seen.empty();
       ++d) {
    const TClamp* driver = fMacroDrivers[static_cast<std::size_t>(d)];
    readsGroup = driver && Contains(c.Seen, driver);
  }
  if ((!changed || readsGroup) && EvaluateCircuit(m.Child) && !Unwound() && c.Seen.empty()) {
    for (std::int32_t d = m.DriverBegin; d < m.DriverEnd; ++d)
      if (TClamp* driver = fMacroDrivers[static_cast<std::size_t>(d)]) c.Seen.push_back(driver);
    changed = true;
    start = m.Pos;
  }
  EventsMaybe();
}

// The reference walks every element; here the group is found from the pending set and the
// readers of its drivers. Gates of one circuit level and inner passes of its macro elements
// touch disjoint state during an evaluation pass (no reader is fetched in it), so evaluating
// the group's gates after the macro elements gives the same levels as the interleaved walk.
bool TFastEngine::EvaluateCircuit(std::int32_t ci) {
  TCircuit& c = fCircuits[static_cast<std::size_t>(ci)];
  if (fActive[static_cast<std::size_t>(ci)] == 0) return false;
  c.Seen.clear();
  bool changed = false;
  std::int32_t start = -1;
  std::size_t mi = 0;
  while (!changed) {
    std::size_t gp = fPending.Next(static_cast<std::size_t>(c.PendingBase));
    gp = gp < static_cast<std::size_t>(c.PendingBase + c.Count) ? gp - c.PendingBase : TBits::None;
    const int mp = mi < c.Macros.size() ? c.Macros[mi].Pos : INT_MAX;
    if (gp != TBits::None && static_cast<int>(gp) < mp) {
      TGate& g = fGates[static_cast<std::size_t>(c.GateAt[gp])];
      EvaluateGate(g);
      if (TClamp* d = DriverOf(g.G->In0)) c.Seen.push_back(d);
      TClamp* d1 = DriverOf(g.G->In1);
      if (d1 && (c.Seen.empty() || c.Seen[0] != d1)) c.Seen.push_back(d1);
      changed = true;
      start = g.Pos;
      // Events may free anything, the gate too: nothing is touched after an unwind.
      EventsMaybe();
      if (Unwound()) return changed;
      break;
    }
    if (mi >= c.Macros.size()) break;
    MacroStep(c, c.Macros[mi++], changed, start);
    if (Unwound()) return changed;
  }
  for (; mi < c.Macros.size(); ++mi) {
    MacroStep(c, c.Macros[mi], changed, start);
    if (Unwound()) return changed;
  }
  for (std::size_t d = 0; d < c.Seen.size(); ++d) {
    const TClamp* driver = c.Seen[d];
    if (driver->EngineEpoch != fEpoch) continue;  // read by no gate
    const auto s = static_cast<std::size_t>(driver->EngineSlot);
    for (std::int32_t r = fReaderBegin[s]; r < fReaderBegin[s + 1]; ++r) {
      TGate& g = fGates[static_cast<std::size_t>(fReaderGates[static_cast<std::size_t>(r)])];
      if (g.Circuit != ci || g.Pos <= start ||
          !fPending.Test(static_cast<std::size_t>(g.PendingBit)))
        continue;
      EvaluateGate(g);
      EventsMaybe();
      if (Unwound()) return changed;
    }
  }
  TDeviceLst& k = *c.K;
  if (!k.Shown && c.YStale > 0)
    for (TClamp* y : c.YSrc) SetValue(y, GetValue(y->Source));
  for (std::size_t i = 0; i < c.X.size() && c.XMismatches > 0; ++i) {
    TClamp* x = c.X[i];
    if (x->PrevValue == x->Value) continue;
    x->PrevValue = x->Value;
    const auto s = static_cast<std::size_t>(x->EngineSlot);
    if (fSlotFlags[s] & fsCounted) SyncMismatch(x->EngineSlot, x);
    SyncPanelClamp(s, x);
  }
  if (changed) ++k.PassCount;
  return changed;
}

bool TFastEngine::EvaluatePass() noexcept { return EvaluateCircuit(0); }

}  // namespace qel
