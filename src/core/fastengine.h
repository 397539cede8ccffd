#pragma once
// TFastEngine: the incremental settling engine the program runs. It makes the same passes as
// the reference engine in engine.cpp, with the same levels after every pass, the same pass
// counts and the same order of level changes; what differs is the work a pass costs.
//
// The circuit tree of the settled circuit is flattened, once per structure version, into:
//  - fetch ops, one per reader, in exactly the order the reference fetch pass walks them
//    (nested input clamps, then per element gate inputs, single clamps, nested circuits, then
//    output clamps). An op stores its reader and the clamp whose level it takes (GetValue
//    follows single clamps to the real driver; that is resolved once, at the build).
//  - per clamp, one slot record: the ops whose level depends on that clamp, the gates whose
//    input Source it is (for the evaluation grouping), its own op, its gate, and flags: counted
//    by the fetch result, Value off PrevValue, output clamp behind its driver, told to a
//    special element. Levels stay in the clamps: everything else reads them there.
//  - per circuit: its macro elements in list order, its panel clamps, and an activity count.
//  - one bit set of pending gates (inputs off their PrevValue), element positions circuit
//    after circuit, with a summary word per 64 words.
// The engine books the changes it makes itself; SetValue reports every other level change of
// a stamped clamp (ClampChanged). A change marks the ops reading the clamp in a bit set of
// dirty ops ordered by op position. A fetch pass visits only dirty
// ops, in order: a change made at op p marks ops after p, which this pass still reaches (as
// the reference walk would), and ops before p, which stay marked for the next pass; so every
// reader sees exactly the level the full walk gives it, and an op that is not marked would
// only store the level it already has. The fetch result is a counter of counted clamps whose
// Value differs from PrevValue, kept on every level change and every PrevValue store.
// An evaluation pass of a circuit takes the next pending bit from the circuit's base as the
// first gate of the group, and evaluates only the pending gates after it among the readers of
// its drivers; macro elements run their inner passes as in the reference, except that a
// circuit whose activity count (pending gates, input clamps off PrevValue, output clamps behind
// their driver, in it and below) is 0 is skipped: its pass would change nothing.
//
// Macro elements. A nested circuit costs a pass only while it is active: a quiet one is one
// test of its count, however deep it is nested and however many elements it holds; an active
// one costs its group (found from the pending bits, not by a walk) and its changed panel
// clamps. Its input clamps are fetched by ops of their own, placed before the ops of the gates
// reading them, so a level crosses into a macro element in the same fetch pass; its output
// clamps are brought up to their drivers at the end of its pass (only when one is behind) and
// reach the outer readers through the readers' ops; the output clamp's own op, marked when its
// driver changed, is unmarked then, as its visit would store the level the clamp already has. A
// circuit without macro elements takes the group straight from its first gate's two drivers; a
// nested one (a macro element's inner circuit, typically a handful of gates run many times)
// has them listed once per gate at the build (its followers: the gates after it in the same
// circuit reading one of its drivers, in the order the readers' lists give them), so its pass
// is the first pending bit, then a pending test per follower, in a function of its own. The
// lists are kept to a few entries a gate (a driver read by many gates would make them
// quadratic): a circuit over that, and the root (a big flat circuit), take the general way. Within
// one circuit the group's gates are evaluated after the inner passes of its macro elements (their
// inner passes touch only their own levels), except around single clamps, whose inner pass hands
// their input's driver level on: there the group is evaluated in list order, so a single clamp
// listed after a group gate hands on the gate's new level in the same pass, as the walk in list
// order does. The recursion into nested circuits is as deep as the nesting, which the loader
// limits.
//
// So a pass costs what changed plus O(macro elements of active circuits) and O(log n) bit
// scans; nothing is allocated per pass (vectors keep their capacity between settles). A
// rebuild costs O(elements + clamps) and happens on the first settle after a structural change.
//
// A circuit of macro elements still costs more a word than the same gates laid out flat. It
// settles in fewer passes, but its inner passes evaluate gates more often and its panel clamps
// change as levels cross them: on an adder of full adders 1.25 times the gate evaluations, 1.5
// times the fetch visits and 2.3 times the level changes an observer sees between passes
// (bench/work-per-vector.sh counts the last). With the walk over its macro elements each pass
// and the end of every inner pass, its settles take about 1.45 times the instructions.
//
// Everything is rebuilt when the settled circuit, the structure version or the free counter
// of the context moved; the arrays hold clamp pointers only of the build they were made from,
// and SetValue reaches this engine only for clamps stamped with the live build (EngineEpoch).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/level.h"

namespace qel {

class TAppContext;
class TClamp;
class TDeviceLst;
class TNOR;

class TFastEngine {
 public:
  explicit TFastEngine(TAppContext& ctx);
  // Its bit sets keep pointers into their own vectors.
  TFastEngine(const TFastEngine&) = delete;
  TFastEngine& operator=(const TFastEngine&) = delete;

  // Makes the arrays describe `root`'s tree, rebuilding them when anything moved.
  void Begin(TDeviceLst& root) noexcept;
  // One fetch pass; true when a counted reader's level differs from its PrevValue.
  bool FetchInputs() noexcept;
  // One evaluation pass; true when something was evaluated.
  bool EvaluatePass() noexcept;

  // Reported by SetValue for clamps of the live build.
  void ClampChanged(const TClamp* c) noexcept;
  // Reported by Evaluate after it stored the gate's PrevValues.
  void PrevValuesStored(const TNOR* g) noexcept;

 private:
  // A bit set with a summary word per 64 words, so the next set bit is found in
  // O(bits / 4096) even when the set is sparse. A summary bit says its word may have bits:
  // clearing leaves it, and the search drops it when it meets the word empty. Sets of up to
  // 64 words have no summary: a scan of their words costs no more.
  struct TBits {
    static constexpr std::size_t None = static_cast<std::size_t>(-1);
    std::vector<std::uint64_t> Words, Summary;
    // Words.size() and Summary's data (null without one), kept apart so the hot paths load
    // one word instead of two vector bounds.
    std::size_t WordCount = 0;
    std::uint64_t* SummaryWords = nullptr;
    void Reset(std::size_t n);
    void Set(std::size_t i) {
      const std::size_t w = i >> 6;
      Words[w] |= std::uint64_t{1} << (i & 63);
      if (SummaryWords) SummaryWords[w >> 6] |= std::uint64_t{1} << (w & 63);
    }
    void Clear(std::size_t i) { Words[i >> 6] &= ~(std::uint64_t{1} << (i & 63)); }
    bool Test(std::size_t i) const { return (Words[i >> 6] >> (i & 63)) & 1u; }
    // The first set bit at or after i, or None.
    std::size_t Next(std::size_t i) {
      const std::size_t w = i >> 6;
      if (w >= WordCount) return None;
      const std::uint64_t bits = Words[w] & (~std::uint64_t{0} << (i & 63));
      if (bits) return (w << 6) + static_cast<std::size_t>(std::countr_zero(bits));
      return NextFromWord(w + 1);
    }

   private:
    std::size_t NextFromWord(std::size_t w);
  };
  struct TOp {
    TClamp* Target;
    // The clamp whose level GetValue(the op's source) returns, resolved through single clamps
    // when the build was made (null: a ring of single clamps, which reads LOW).
    const TClamp* Level;
    std::int32_t TargetSlot;
  };
  struct TGate {
    TNOR* G;
    TClamp* In0;
    TClamp* In1;
    TClamp* Out;
    // Driver() of the inputs: the drivers a group started by this gate is made of.
    TClamp* Driver0;
    TClamp* Driver1;
    std::int32_t S0, S1, SOut;
    std::int32_t Circuit;
    std::int32_t Pos;
    std::int32_t PendingBit;  // its bit in fPending
  };
  struct TMacro {
    std::int32_t Pos;
    std::int32_t Child;
    std::int32_t DriverBegin, DriverEnd;  // Driver() of its inner input clamps
    // A single clamp: its inner pass reads a level of this circuit (its output takes its
    // input's driver level), so it must see the group's gates listed before it evaluated.
    bool Single;
    bool Leaf;  // its circuit has followers: EvaluateLeaf runs its passes
  };
  struct TCircuit {
    TDeviceLst* K;
    // Its elements' bits in fPending start here.
    std::int32_t PendingBase;
    std::int32_t Count;
    std::int32_t XMismatches = 0;      // own input clamps whose Value differs from PrevValue
    std::int32_t YStale = 0;           // own output clamps behind their driver
    std::vector<std::int32_t> GateAt;  // list position -> gate, -1 for other elements
    std::vector<TMacro> Macros;
    std::vector<TClamp*> X;     // input clamps
    std::vector<TClamp*> YSrc;  // output clamps with a driver
    std::vector<TClamp*> Seen;  // drivers of the group of the running pass
    // A nested circuit without macro elements: the gates after each gate that read one of its
    // drivers, readers of its first driver then of its second, in their lists' order; gate
    // at list position p has Followers[FollowBegin[p], FollowBegin[p + 1]).
    std::vector<std::int32_t> FollowBegin, Followers;
    bool Leaf = false;  // it has them
    // With single clamps among its elements: the gates of the running pass's group in list
    // order, and how many of them have been evaluated.
    std::vector<std::int32_t> Group;
    std::size_t GroupDone = 0;
  };
  enum : std::uint32_t {
    fsCounted = 1,    // takes part in the fetch result
    fsMismatch = 2,   // counted, and Value differs from PrevValue
    fsPanelX = 4,     // an input clamp of a circuit of the tree
    fsXMismatch = 8,  // such a clamp whose Value differs from PrevValue
    fsPanelY = 16,    // an output clamp with a driver of a nested circuit of the tree
    fsYStale = 32,    // such a clamp whose Value differs from its driver's level
    // A special element is told about its changes: they go the general way (SetValue).
    fsNotify = 64,
  };
  // Everything a level change of one clamp needs, in one place.
  struct TSlot {
    TClamp* C;
    // Ops reading the slot's level, in fDepOps; complemented (~op) when the op's reader is a
    // nested output clamp (fsPanelY), whose staleness follows its driver's level.
    std::int32_t DepBegin = 0, DepEnd = 0;
    std::int32_t ReaderBegin = 0, ReaderEnd = 0;  // gates whose input Source is the slot
    std::int32_t SelfOp = -1;                     // the op that fetches into the clamp
    std::int32_t Gate = -1;                       // the gate whose input the clamp is
    std::int32_t Circuit = -1;                    // for panel clamps: their circuit
    std::uint32_t Flags = 0;
  };

  void Rebuild(TDeviceLst& root);
  std::int32_t BuildCircuit(TDeviceLst& k, bool fetches, std::int32_t parent);
  std::int32_t Slot(TClamp* c);
  TSlot& SlotAt(std::int32_t s) { return fSlots[static_cast<std::size_t>(s)]; }
  void AddOp(TClamp* target, TClamp* from);
  void Count(std::int32_t slot) { SlotAt(slot).Flags |= fsCounted; }
  // Stores a level the engine computed; a change is booked at once.
  void Store(TClamp* c, std::int32_t slot, TLevel v);
  // Books a level change of the clamp in `slot` (its Value already holds the new level).
  void Changed(std::int32_t slot);
  // Marks the ops reading the slot's level (and syncs the staleness of nested output clamps
  // among them).
  void MarkReaders(TSlot& sl);
  void CatchUp(TCircuit& c, std::int32_t ci, TClamp* y);
  void SyncMismatch(TSlot& slot);
  void SyncPanelClamp(TSlot& slot);
  void InputsSettled(const TGate& g);
  // The root's count is not kept: every evaluation pass walks the root.
  void Bump(std::int32_t ci, std::int32_t delta) {
    for (; ci > 0; ci = fParent[static_cast<std::size_t>(ci)])
      fActive[static_cast<std::size_t>(ci)] += delta;
  }
  // An op behind the running fetch stays marked for the next pass, one ahead of it is reached
  // in this one: the order in which the reference walk would see the change.
  void Mark(std::int32_t op) { fDirty.Set(static_cast<std::size_t>(op)); }
  bool EvaluateCircuit(std::int32_t ci);
  bool EvaluateReaders(std::int32_t ci, std::int32_t start, const TClamp* driver);
  bool BuildFollowers(std::int32_t ci);
  bool EvaluateLeaf(std::int32_t ci);
  [[gnu::noinline]] bool EvaluateMacros(TCircuit& c, std::int32_t ci);
  bool EvaluateChild(const TMacro& m) {
    return m.Leaf ? EvaluateLeaf(m.Child) : EvaluateCircuit(m.Child);
  }
  void CollectGroup(TCircuit& c, std::int32_t ci, std::int32_t start);
  bool EvaluateGroupBefore(TCircuit& c, std::int32_t pos);
  bool FinishPass(TCircuit& c, std::int32_t ci, bool changed);
  void MacroStep(TCircuit& c, const TMacro& m, bool& changed, std::int32_t& start);
  void EvaluateGate(const TGate& g);
  bool Unwound() const;
  // Lets events run after every EventMask + 1 calls, and after a level went out to a special
  // element; true when it did: only then can anything have been freed or rewired, or the
  // event log switched on.
  bool EventsMaybe();

  TAppContext& fCtx;
  TDeviceLst* fRoot = nullptr;
  std::uint64_t fVersion = 0;
  std::uint64_t fFreeCount = 0;
  std::uint32_t fEpoch = 0;

  std::vector<TOp> fOps;
  std::vector<TGate> fGates;
  std::vector<TCircuit> fCircuits;
  // Per circuit: the circuit it is nested in (-1 for the root), and its activity: pending
  // gates, input clamps whose Value differs from PrevValue and output clamps behind their
  // driver, in it and in all circuits nested in it. At 0 an evaluation pass of the circuit
  // would change nothing and return false, so it is skipped (the root's is not kept).
  std::vector<std::int32_t> fParent;
  std::vector<std::int32_t> fActive;
  // Gates whose inputs differ from their PrevValue: one bit per element position, circuit
  // after circuit, so the first pending gate of a circuit is the next set bit from its base.
  TBits fPending;
  std::int32_t fPendingTotal = 0;
  std::vector<TClamp*> fMacroDrivers;
  std::vector<TSlot> fSlots;
  std::vector<std::int32_t> fDepOps;
  std::vector<std::int32_t> fReaderGates;
  // Scratch of the build: (slot, op) and (source clamp, gate) pairs.
  std::vector<std::pair<std::int32_t, std::int32_t>> fDepPairs;
  std::vector<std::pair<TClamp*, std::int32_t>> fReaderPairs;

  TBits fDirty;
  std::int32_t fCurOp = -1;
  std::int64_t fMismatch = 0;
  // Calls of EventsMaybe are counted by a tick; events run at the call that brings it to a
  // value whose bits under the mask are all set. Kept as the tick of that call and the calls
  // left until it, so a call costs one decrement.
  std::uint32_t fEventFire = 0;
  std::uint32_t fEventsLeft = 0;
  std::uint32_t EventTick() const { return fEventFire - fEventsLeft; }
  void SetEventMask(std::uint32_t mask);
  // The context's EventMask and event log switch, read when the settle began and whenever
  // events ran.
  std::uint32_t fEventMask = ~std::uint32_t{0};  // none yet: the first Begin sets it
  bool fLogging = false;
};

}  // namespace qel
