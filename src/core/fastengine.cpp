#include "core/fastengine.h"

#include <algorithm>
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

// Driver() without its log entry (the engine does not run while the log is on).
TClamp* DriverOf(const TClamp* c) {
  if (!c->IsInput) return nullptr;
  return c->SingleOwner ? c->SingleOwner->InClamp()->Source : c->Source;
}

// What a build of the tree will hold, so its arrays are allocated once at their size: grown by
// doubling, a big circuit's first build held the old and the new copy at once, and the slack.
struct TTreeSize {
  std::size_t Clamps = 0, Readers = 0, Gates = 0;
  void Add(const TDeviceLst& k) {
    auto panel = [this](const TClampPanel& p) {
      for (int i = 0; i < p.ClampCount(); ++i) {
        ++Clamps;
        if (p.Clamp(i)->Source) ++Readers;
      }
    };
    panel(*k.InputPanel);
    panel(*k.OutputPanel);
    for (int i = 0; i < k.Count(); ++i) {
      TCustomDevice* d = k.Item(i);
      if (d->AsGate()) {
        ++Gates;
        Clamps += 3;
        Readers += 2;
      } else if (const TMAKRO* m = d->AsMakro()) {
        ++Readers;  // a single clamp's output op
        Add(*m->Inner);
      }
    }
  }
};

bool Contains(const std::vector<TClamp*>& v, const TClamp* c) {
  for (const TClamp* x : v)
    if (x == c) return true;
  return false;
}

}  // namespace

void TFastEngine::TBits::Reset(std::size_t n) {
  Words.assign((n + 63) / 64, 0);
  Summary.assign(Words.size() > 64 ? (Words.size() + 63) / 64 : 0, 0);
  WordCount = Words.size();
  SummaryWords = Summary.empty() ? nullptr : Summary.data();
}

std::size_t TFastEngine::TBits::NextFromWord(std::size_t w) {
  if (Summary.empty()) {
    for (; w < Words.size(); ++w)
      if (Words[w]) return (w << 6) + static_cast<std::size_t>(std::countr_zero(Words[w]));
    return None;
  }
  std::size_t s = w >> 6;
  if (s >= Summary.size()) return None;
  std::uint64_t bits = Summary[s] & (~std::uint64_t{0} << (w & 63));
  for (;;) {
    while (!bits) {
      if (++s >= Summary.size()) return None;
      bits = Summary[s];
    }
    const std::size_t at = (s << 6) + static_cast<std::size_t>(std::countr_zero(bits));
    if (const std::uint64_t word = Words[at])
      return (at << 6) + static_cast<std::size_t>(std::countr_zero(word));
    // Emptied since its bit was set.
    Summary[s] &= ~(std::uint64_t{1} << (at & 63));
    bits &= bits - 1;
  }
}

TFastEngine::TFastEngine(TAppContext& ctx) : fCtx(ctx) {}

void TFastEngine::Begin(TDeviceLst& root) noexcept {
  fLogging = fCtx.LogEnabled;
  SetEventMask(static_cast<std::uint32_t>(fCtx.EventMask));
  if (&root != fRoot || fCtx.StructureVersion != fVersion || fCtx.FreeCount != fFreeCount ||
      fCtx.LiveEpoch != fEpoch)
    Rebuild(root);
}

std::int32_t TFastEngine::Slot(TClamp* c) {
  if (c->EngineEpoch == fEpoch) return c->EngineSlot;
  const auto slot = static_cast<std::int32_t>(fSlots.size());
  c->EngineEpoch = fEpoch;
  c->EngineSlot = slot;
  fSlots.emplace_back();
  fSlots.back().C = c;
  if (c->NotifyOwner) fSlots.back().Flags = fsNotify;
  return slot;
}

void TFastEngine::AddOp(TClamp* target, TClamp* from) {
  const auto op = static_cast<std::int32_t>(fOps.size());
  const std::int32_t slot = Slot(target);
  TClamp* level = LevelSource(from);
  fOps.push_back({target, level, slot});
  SlotAt(slot).SelfOp = op;
  if (level) fDepPairs.emplace_back(Slot(level), op);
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
    SlotAt(s).Flags |= fsPanelX;
    SlotAt(s).Circuit = ci;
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
      const std::int32_t so = Slot(g->Out);
      fGates.push_back({g, g->In0, g->In1, g->Out, DriverOf(g->In0), DriverOf(g->In1), s0, s1, so,
                        ci, i, fCircuits[static_cast<std::size_t>(ci)].PendingBase + i});
      gateAt[static_cast<std::size_t>(i)] = gid;
      Count(s0);
      Count(s1);
      SlotAt(s0).Gate = gid;
      SlotAt(s1).Gate = gid;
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
      macros.push_back(
          {i, child, begin, static_cast<std::int32_t>(fMacroDrivers.size()), m->IsSingle(), false});
    }
  }
  TClampPanel& out = *k.OutputPanel;
  for (int i = 0; i < out.ClampCount(); ++i) {
    TClamp* y = out.Clamp(i);
    const std::int32_t s = Slot(y);
    if (!y->Source) continue;
    ys.push_back(y);
    if (!k.Shown) {
      SlotAt(s).Flags |= fsPanelY;
      SlotAt(s).Circuit = ci;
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

// For a nested circuit without macro elements: per gate, the gates a group it starts may hold,
// in the order the readers' lists of its drivers give them (what EvaluateReaders walks). False,
// with no lists, for a circuit that has macro elements or whose lists would grow past a few
// entries a gate (a driver read by many gates gives lists of quadratic length): its passes go
// the general way.
bool TFastEngine::BuildFollowers(std::int32_t ci) {
  TCircuit& c = fCircuits[static_cast<std::size_t>(ci)];
  if (!c.Macros.empty()) return false;
  const std::size_t limit = 8 * static_cast<std::size_t>(c.Count) + 64;
  std::size_t scanned = 0;
  c.FollowBegin.assign(static_cast<std::size_t>(c.Count) + 1, 0);
  c.Followers.clear();
  for (std::int32_t pos = 0; pos < c.Count; ++pos) {
    c.FollowBegin[static_cast<std::size_t>(pos)] = static_cast<std::int32_t>(c.Followers.size());
    const std::int32_t gid = c.GateAt[static_cast<std::size_t>(pos)];
    if (gid < 0) continue;
    const TGate& g = fGates[static_cast<std::size_t>(gid)];
    for (const TClamp* d : {g.Driver0, g.Driver1 != g.Driver0 ? g.Driver1 : nullptr}) {
      if (!d || d->EngineEpoch != fEpoch) continue;
      const TSlot& sl = SlotAt(d->EngineSlot);
      for (std::int32_t r = sl.ReaderBegin; r < sl.ReaderEnd; ++r) {
        const std::int32_t other = fReaderGates[static_cast<std::size_t>(r)];
        const TGate& o = fGates[static_cast<std::size_t>(other)];
        if (o.Circuit == ci && o.Pos > pos) c.Followers.push_back(other);
        if (++scanned > 2 * limit || c.Followers.size() > limit) {
          std::vector<std::int32_t>().swap(c.FollowBegin);
          std::vector<std::int32_t>().swap(c.Followers);
          return false;
        }
      }
    }
  }
  c.FollowBegin.back() = static_cast<std::int32_t>(c.Followers.size());
  return true;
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
  fSlots.clear();
  fDepPairs.clear();
  fReaderPairs.clear();
  TTreeSize size;
  size.Add(root);
  fSlots.reserve(size.Clamps + size.Clamps / 64 + 16);  // and a few sources outside the tree
  fOps.reserve(size.Readers);
  fDepPairs.reserve(size.Readers);
  fGates.reserve(size.Gates);
  fReaderPairs.reserve(2 * size.Gates);
  BuildCircuit(root, true, -1);
  fPending.Reset(static_cast<std::size_t>(fPendingTotal));

  // Sources outside the tree get slots too, so their changes reach their readers.
  for (auto& p : fReaderPairs) Slot(p.first);
  // Compressed lists by slot: a counting sort of the pairs, which keeps their order.
  auto compress = [this](auto& pairs, std::vector<std::int32_t>& items, auto slotOf,
                         std::int32_t TSlot::*begin, std::int32_t TSlot::*end) {
    for (const auto& p : pairs) ++(SlotAt(slotOf(p.first)).*end);
    std::int32_t at = 0;
    for (TSlot& sl : fSlots) {
      sl.*begin = at;
      at += sl.*end;
      sl.*end = sl.*begin;
    }
    items.assign(pairs.size(), 0);
    for (const auto& p : pairs)
      items[static_cast<std::size_t>((SlotAt(slotOf(p.first)).*end)++)] = p.second;
  };
  compress(
      fDepPairs, fDepOps, [](std::int32_t s) { return s; }, &TSlot::DepBegin, &TSlot::DepEnd);
  // Ops whose reader is a nested output clamp are stored complemented: a change must sync
  // their staleness, and the mark tells it so without a look at the op.
  for (std::int32_t& op : fDepOps)
    if (SlotAt(fOps[static_cast<std::size_t>(op)].TargetSlot).Flags & fsPanelY) op = ~op;
  compress(
      fReaderPairs, fReaderGates, [](TClamp* c) { return c->EngineSlot; }, &TSlot::ReaderBegin,
      &TSlot::ReaderEnd);
  // The pairs are needed again only at the next rebuild; a big circuit should not keep them.
  std::vector<std::pair<std::int32_t, std::int32_t>>().swap(fDepPairs);
  std::vector<std::pair<TClamp*, std::int32_t>>().swap(fReaderPairs);
  for (std::size_t ci = 1; ci < fCircuits.size(); ++ci)
    fCircuits[ci].Leaf = BuildFollowers(static_cast<std::int32_t>(ci));
  for (TCircuit& c : fCircuits)
    for (TMacro& m : c.Macros) m.Leaf = fCircuits[static_cast<std::size_t>(m.Child)].Leaf;

  fMismatch = 0;
  for (TSlot& sl : fSlots) sl.Flags &= fsCounted | fsPanelX | fsPanelY | fsNotify;
  for (TCircuit& c : fCircuits) {
    for (TClamp* x : c.X) SyncPanelClamp(SlotAt(x->EngineSlot));
    for (TClamp* y : c.YSrc) SyncPanelClamp(SlotAt(y->EngineSlot));
  }
  auto sync = [this](TClamp* c) {
    TSlot& sl = SlotAt(c->EngineSlot);
    if (sl.Flags & fsCounted) SyncMismatch(sl);
  };
  for (TCircuit& c : fCircuits) {
    for (TClamp* x : c.X) sync(x);
    for (std::int32_t g : c.GateAt)
      if (g >= 0) {
        sync(fGates[static_cast<std::size_t>(g)].In0);
        sync(fGates[static_cast<std::size_t>(g)].In1);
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

[[gnu::always_inline]] inline void TFastEngine::SyncMismatch(TSlot& sl) {
  const TClamp* c = sl.C;
  const bool mismatch = c->Value != c->PrevValue;
  if (mismatch == ((sl.Flags & fsMismatch) != 0)) return;
  sl.Flags ^= fsMismatch;
  fMismatch += mismatch ? 1 : -1;
  if (sl.Gate < 0) return;
  const TGate& g = fGates[static_cast<std::size_t>(sl.Gate)];
  const bool any = ((SlotAt(g.S0).Flags | SlotAt(g.S1).Flags) & fsMismatch) != 0;
  const auto bit = static_cast<std::size_t>(g.PendingBit);
  if (any == fPending.Test(bit)) return;
  if (any)
    fPending.Set(bit);
  else
    fPending.Clear(bit);
  Bump(g.Circuit, any ? 1 : -1);
}

[[gnu::always_inline]] inline void TFastEngine::SyncPanelClamp(TSlot& sl) {
  const std::uint32_t flags = sl.Flags;
  const TClamp* c = sl.C;
  std::uint32_t bit;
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
  sl.Flags ^= bit;
  TCircuit& circuit = fCircuits[static_cast<std::size_t>(sl.Circuit)];
  (bit == fsXMismatch ? circuit.XMismatches : circuit.YStale) += now ? 1 : -1;
  Bump(sl.Circuit, now ? 1 : -1);
}

[[gnu::always_inline]] inline void TFastEngine::Changed(std::int32_t slot) {
  TSlot& sl = SlotAt(slot);
  MarkReaders(sl);
  // Changed by something other than its own op: the op must bring it back to its driver.
  if (sl.SelfOp >= 0 && sl.SelfOp != fCurOp) Mark(sl.SelfOp);
  const std::uint32_t flags = sl.Flags;
  if (flags & fsCounted) SyncMismatch(sl);
  if (flags & (fsPanelX | fsPanelY)) SyncPanelClamp(sl);
}

[[gnu::always_inline]] inline void TFastEngine::MarkReaders(TSlot& sl) {
  const std::int32_t* dep = fDepOps.data();
  for (std::int32_t i = sl.DepBegin; i < sl.DepEnd; ++i) {
    const std::int32_t op = dep[i];
    if (op >= 0) {
      Mark(op);
      continue;
    }
    Mark(~op);
    SyncPanelClamp(SlotAt(fOps[static_cast<std::size_t>(~op)].TargetSlot));
  }
}

void TFastEngine::ClampChanged(const TClamp* c) noexcept { Changed(c->EngineSlot); }

[[gnu::always_inline]] inline void TFastEngine::Store(TClamp* c, std::int32_t slot, TLevel v) {
  if (c->Value == v) return;
  // Special elements and the event log hear of changes the general way, which books the
  // change here too (ClampChanged).
  if ((SlotAt(slot).Flags & fsNotify) || fLogging) [[unlikely]] {
    // A special element may do anything (show a box that lets events run): the next
    // EventsMaybe lets events run too and says so, so the caller checks for frees.
    fEventFire = EventTick() | fEventMask;
    fEventsLeft = 1;
    SetChangedValue(c, v);
    return;
  }
  c->Value = v;
  Changed(slot);
}

// Both inputs of gate `g` now equal their PrevValue: it is no longer pending.
[[gnu::always_inline]] inline void TFastEngine::InputsSettled(const TGate& g) {
  TSlot& s0 = SlotAt(g.S0);
  TSlot& s1 = SlotAt(g.S1);
  const int was = ((s0.Flags & fsMismatch) != 0) + ((s1.Flags & fsMismatch) != 0);
  if (was == 0) return;
  s0.Flags &= ~std::uint32_t{fsMismatch};
  s1.Flags &= ~std::uint32_t{fsMismatch};
  fMismatch -= was;
  fPending.Clear(static_cast<std::size_t>(g.PendingBit));
  Bump(g.Circuit, -1);
}

void TFastEngine::PrevValuesStored(const TNOR* g) noexcept {
  InputsSettled(fGates[static_cast<std::size_t>(SlotAt(g->In0->EngineSlot).Gate)]);
}

void TFastEngine::SetEventMask(std::uint32_t mask) {
  if (mask == fEventMask) return;
  const std::uint32_t tick = EventTick();
  fEventMask = mask;
  // The next tick whose low bits are all set; the mask is one less than a power of two.
  fEventFire = (tick + 1) | mask;
  fEventsLeft = fEventFire - tick;
}

bool TFastEngine::Unwound() const { return fCtx.FreeCount != fCtx.SettleFreeMark; }

[[gnu::always_inline]] inline bool TFastEngine::EventsMaybe() {
  if (--fEventsLeft != 0) [[likely]]
    return false;
  fCtx.LetEventsRun();
  fEventFire += fEventMask + 1;
  fEventsLeft = fEventMask + 1;
  SetEventMask(static_cast<std::uint32_t>(fCtx.EventMask));
  fLogging = fCtx.LogEnabled;
  return true;
}

bool TFastEngine::FetchInputs() noexcept {
  // Events let run by the last pass may have rewired the circuit without freeing anything:
  // continue on a fresh build, whose first fetch walks every reader as the reference would.
  Begin(*fRoot);
  for (std::size_t i = fDirty.Next(0); i != TBits::None; i = fDirty.Next(i + 1)) {
    fDirty.Clear(i);
    fCurOp = static_cast<std::int32_t>(i);
    const TOp& op = fOps[i];
    TClamp* c = op.Target;
    const TLevel v = op.Level ? op.Level->Value : LOW;
    if (c->Value != v) {
      TSlot& sl = SlotAt(op.TargetSlot);
      const std::uint32_t flags = sl.Flags;
      if ((flags & fsNotify) || fLogging) [[unlikely]] {
        Store(c, op.TargetSlot, v);
      } else {
        // Changed() for the op's own clamp, whose own op is this one (fCurOp).
        c->Value = v;
        MarkReaders(sl);
        if (sl.SelfOp != static_cast<std::int32_t>(i)) [[unlikely]]
          Mark(sl.SelfOp);
        if (flags & fsCounted) SyncMismatch(sl);
        if (flags & (fsPanelX | fsPanelY)) SyncPanelClamp(sl);
      }
    }
    // After an unwind the ops may point at freed clamps: stop before touching another.
    if (EventsMaybe() && (Unwound() || fRoot->fJustClearing)) break;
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

// Evaluate() with the gate's slots at hand: the same levels, PrevValues and change count.
[[gnu::always_inline]] inline void TFastEngine::EvaluateGate(const TGate& g) {
  // A gate's clamps are never a single clamp's: GetValue reads them directly.
  const TLevel old = g.Out->Value;
  const TLevel a = g.In0->Value;
  const TLevel b = g.In1->Value;
  const std::uint8_t kind = g.G->Kind;
  if (kind > dkXor) return;
  const TLevel now = GateFunction(kind, a, b);
  Store(g.Out, g.SOut, now);
  g.In0->PrevValue = g.In0->Value;
  g.In1->PrevValue = g.In1->Value;
  InputsSettled(g);
  if (old != now && fCtx.Shown) ++fCtx.Shown->ChangeCount;
}

// Called for an active nested circuit only: both inner passes of a quiet one would change
// nothing and return false.
[[gnu::always_inline]] inline void TFastEngine::MacroStep(TCircuit& c, const TMacro& m,
                                                          bool& changed, std::int32_t& start) {
  if (EvaluateChild(m)) changed = true;
  if (Unwound()) return;
  bool again = !changed;
  if (!again && !c.Seen.empty())
    for (std::int32_t d = m.DriverBegin; d < m.DriverEnd && !again; ++d) {
      const TClamp* driver = fMacroDrivers[static_cast<std::size_t>(d)];
      again = driver && Contains(c.Seen, driver);
    }
  if (again && EvaluateChild(m) && !Unwound() && c.Seen.empty()) {
    for (std::int32_t d = m.DriverBegin; d < m.DriverEnd; ++d)
      if (TClamp* driver = fMacroDrivers[static_cast<std::size_t>(d)]) c.Seen.push_back(driver);
    changed = true;
    start = m.Pos;
  }
  EventsMaybe();
}

// EvaluateCircuit for a nested circuit without macro elements: the group is the first pending
// gate and, among its followers, those still pending.
bool TFastEngine::EvaluateLeaf(std::int32_t ci) {
  TCircuit& c = fCircuits[static_cast<std::size_t>(ci)];
  if (fActive[static_cast<std::size_t>(ci)] == 0) return false;
  const std::size_t gp = fPending.Next(static_cast<std::size_t>(c.PendingBase));
  if (gp >= static_cast<std::size_t>(c.PendingBase + c.Count)) return FinishPass(c, ci, false);
  const auto pos = gp - static_cast<std::size_t>(c.PendingBase);
  EvaluateGate(fGates[static_cast<std::size_t>(c.GateAt[pos])]);
  if (EventsMaybe() && Unwound()) return true;
  // In locals: the level stores of the gates would make the compiler load them again.
  const TGate* const gates = fGates.data();
  const std::int32_t* const followers = c.Followers.data();
  const std::int32_t end = c.FollowBegin[pos + 1];
  for (std::int32_t f = c.FollowBegin[pos]; f < end; ++f) {
    const TGate& o = gates[followers[f]];
    if (!fPending.Test(static_cast<std::size_t>(o.PendingBit))) continue;
    EvaluateGate(o);
    if (EventsMaybe() && Unwound()) return true;
  }
  return FinishPass(c, ci, true);
}

// Evaluates the pending gates of circuit `ci` after position `start` that read `driver`: the
// rest of the group. False when events freed something on the way.
[[gnu::always_inline]] inline bool TFastEngine::EvaluateReaders(std::int32_t ci, std::int32_t start,
                                                                const TClamp* driver) {
  if (driver->EngineEpoch != fEpoch) return true;  // read by no gate
  const TSlot& sl = SlotAt(driver->EngineSlot);
  for (std::int32_t r = sl.ReaderBegin; r < sl.ReaderEnd; ++r) {
    const TGate& g = fGates[static_cast<std::size_t>(fReaderGates[static_cast<std::size_t>(r)])];
    if (g.Circuit != ci || g.Pos <= start || !fPending.Test(static_cast<std::size_t>(g.PendingBit)))
      continue;
    EvaluateGate(g);
    if (EventsMaybe() && Unwound()) return false;
  }
  return true;
}

// Brings output clamp `y` of circuit `ci`, flagged behind its driver, up to the driver's level:
// the change Store books, known in advance. Its own op, marked when the driver changed, would
// store the level it now has: a visit that changes nothing, saved (a later change of the
// driver marks it again).
[[gnu::always_inline]] inline void TFastEngine::CatchUp(TCircuit& c, std::int32_t ci, TClamp* y) {
  const std::int32_t s = y->EngineSlot;
  TSlot& sl = SlotAt(s);
  const TLevel v = GetValue(y->Source);
  if (y->Value == v) [[unlikely]] {
    SyncPanelClamp(sl);
  } else if ((sl.Flags & fsNotify) || fLogging) [[unlikely]] {
    Store(y, s, v);  // the general way, which syncs the flag
  } else {
    y->Value = v;
    MarkReaders(sl);
    if (sl.Flags & fsCounted) SyncMismatch(sl);
    sl.Flags &= ~std::uint32_t{fsYStale};
    --c.YStale;
    Bump(ci, -1);
  }
  if (sl.SelfOp >= 0) fDirty.Clear(static_cast<std::size_t>(sl.SelfOp));
}

// The end of a circuit's pass: output clamps take their drivers' levels, input clamps their
// PrevValue.
[[gnu::always_inline]] inline bool TFastEngine::FinishPass(TCircuit& c, std::int32_t ci,
                                                           bool changed) {
  TDeviceLst& k = *c.K;
  if (c.YStale > 0 && !k.Shown)
    for (TClamp* y : c.YSrc) {
      // Only those behind (their flag follows every change of theirs and of their drivers),
      // until none is left.
      if (SlotAt(y->EngineSlot).Flags & fsYStale) CatchUp(c, ci, y);
      if (c.YStale == 0) break;
    }
  for (std::size_t i = 0; c.XMismatches > 0 && i < c.X.size(); ++i) {
    TClamp* x = c.X[i];
    if (x->PrevValue == x->Value) continue;
    x->PrevValue = x->Value;
    // No longer off its PrevValue (an input clamp is no gate's input: no gate to update).
    std::uint32_t& flags = SlotAt(x->EngineSlot).Flags;
    if (flags & fsMismatch) {
      flags &= ~std::uint32_t{fsMismatch};
      --fMismatch;
    }
    if (flags & fsXMismatch) {
      flags &= ~std::uint32_t{fsXMismatch};
      --c.XMismatches;
      Bump(ci, -1);
    }
  }
  if (changed) ++k.PassCount;
  return changed;
}

// The reference walks every element; here the group is found from the pending set and the
// readers of its drivers. Gates of one circuit level and inner passes of its macro elements
// touch disjoint state during an evaluation pass (no reader is fetched in it), so evaluating
// the group's gates after the macro elements gives the same levels as the interleaved walk.
bool TFastEngine::EvaluateCircuit(std::int32_t ci) {
  TCircuit& c = fCircuits[static_cast<std::size_t>(ci)];
  if (ci != 0 && fActive[static_cast<std::size_t>(ci)] == 0) return false;
  if (c.Macros.empty()) {
    // No macro elements: the group is the first pending gate and the pending gates after it
    // that read one of its (at most two) drivers.
    std::size_t gp = fPending.Next(static_cast<std::size_t>(c.PendingBase));
    if (gp >= static_cast<std::size_t>(c.PendingBase + c.Count)) return FinishPass(c, ci, false);
    const TGate& g = fGates[static_cast<std::size_t>(c.GateAt[gp - c.PendingBase])];
    EvaluateGate(g);
    if (EventsMaybe() && Unwound()) return true;
    TClamp* d0 = g.Driver0;
    TClamp* d1 = g.Driver1 != d0 ? g.Driver1 : nullptr;
    if (d0 && !EvaluateReaders(ci, g.Pos, d0)) return true;
    if (d1 && !EvaluateReaders(ci, g.Pos, d1)) return true;
    return FinishPass(c, ci, true);
  }
  return EvaluateMacros(c, ci);
}

// An evaluation pass of circuit `ci`, which holds macro elements (kept apart from the pass of
// a circuit without them, whose code stays small).
bool TFastEngine::EvaluateMacros(TCircuit& c, std::int32_t ci) {
  c.Seen.clear();
  bool changed = false;
  std::int32_t start = -1;
  const std::size_t macros = c.Macros.size();
  std::size_t mi = 0;
  // The list position of the first pending gate, INT_MAX for none. Only an inner pass (or the
  // events it lets run) can change it, so it is found again only after one ran.
  auto firstPending = [&] {
    const std::size_t gp = fPending.Next(static_cast<std::size_t>(c.PendingBase));
    return gp < static_cast<std::size_t>(c.PendingBase + c.Count)
               ? static_cast<int>(gp - static_cast<std::size_t>(c.PendingBase))
               : INT_MAX;
  };
  int gp = firstPending();
  while (!changed) {
    // Quiet macro elements listed before the first pending gate change nothing: stepped over.
    while (mi < macros && c.Macros[mi].Pos < gp &&
           fActive[static_cast<std::size_t>(c.Macros[mi].Child)] == 0)
      ++mi;
    const int mp = mi < macros ? c.Macros[mi].Pos : INT_MAX;
    if (gp < mp) {
      const TGate& g = fGates[static_cast<std::size_t>(c.GateAt[static_cast<std::size_t>(gp)])];
      EvaluateGate(g);
      if (g.Driver0) c.Seen.push_back(g.Driver0);
      if (g.Driver1 && (c.Seen.empty() || c.Seen[0] != g.Driver1)) c.Seen.push_back(g.Driver1);
      changed = true;
      start = g.Pos;
      // Events may free anything, the gate too: nothing is touched after an unwind.
      if (EventsMaybe() && Unwound()) return changed;
      break;
    }
    if (mi >= macros) break;
    const TMacro& m = c.Macros[mi++];
    if (fActive[static_cast<std::size_t>(m.Child)] == 0) continue;
    MacroStep(c, m, changed, start);
    if (Unwound()) return changed;
    gp = firstPending();
  }
  // A single clamp's inner pass hands its input's driver level to its output: a group gate
  // listed before it must have been evaluated by then, as in the walk in list order.
  bool ordered = false;
  for (; mi < macros; ++mi) {
    const TMacro& m = c.Macros[mi];
    if (m.Single && !c.Seen.empty()) {
      if (!ordered) CollectGroup(c, ci, start);
      ordered = true;
      if (!EvaluateGroupBefore(c, m.Pos)) return changed;
    }
    if (fActive[static_cast<std::size_t>(m.Child)] == 0) continue;
    MacroStep(c, m, changed, start);
    if (Unwound()) return changed;
  }
  if (ordered) {
    if (!EvaluateGroupBefore(c, INT_MAX)) return changed;
  } else {
    for (std::size_t d = 0; d < c.Seen.size(); ++d)
      if (!EvaluateReaders(ci, start, c.Seen[d])) return changed;
  }
  return FinishPass(c, ci, changed);
}

// The gates EvaluateReaders would evaluate for the drivers in Seen, in list order (the gates
// of one circuit are numbered in list order); a gate reading two of them comes twice.
void TFastEngine::CollectGroup(TCircuit& c, std::int32_t ci, std::int32_t start) {
  c.Group.clear();
  c.GroupDone = 0;
  for (const TClamp* driver : c.Seen) {
    if (driver->EngineEpoch != fEpoch) continue;  // read by no gate
    const TSlot& sl = SlotAt(driver->EngineSlot);
    for (std::int32_t r = sl.ReaderBegin; r < sl.ReaderEnd; ++r) {
      const std::int32_t gid = fReaderGates[static_cast<std::size_t>(r)];
      const TGate& g = fGates[static_cast<std::size_t>(gid)];
      if (g.Circuit == ci && g.Pos > start && fPending.Test(static_cast<std::size_t>(g.PendingBit)))
        c.Group.push_back(gid);
    }
  }
  std::sort(c.Group.begin(), c.Group.end());
}

// Evaluates the collected group gates listed before `pos`. False when events freed something.
bool TFastEngine::EvaluateGroupBefore(TCircuit& c, std::int32_t pos) {
  for (; c.GroupDone < c.Group.size(); ++c.GroupDone) {
    const TGate& g = fGates[static_cast<std::size_t>(c.Group[c.GroupDone])];
    if (g.Pos >= pos) return true;
    if (!fPending.Test(static_cast<std::size_t>(g.PendingBit))) continue;  // came twice
    EvaluateGate(g);
    if (EventsMaybe() && Unwound()) return false;
  }
  return true;
}

bool TFastEngine::EvaluatePass() noexcept { return EvaluateCircuit(0); }

}  // namespace qel
