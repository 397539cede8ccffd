#include "core/engine.h"

#include <algorithm>
#include <optional>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clampvalue.h"
#include "core/devicelst.h"
#include "core/fastengine.h"
#include "core/nor.h"
#include "core/oscillation.h"
#include "core/single.h"
#include "core/specialelement.h"
#include "platform/numtext.h"
#include "platform/paths.h"

namespace qel {

namespace {

bool IsWindowCircuit(const TDeviceLst& k) { return k.Shown && k.Ctx.Shown == &k; }

// The reader takes its driver's level.
inline void Fetch(TClamp* reader) { SetValue(reader, GetValue(reader->Source)); }

bool InSeen(const std::vector<TClamp*>& seen, const TClamp* c) {
  return c && std::find(seen.begin(), seen.end(), c) != seen.end();
}

void PutSeen(std::vector<TClamp*>& seen, TClamp* c) {
  if (c) seen.push_back(c);
}

// Something was freed while the settle let events run: every frame returns at once, without
// touching the circuit it walked (which may be gone). Checked before anything else.
inline bool Unwound(const TAppContext& ctx) { return ctx.FreeCount != ctx.SettleFreeMark; }

inline bool Stopped(const TAppContext& ctx, const TDeviceLst& k) {
  return Unwound(ctx) || k.fJustClearing;
}

// Clears fRunning however the settle ends.
struct TRunningGuard {
  bool& Flag;
  ~TRunningGuard() { Flag = false; }
};

}  // namespace

int Recalculate(TDeviceLst& k) noexcept {
  k.ChangeCount = 0;
  k.FanOutMax = 0;
  k.PassCount = 0;
  return Settle(k, true);
}

bool FetchInputs(TDeviceLst& k) noexcept {
  TAppContext& ctx = k.Ctx;
  const int mask = ctx.EventMask;
  bool changed = false;
  if (!k.Shown) {
    for (int i = 0; !Stopped(ctx, k) && i < k.InputPanel->ClampCount(); ++i) {
      TClamp* x = k.InputPanel->Clamp(i);
      if (!x->Source) continue;
      Fetch(x);
      if (x->Value != x->PrevValue) changed = true;
    }
  }
  // Index loops: commands let in by LetEventsRun may append elements or clamps. The stop test
  // comes first: after an unwind `k` itself may be gone.
  for (int i = 0; !Stopped(ctx, k) && i < k.Count(); ++i) {
    const TDeviceLst::TGateInputs& gate = k.GateInputs(i);
    if (gate.In0) {
      if (gate.In0->Source) Fetch(gate.In0);
      if (gate.In1->Source) Fetch(gate.In1);
      if (gate.In0->Value != gate.In0->PrevValue || gate.In1->Value != gate.In1->PrevValue)
        changed = true;
    } else if (TMAKRO* m = k.Item(i)->AsMakro()) {
      if (m->IsSingle()) {
        TSingle* s = static_cast<TSingle*>(m);
        TClamp* x0 = s->InClamp();
        if (x0->Source) Fetch(x0);
        SetValue(s->OutClamp(), GetValue(x0));
        if (x0->Value != x0->PrevValue) changed = true;
      } else {
        if (ctx.LogEnabled) ctx.Log.Text(">>>><<<<");
        if (FetchInputs(*m->Inner)) changed = true;
      }
    }
    if ((i & mask) == mask) ctx.LetEventsRun();
  }
  for (int i = 0; !Stopped(ctx, k) && i < k.OutputPanel->ClampCount(); ++i) {
    TClamp* y = k.OutputPanel->Clamp(i);
    if (y->Source) Fetch(y);
    if ((i & mask) == mask) ctx.LetEventsRun();
  }
  return changed;
}

bool EvaluatePass(TDeviceLst& k) noexcept {
  TAppContext& ctx = k.Ctx;
  const int mask = ctx.EventMask;
  std::vector<TClamp*>& seen = k.Seen;
  seen.clear();
  bool changed = false;
  for (int i = 0; !Stopped(ctx, k) && i < k.Count(); ++i) {
    const TDeviceLst::TGateInputs& gate = k.GateInputs(i);
    if (gate.In0) {
      TClamp* in0 = gate.In0;
      TClamp* in1 = gate.In1;
      // Only a gate whose inputs changed since it was last evaluated, and once a group has
      // started only one reading a driver of that group.
      const bool inputsChanged = in0->Value != in0->PrevValue || in1->Value != in1->PrevValue;
      if (inputsChanged && (!changed || InSeen(seen, Driver(in0)) || InSeen(seen, Driver(in1)))) {
        Evaluate(static_cast<TNOR*>(k.Item(i)));
        if (seen.empty()) {
          PutSeen(seen, Driver(in0));
          PutSeen(seen, Driver(in1));
          changed = true;
        }
      }
    } else if (TMAKRO* m = k.Item(i)->AsMakro()) {
      TDeviceLst& inner = *m->Inner;
      if (EvaluatePass(inner)) changed = true;
      if (Unwound(ctx)) return changed;
      TClampPanel& in = *inner.InputPanel;
      bool readsGroup = false;
      for (int c = 0; c < in.ClampCount() && !readsGroup; ++c)
        readsGroup = InSeen(seen, Driver(in.Clamp(c)));
      if ((!changed || readsGroup) && EvaluatePass(inner) && !Unwound(ctx) && seen.empty()) {
        for (int c = 0; c < in.ClampCount(); ++c) PutSeen(seen, Driver(in.Clamp(c)));
        changed = true;
      }
    }
    if ((i & mask) == mask) ctx.LetEventsRun();
  }
  if (Unwound(ctx)) return changed;
  if (!k.Shown) {
    TClampPanel& out = *k.OutputPanel;
    for (int i = 0; i < out.ClampCount(); ++i) {
      TClamp* y = out.Clamp(i);
      if (y->Source) Fetch(y);
    }
  }
  TClampPanel& in = *k.InputPanel;
  for (int i = 0; i < in.ClampCount(); ++i) {
    TClamp* x = in.Clamp(i);
    x->PrevValue = x->Value;
  }
  if (changed) ++k.PassCount;
  return changed;
}

namespace {

// The passes of the reference engine, as SettleWith runs them.
struct TReferencePasses {
  TDeviceLst& K;
  void Begin() {
    // Levels and PrevValues change behind the incremental engine's back.
    K.Ctx.LiveEpoch = TAppContext::NoEpoch;
  }
  bool Fetch() { return FetchInputs(K); }
  bool Evaluate() { return EvaluatePass(K); }
};

// The passes of the incremental engine (same results, less work per pass).
struct TFastPasses {
  TDeviceLst& K;
  TFastEngine& Engine;
  void Begin() { Engine.Begin(K); }
  bool Fetch() { return Engine.FetchInputs(); }
  bool Evaluate() { return Engine.EvaluatePass(); }
};

// The settle loop, shared by both engines so they cannot differ in counting, logging,
// stopping or reporting.
template <class TPasses>
int SettleWith(TDeviceLst& k, bool show, TPasses passes) noexcept {
  TAppContext& ctx = k.Ctx;
  THost& host = ctx.Host;
  if (k.fJustClearing || ctx.fRunning) {
    if (ctx.LogEnabled) ctx.Log.Text(ctx.Msgs.Get(108));
    ctx.LastSettlePasses = 0;
    return 0;
  }
  ctx.fRunning = true;
  ctx.SettleFreeMark = ctx.FreeCount;
  TRunningGuard guard{ctx.fRunning};
  ctx.Oscillators.clear();
  // Made only when the settle comes near the pass limit.
  std::optional<TOscillationWatch> watch;
  passes.Begin();
  const std::string name = ctx.LogEnabled ? ExtractFileName(k.FileName) : std::string();
  if (ctx.LogEnabled) {
    if (ctx.Shown) ctx.Log.SetCircuitPath(ctx.Shown->FileName);
    ctx.Log.Text("===clock started for " + name + " with " + std::to_string(k.Count()) +
                 " element(s):====");
  }
  int n = 0;
  int bars = 0;
  int tick = 0;
  // The field is written only when its text changes; a silent settle (a status table makes
  // 131,072 of them) never shows bars and leaves the field to whoever owns it meanwhile.
  int shownBars = show ? -1 : 0;
  for (;;) {
    if (show && k.PassCount > 767) {
      if (tick > 767) {
        tick = 0;
        bars = bars > 15 ? 0 : bars + 1;
      } else {
        ++tick;
      }
    }
    if (bars != shownBars) {
      host.SetStatusField(4, " " + std::string(static_cast<std::size_t>(bars), '|'));
      host.RepaintStatusBar();
      shownBars = bars;
    }
    const bool changed = passes.Fetch();
    if (Unwound(ctx)) break;
    if (ctx.LogEnabled)
      ctx.Log.Text("==AllInClampsFetchVal has been executed for " + name +
                   ", result=" + (changed ? "1" : "0") + "===");
    if (changed || n == 0) {
      const bool evaluated = passes.Evaluate();
      if (ctx.LogEnabled)
        ctx.Log.Text("=AllOutClampsCalcVal has been executed for " + name +
                     ", result=" + (evaluated ? "1" : "0") + "==");
    }
    ++n;
    ctx.LetEventsRun();
    if (n >= PassLimit - TOscillationWatch::History && !Unwound(ctx)) {
      if (!watch) watch.emplace();
      watch->Pass(k);
    }
    if (TSettleObserver* o = ctx.SettleObserver; o && o->WantsPasses && !Unwound(ctx))
      o->PassDone(k, n, show);
    if ((!changed && n > 1) || Stopped(ctx, k) || n >= ctx.SettlePassLimit) break;
  }
  ctx.LastSettlePasses = n;
  if (ctx.LogEnabled) {
    ctx.Log.Text("===clock finished for " + name + " after " + std::to_string(n) + " ccls.====");
    ctx.Log.Flush();
  }
  if (Unwound(ctx)) return n;
  if (n >= PassLimit && watch) ctx.Oscillators = watch->Changed();
  if (TSettleObserver* o = ctx.SettleObserver) o->SettleDone(k, n, show);
  if (Unwound(ctx)) return n;
  if (show && !ctx.Loading && !k.fJustClearing) {
    if (IsWindowCircuit(k) && !ctx.Headless) {
      UpdateStatusBar(k);
      RefreshClamps(k);
      k.DrawConnections();
    }
    host.SetStatusField(4, n >= PassLimit ? ctx.Msgs.Get(115) : " ");
    if (n >= PassLimit && IsWindowCircuit(k)) {
      // A window names the first elements that kept changing; qel-cli lists them all itself.
      std::string text = "\r\n" + ctx.Msgs.Get(117);
      if (!ctx.Headless && !ctx.Oscillators.empty())
        text += "\r\noscillating: " + OscillatorList(ctx.Oscillators, ctx, 4);
      host.MessageBox(TMsgDlgType::Error, text, mbOK);
    }
  } else if (shownBars > 0) {
    // A long settle while a file loads reports nothing at its end; its progress bars would
    // stay in the status bar after the load as if something were still running.
    host.SetStatusField(4, " ");
    host.RepaintStatusBar();
  }
  return n;
}

}  // namespace

int Settle(TDeviceLst& k, bool show) noexcept {
  TAppContext& ctx = k.Ctx;
  // The event log records the reference engine's steps (its driver lookups among them).
  if (ctx.UseReferenceEngine || ctx.LogEnabled) return SettleWith(k, show, TReferencePasses{k});
  return SettleWith(k, show, TFastPasses{k, ctx.FastEngine()});
}

namespace {
// Returns false when the event processing after the repaint freed something.
bool RefreshClamp(TAppContext& ctx, TClamp* c, std::uint64_t mark) {
  if (c->PaintedValue == c->Value) return true;
  ctx.Host.Invalidate(c);
  c->PaintedValue = c->Value;
  TSpecialElement* e = c->NotifyOwner;
  if (e && (e->Kind == dkMeter || e->Kind == dkSevenSegments)) e->InputRepainted();
  ctx.LetEventsRun();
  return ctx.FreeCount == mark;
}

bool RefreshPanel(TAppContext& ctx, TDeviceLst& k, TClampPanel& p, std::uint64_t mark) {
  if (!p.Visible) return true;
  for (int i = 0; i < p.ClampCount(); ++i) {
    if (k.fJustClearing) return true;
    if (!RefreshClamp(ctx, p.Clamp(i), mark)) return false;
  }
  return true;
}

bool RefreshTree(TDeviceLst& k, std::uint64_t mark) {
  TAppContext& ctx = k.Ctx;
  if (!RefreshPanel(ctx, k, *k.InputPanel, mark)) return false;
  for (int i = 0; i < k.Count(); ++i) {
    if (k.fJustClearing) return true;
    TCustomDevice* d = k.Item(i);
    if (!d->Visible) continue;
    if (TNOR* g = d->AsGate()) {
      if (!RefreshClamp(ctx, g->In0, mark) || !RefreshClamp(ctx, g->In1, mark) ||
          !RefreshClamp(ctx, g->Out, mark))
        return false;
    } else if (TMAKRO* m = d->AsMakro()) {
      if (!RefreshTree(*m->Inner, mark)) return false;
    }
  }
  return RefreshPanel(ctx, k, *k.OutputPanel, mark);
}
}  // namespace

void RefreshClamps(TDeviceLst& k) noexcept { RefreshTree(k, k.Ctx.FreeCount); }

namespace {
// "5h", or without "h" once the number has more than three hex digits.
std::string PanelCaptionText(std::uint32_t v) {
  std::string hex = HexText(v);
  return hex.size() > 3 ? hex : hex + "h";
}

void UpdatePanelCaption(TClampPanel& p) {
  if (p.ClampCount() > 0) {
    p.Visible = true;
    if (p.PanelCaption)
      p.PanelCaption->Caption = PanelCaptionText(static_cast<std::uint32_t>(p.ReadValue()));
  } else {
    p.Visible = false;
    if (p.PanelCaption) p.PanelCaption->Caption.clear();
  }
}

std::string WordText(std::uint32_t v) { return HexText(v) + "h (" + std::to_string(v) + "d)"; }
}  // namespace

void UpdateStatusBar(TDeviceLst& k) noexcept {
  TAppContext& ctx = k.Ctx;
  THost& host = ctx.Host;
  if (ctx.Loading) return;
  UpdatePanelCaption(*k.InputPanel);
  UpdatePanelCaption(*k.OutputPanel);
  if (k.Count() == 0) {
    for (int f = 0; f <= 3; ++f) host.SetStatusField(f, " ");
    return;
  }
  const bool hasIn = k.InputPanel->ClampCount() > 0;
  const bool hasOut = k.OutputPanel->ClampCount() > 0;
  const auto x = static_cast<std::uint32_t>(hasIn ? k.InputPanel->ReadValue() : 0);
  const auto y = static_cast<std::uint32_t>(hasOut ? k.OutputPanel->ReadValue() : 0);
  std::string field0 = " ";
  if (hasIn && hasOut)
    field0 = ctx.Msgs.Get(97) + WordText(x) + "      " + ctx.Msgs.Get(98) + WordText(y);
  else if (hasIn)
    field0 = ctx.Msgs.Get(99) + WordText(x);
  else if (hasOut)
    field0 = ctx.Msgs.Get(100) + WordText(y);
  host.SetStatusField(0, field0);
  k.FanOutMax = k.ComputeFanOut();
  host.SetStatusField(1, k.FanOutMax > 0 ? ctx.Msgs.Get(101) + std::to_string(k.FanOutMax) : " ");
  host.SetStatusField(2,
                      k.ChangeCount > 0 ? ctx.Msgs.Get(102) + std::to_string(k.ChangeCount) : " ");
}

}  // namespace qel
