/*
 * Keeps a circuit's element list and the parallel array of gate inputs in step through Add, Move
 * and Delete. It frees elements so that no surviving reader keeps pointing at a freed clamp. Each
 * structural change calls Ctx.StructureChanged and each free raises Ctx.FreeCount. ComputeFanOut
 * caches its result against both counters, and a running settle compares FreeCount with its mark
 * to unwind. Clear and the destructor set fJustClearing around freeing. NextId hands out element
 * numbers below MaxElementIds, and Check walks the whole tree of nested circuits to confirm every
 * connection points at a clamp of that tree.
 */
#include "core/devicelst.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clampvalue.h"
#include "core/engine.h"
#include "core/makro.h"
#include "core/nor.h"

namespace qel {

TDeviceLst::TDeviceLst(TAppContext& ctx, TControl* parent, bool shown)
    : Ctx(ctx),
      Shown(shown),
      Board(nullptr),
      InputPanel(new TClampPanel(parent, ctx, true, dkInputPanel, this, shown)),
      OutputPanel(new TClampPanel(parent, ctx, false, dkOutputPanel, this, shown)) {
  // The board gets Id 0 and the Board class. NextId and FreeAllItems look only at gates and
  // macros, so they never count or unlink it.
  Board = new TCustomDevice(parent, this, 0, TDeviceClass::Board);
  Board->Visible = shown;
  InputPanel->Visible = shown;
  OutputPanel->Visible = shown;
}

// Frees every element, last to first. They are unlinked from the board all at once first:
// each one's destructor would otherwise search and close up the board's child list.
void TDeviceLst::FreeAllItems() {
  Board->ReleaseChildrenIf([this](TControl* c) {
    const TCustomDevice* d = c->AsDevice();
    return d && d->Circuit == this && (d->IsGate() || d->IsMakro());
  });
  // Both vectors are popped together, so fGateInputs stays parallel to fItems while each
  // destructor runs.
  while (!fItems.empty()) {
    TCustomDevice* d = fItems.back();
    fItems.pop_back();
    fGateInputs.pop_back();
    delete d;
  }
}

TDeviceLst::~TDeviceLst() {
  // FreeCount is raised before anything is freed, so a settle frame resuming after this sees
  // itself unwound.
  ++Ctx.FreeCount;
  Ctx.StructureChanged();
  // With fJustClearing set, a settle on this circuit stops at its next test, and RemoveReferences
  // does nothing.
  fJustClearing = true;
  FreeAllItems();
  delete InputPanel;
  delete OutputPanel;
  delete Board;
  // The context's pointer is cleared so this circuit is not reached through it once gone.
  if (Ctx.Shown == this) Ctx.Shown = nullptr;
}

int TDeviceLst::IndexOf(const TCustomDevice* device) const {
  // This is a linear search, so Move and Delete each cost a scan of the element list.
  auto it = std::find(fItems.begin(), fItems.end(), device);
  return it == fItems.end() ? -1 : static_cast<int>(it - fItems.begin());
}

TDeviceLst::TGateInputs TDeviceLst::GateInputsOf(TCustomDevice* device) {
  // Only gates get entries with inputs. The evaluation passes test a null In0 to tell other
  // elements from gates.
  if (TNOR* g = device->AsGate()) return {g->In0, g->In1};
  return {nullptr, nullptr};
}

void TDeviceLst::Add(TCustomDevice* device) {
  Ctx.StructureChanged();
  fItems.push_back(device);
  fGateInputs.push_back(GateInputsOf(device));
}

void TDeviceLst::Move(TCustomDevice* device, int index) {
  int from = IndexOf(device);
  if (from < 0) return;
  Ctx.StructureChanged();
  // The target index is clamped to the list. In a five-element list, 7 places the device last, at
  // index 4. The index counts positions after the device's own removal.
  index = std::clamp(index, 0, Count() - 1);
  fItems.erase(fItems.begin() + from);
  fItems.insert(fItems.begin() + index, device);
  fGateInputs.erase(fGateInputs.begin() + from);
  fGateInputs.insert(fGateInputs.begin() + index, GateInputsOf(device));
}

void TDeviceLst::Delete(TCustomDevice* device) {
  int i = IndexOf(device);
  if (i < 0) return;
  // The device leaves both vectors before it is freed, so the unhooking walk in RemoveReferences
  // does not visit it.
  fItems.erase(fItems.begin() + i);
  fGateInputs.erase(fGateInputs.begin() + i);
  FreeDevice(device);
}

// Readers of the element's outputs are unhooked first, so no connection is left pointing at a
// freed clamp.
void TDeviceLst::FreeDevice(TCustomDevice* device) {
  ++Ctx.FreeCount;
  Ctx.StructureChanged();
  // While Ctx.Closing is set, no readers are unhooked and the device is freed as it is.
  if (!Ctx.Closing) {
    if (TNOR* g = device->AsGate()) {
      RemoveReferences(g->Out);
    } else if (TMAKRO* m = device->AsMakro()) {
      TClampPanel& out = m->OutputPanel();
      // Each clamp of a macro's output panel may drive readers, so each one is unhooked.
      for (int k = 0; k < out.ClampCount(); ++k) RemoveReferences(out.Clamp(k));
    }
  }
  delete device;
}

void TDeviceLst::Clear() {
  ++Ctx.FreeCount;
  ++ClearCount;
  Ctx.StructureChanged();
  // The flag is set around freeing and reset at the end, so the emptied circuit can be settled and
  // edited again.
  fJustClearing = true;
  FreeAllItems();
  for (TClampPanel* p : {InputPanel, OutputPanel}) {
    while (p->ClampCount() > 0) p->FreeLastClamp();
    // Only a shown circuit has its panel width, caption and clamp top reset. A nested circuit just
    // loses its clamps.
    if (Shown) {
      p->Width = 30;
      p->PanelCaption->Caption.clear();
      p->SetClampTop(TClampPanel::MinClampTop);
    }
  }
  fJustClearing = false;
}

// Example: with elements 3 and 7 and LastId 5, m is 7 and n is 8, so the result is 8. With LastId
// 20 instead, the result is 21, so numbers are not reused while LastId keeps growing.
int TDeviceLst::NextId() {
  // In 64 bits: a hand-edited file may hold ids or an "idlst" of 2147483647.
  std::int64_t m = -1;
  for (const TCustomDevice* d : fItems)
    if (d->IsGate() || d->IsMakro()) m = std::max<std::int64_t>(m, d->Id);
  const std::int64_t n = m + 1;
  std::int64_t result = (LastId == 0 || n > LastId) ? n : std::int64_t{LastId} + 1;
  if (result >= MaxElementIds) {
    // The numbers ran out at the top: hand out the smallest one no element uses, so the new
    // element still has a number of its own.
    std::vector<bool> used(fItems.size() + 1, false);
    for (const TCustomDevice* d : fItems)
      if ((d->IsGate() || d->IsMakro()) && d->Id >= 0 &&
          static_cast<std::size_t>(d->Id) < used.size())
        used[static_cast<std::size_t>(d->Id)] = true;
    // With N elements, N + 1 flags must hold a false, so a number of at most N is always found.
    // For example, Ids 0, 1 and 5 among three elements give flags of size 4, 5 is out of range,
    // and the result is 2.
    result = std::find(used.begin(), used.end(), false) - used.begin();
  }
  LastId = static_cast<std::int32_t>(result);
  return LastId;
}

void TDeviceLst::RemoveReferences(TClamp* c) {
  // The walk is skipped while the circuit is being cleared or freed, since every reader goes too.
  if (!c || fJustClearing) return;
  bool touched = false;
  auto unhook = [&](TClamp* reader) {
    // A parked link to `c` is forgotten even when the reader is not connected, so a later toggle
    // cannot restore a freed driver.
    if (reader->ParkedSource == c) reader->ParkedSource = nullptr;
    if (reader->Source != c) return;
    Ctx.StructureChanged();
    reader->Source = nullptr;
    reader->ParkedSource = nullptr;
    SetValue(reader, LOW);
    touched = true;
  };
  for (TCustomDevice* d : fItems) {
    if (TNOR* g = d->AsGate()) {
      // The gate that owns `c` as its output is skipped.
      if (g->Out == c) continue;
      unhook(g->In0);
      unhook(g->In1);
    } else if (TMAKRO* m = d->AsMakro()) {
      TClampPanel& in = m->InputPanel();
      for (int k = 0; k < in.ClampCount(); ++k) unhook(in.Clamp(k));
    }
  }
  // The circuit's own output panel clamps read from elements too, so they are unhooked as well.
  for (int k = 0; k < OutputPanel->ClampCount(); ++k) unhook(OutputPanel->Clamp(k));
  // Only the window's circuit reacts on screen; nested circuits are never edited directly.
  if (!Shown || Ctx.Shown != this) return;
  if (touched) SetModified();
  // During a load, nothing is redrawn or resettled here.
  if (!Ctx.Loading && IsModified()) {
    DrawConnections();
    Recalculate(*this);
  }
}

namespace {

// Counts readers per driver over the whole tree, in three walks: count, take the maximum over
// the candidates, reset.
void CountReaders(TDeviceLst& k, int delta) {
  // The walk with delta +1 counts and the walk with -1 undoes it. FanOutCount is therefore only
  // meaningful between the two walks in ComputeFanOut.
  auto count = [delta](TClamp* reader) {
    if (reader->Source) reader->Source->FanOutCount += delta;
  };
  for (TCustomDevice* d : k.Items()) {
    if (TNOR* g = d->AsGate()) {
      count(g->In0);
      count(g->In1);
    } else if (TMAKRO* m = d->AsMakro()) {
      // A macro whose IsGeber is true has its input clamps left out of the count.
      if (!m->IsGeber()) {
        TClampPanel& in = m->InputPanel();
        for (int i = 0; i < in.ClampCount(); ++i) count(in.Clamp(i));
      }
      CountReaders(*m->Inner, delta);
    }
  }
  for (int i = 0; i < k.OutputPanel->ClampCount(); ++i) count(k.OutputPanel->Clamp(i));
}

int MaxFanOut(TDeviceLst& k, bool nested) {
  int best = 0;
  for (TCustomDevice* d : k.Items()) {
    if (TNOR* g = d->AsGate()) {
      best = std::max(best, g->Out->FanOutCount);
    } else if (TMAKRO* m = d->AsMakro()) {
      best = std::max(best, MaxFanOut(*m->Inner, true));
    }
  }
  // The output panel clamps are candidates only in a nested circuit. The top circuit's own output
  // panel is not one.
  if (nested)
    for (int i = 0; i < k.OutputPanel->ClampCount(); ++i)
      best = std::max(best, k.OutputPanel->Clamp(i)->FanOutCount);
  return best;
}

}  // namespace

int TDeviceLst::ComputeFanOut() {
  // Fan-out depends on the connections only; every settle of the window asks for it.
  if (fFanOutVersion == Ctx.StructureVersion && fFanOutFrees == Ctx.FreeCount) return fFanOut;
  // Example: a gate output read by three gate inputs and one output panel clamp has a FanOutCount
  // of 4 while MaxFanOut runs.
  CountReaders(*this, 1);
  int best = MaxFanOut(*this, false);
  CountReaders(*this, -1);
  fFanOut = best;
  // The cached value stays valid until either counter moves.
  fFanOutVersion = Ctx.StructureVersion;
  fFanOutFrees = Ctx.FreeCount;
  return best;
}

namespace {
// Gathers every panel and gate clamp of the tree, nested circuits included, as the set a valid
// Source or ParkedSource may point into.
void CollectClamps(const TDeviceLst& k, std::unordered_set<const TClamp*>& all) {
  for (const TClampPanel* p : {k.InputPanel, k.OutputPanel})
    for (int i = 0; i < p->ClampCount(); ++i) all.insert(p->Clamp(i));
  for (TCustomDevice* d : k.Items()) {
    if (TNOR* g = d->AsGate()) {
      all.insert(g->In0);
      all.insert(g->In1);
      all.insert(g->Out);
    } else if (TMAKRO* m = d->AsMakro()) {
      CollectClamps(*m->Inner, all);
    }
  }
}

std::string CheckTree(const TDeviceLst& k, const std::unordered_set<const TClamp*>& all) {
  auto reader = [&](const TClamp* c) -> std::string {
    if (c->Source && !all.count(c->Source)) return "dangling Source on " + c->Caption;
    if (c->ParkedSource && !all.count(c->ParkedSource)) return "dangling ParkedSource";
    if (c->Value > HIGH) return "level out of range";
    return "";
  };
  for (const TClampPanel* p : {k.InputPanel, k.OutputPanel})
    for (int i = 0; i < p->ClampCount(); ++i)
      if (auto e = reader(p->Clamp(i)); !e.empty()) return e;
  for (TCustomDevice* d : k.Items()) {
    // Each element must name this circuit and sit on its board.
    if (d->Circuit != &k) return "element " + std::to_string(d->Id) + " has another circuit";
    if (d->Parent() != k.Board) return "element " + std::to_string(d->Id) + " is not on the board";
    if (TNOR* g = d->AsGate()) {
      for (const TClamp* c : {g->In0, g->In1, g->Out})
        if (auto e = reader(c); !e.empty()) return e;
    } else if (TMAKRO* m = d->AsMakro()) {
      if (auto e = CheckTree(*m->Inner, all); !e.empty()) return e;
    } else {
      // Anything in the list other than a gate or a macro breaks the invariant.
      return "unknown element class";
    }
  }
  return "";
}
}  // namespace

std::string TDeviceLst::Check() const {
  std::unordered_set<const TClamp*> all;
  CollectClamps(*this, all);
  return CheckTree(*this, all);
}

}  // namespace qel
