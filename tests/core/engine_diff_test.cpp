// The incremental engine against the reference engine: random circuits (gates, single clamps,
// nested macro elements, feedback loops, special elements reading the circuit) are built twice
// from one seed, then driven by the same random input words, clicks, deletions, moves and new
// connections. After every settle both must agree on every clamp level and PrevValue, the
// passes, every circuit's PassCount, the change counter, the status fields and the order of
// the calls the special elements received.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "elements/ram.h"
#include "elements/random.h"
#include "elements/schieber.h"
#include "world.h"

namespace qel::test {
namespace {

using TTrace = std::vector<std::string>;

std::string CallText(const TCustomDevice& e, const char* what, const TClamp* c) {
  return std::to_string(e.Id) + what + std::to_string(c->Number) + "=" +
         std::to_string(static_cast<int>(c->Value));
}

// Special elements that note every call they receive, then act as usual.
class TTracedRegister : public TSchieber {
 public:
  TTracedRegister(TDeviceLst& k, TAppContext& ctx, int digits, int depth, TTrace& trace)
      : TSchieber(k.Board, ctx, k.NextId(), &k, digits, false, "", 0, depth), fTrace(trace) {}
  void ClockEdge(TClamp* c) override {
    fTrace.push_back(CallText(*this, " clk ", c));
    TSchieber::ClockEdge(c);
  }
  void ControlInputChanged(TClamp* c) override {
    fTrace.push_back(CallText(*this, " r/w ", c));
    TSchieber::ControlInputChanged(c);
  }
  void ThirdLastInputChanged(TClamp* c) override {
    fTrace.push_back(CallText(*this, " c/d ", c));
    TSchieber::ThirdLastInputChanged(c);
  }

 private:
  TTrace& fTrace;
};

class TTracedRam : public TRAM {
 public:
  TTracedRam(TDeviceLst& k, TAppContext& ctx, TTrace& trace)
      : TRAM(k.Board, ctx, k.NextId(), &k, "", 0, 1), fTrace(trace) {}
  void ClockEdge(TClamp* c) override {
    fTrace.push_back(CallText(*this, " clk ", c));
    TRAM::ClockEdge(c);
  }
  void ControlInputChanged(TClamp* c) override {
    fTrace.push_back(CallText(*this, " r/w ", c));
    TRAM::ControlInputChanged(c);
  }

 private:
  TTrace& fTrace;
};

class TTracedRandom : public TRandom {
 public:
  TTracedRandom(TDeviceLst& k, TAppContext& ctx, int digits, TTrace& trace)
      : TRandom(k.Board, ctx, k.NextId(), &k, digits), fTrace(trace) {}
  void ClockEdge(TClamp* c) noexcept override {
    fTrace.push_back(CallText(*this, " clk ", c));
    TRandom::ClockEdge(c);
  }

 private:
  TTrace& fTrace;
};

void Snapshot(const TDeviceLst& k, std::string& s);

// Records the levels of the whole tree after each of the first passes of every settle, so two
// engines are compared pass by pass, not only where they come to rest.
class TPassRecorder : public TSettleObserver {
 public:
  static constexpr int RecordedPasses = 200;
  TPassRecorder() { WantsPasses = true; }
  void PassDone(TDeviceLst& k, int n, bool) noexcept override {
    if (n > RecordedPasses) return;
    std::string s;
    Snapshot(k, s);
    Passes.push_back(std::hash<std::string>{}(s));
  }
  void SettleDone(TDeviceLst&, int, bool) noexcept override {}
  std::vector<std::size_t> Passes;
};

// One world and what is needed to build and drive it reproducibly.
struct TSide {
  explicit TSide(bool reference) {
    W.Ctx.UseReferenceEngine = reference;
    W.Ctx.EventMask = 255;
    W.Ctx.Random.seed(7);
    W.Ctx.SettleObserver = &Recorder;
  }
  ~TSide() { W.Ctx.SettleObserver = nullptr; }
  TWorld W;
  TTrace Trace;
  TPassRecorder Recorder;
};

// What the random circuits look like. The defaults give the mixed circuits of the first test;
// the others nest deeper, share drivers widely across levels or feed back more often.
struct TShape {
  const char* Name = "mixed";
  int MaxDepth = 3;         // nesting levels below the shown circuit
  int MacroPercent = 15;    // of the elements of a circuit above MaxDepth
  int InnerElements = 6;    // up to 1 + this many elements in a nested circuit
  int BackEdgePercent = 2;  // readers that may read any driver of their circuit (loops)
  int HubPercent = 0;       // readers wired to the circuit's first driver (wide fan-out)
};

// Builds the same circuit in a world for the same seed.
class TBuilder {
 public:
  TBuilder(TSide& side, unsigned seed, const TShape& shape = {})
      : fW(side.W), fTrace(side.Trace), fRng(seed), fShape(shape) {}

  void Build() {
    TDeviceLst& k = *fW.Circuit;
    const int ins = 1 + Rand(6);
    for (int i = 0; i < ins; ++i) fW.X();
    const int outs = 1 + Rand(4);
    for (int i = 0; i < outs; ++i) fW.Y();
    Fill(k, 0);
  }

 private:
  int Rand(int n) { return std::uniform_int_distribution<int>(0, n - 1)(fRng); }
  bool Chance(int percent) { return Rand(100) < percent; }

  struct TReader {
    TClamp* Clamp;
    int DriversBefore;  // drivers made before it: picking among them keeps the circuit acyclic
  };

  void AddPanel(TClampPanel& p, std::vector<TClamp*>& to) {
    for (int i = 0; i < p.ClampCount(); ++i) to.push_back(p.Clamp(i));
  }
  void AddReaders(TClampPanel& p, std::vector<TReader>& readers, int before) {
    for (int i = 0; i < p.ClampCount(); ++i) readers.push_back({p.Clamp(i), before});
  }

  void AddSpecial(TDeviceLst& k, std::vector<TClamp*>& drivers, std::vector<TReader>& readers) {
    TGeber* e;
    switch (Rand(3)) {
      case 0:
        e = new TTracedRegister(k, fW.Ctx, 4 + Rand(3), 1 + Rand(3), fTrace);
        break;
      case 1:
        e = new TTracedRam(k, fW.Ctx, fTrace);
        break;
      default:
        e = new TTracedRandom(k, fW.Ctx, 1 + Rand(3), fTrace);
        break;
    }
    e->Visible = k.Shown;
    k.Add(e);
    const auto before = static_cast<int>(drivers.size());
    AddReaders(e->InputPanel(), readers, before);
    AddPanel(e->OutputPanel(), drivers);
  }

  void Fill(TDeviceLst& k, int depth) {
    std::vector<TClamp*> drivers;
    std::vector<TReader> readers;
    AddPanel(*k.InputPanel, drivers);
    const int n = 2 + Rand(depth == 0 ? 14 : fShape.InnerElements);
    for (int i = 0; i < n; ++i) {
      const int r = Rand(100);
      const auto before = static_cast<int>(drivers.size());
      if (r < 68) {
        TNOR* g = fW.Gate(static_cast<std::uint8_t>(Rand(5)), &k);
        readers.push_back({g->In0, before});
        readers.push_back({g->In1, before});
        drivers.push_back(g->Out);
      } else if (r < 78) {
        TSingle* s = fW.Single(&k);
        readers.push_back({s->InClamp(), before});
        drivers.push_back(s->OutClamp());
      } else if (r < 78 + fShape.MacroPercent && depth < fShape.MaxDepth) {
        TMAKRO* m = fW.Makro(1 + Rand(3), 1 + Rand(3), &k);
        Fill(*m->Inner, depth + 1);
        AddReaders(*m->Inner->InputPanel, readers, before);
        AddPanel(*m->Inner->OutputPanel, drivers);
      } else if (r >= 95) {
        AddSpecial(k, drivers, readers);
      }
    }
    if (drivers.empty()) return;
    const auto all = static_cast<int>(drivers.size());
    for (const TReader& r : readers) {
      if (Chance(10)) continue;  // left open: keeps its level, clicks can change it
      if (fShape.HubPercent > 0 && Chance(fShape.HubPercent)) {
        TWorld::Wire(r.Clamp, drivers[0]);
        continue;
      }
      // Mostly feed-forward; the few back edges make latches and, now and then, oscillators.
      const int range =
          Chance(fShape.BackEdgePercent) || r.DriversBefore == 0 ? all : r.DriversBefore;
      TWorld::Wire(r.Clamp, drivers[static_cast<std::size_t>(Rand(range))]);
    }
    TClampPanel& out = *k.OutputPanel;
    for (int i = 0; i < out.ClampCount(); ++i)
      TWorld::Wire(out.Clamp(i), drivers[static_cast<std::size_t>(Rand(all))]);
  }

  TWorld& fW;
  TTrace& fTrace;
  std::mt19937 fRng;
  TShape fShape;
};

void Snapshot(const TDeviceLst& k, std::string& s) {
  auto clamp = [&s](const TClamp* c) {
    s += static_cast<char>('0' + c->Value);
    s += static_cast<char>('0' + c->PrevValue);
  };
  s += '[';
  for (int i = 0; i < k.InputPanel->ClampCount(); ++i) clamp(k.InputPanel->Clamp(i));
  for (int i = 0; i < k.Count(); ++i) {
    TCustomDevice* d = k.Item(i);
    if (TNOR* g = d->AsGate()) {
      s += 'g';
      clamp(g->In0);
      clamp(g->In1);
      clamp(g->Out);
    } else if (TMAKRO* m = d->AsMakro()) {
      Snapshot(*m->Inner, s);
    }
  }
  s += '|';
  for (int i = 0; i < k.OutputPanel->ClampCount(); ++i) clamp(k.OutputPanel->Clamp(i));
  s += " p" + std::to_string(k.PassCount) + ']';
}

std::string State(TSide& side, int passes) {
  TWorld& w = side.W;
  std::string s = "n=" + std::to_string(passes) + " c=" + std::to_string(w.Circuit->ChangeCount);
  Snapshot(*w.Circuit, s);
  for (int f = 0; f <= 4; ++f) s += " f" + std::to_string(f) + "=" + w.Host.Status[f];
  s += " boxes=" + std::to_string(w.Host.Messages.size());
  for (const std::string& call : side.Trace) s += " " + call;
  side.Trace.clear();
  // The first pass whose levels differ shows as the first differing number.
  s += " passes:";
  for (std::size_t h : side.Recorder.Passes) s += " " + std::to_string(h % 100000);
  side.Recorder.Passes.clear();
  return s;
}

// All gate inputs of the circuit's top level, in list order.
std::vector<TClamp*> GateInputs(const TDeviceLst& k) {
  std::vector<TClamp*> v;
  for (int i = 0; i < k.Count(); ++i)
    if (TNOR* g = k.Item(i)->AsGate()) {
      v.push_back(g->In0);
      v.push_back(g->In1);
    }
  return v;
}
std::vector<TClamp*> GateOutputs(const TDeviceLst& k) {
  std::vector<TClamp*> v;
  for (int i = 0; i < k.Count(); ++i)
    if (TNOR* g = k.Item(i)->AsGate()) v.push_back(g->Out);
  return v;
}

// One random action, the same on both sides (chosen by index); returns the passes of the
// settle that followed it.
int Act(TSide& side, int action, unsigned pick, unsigned word) {
  TWorld& w = side.W;
  TGUIDeviceLst& k = *w.Circuit;
  switch (action) {
    case 0: {  // click an open gate input
      std::vector<TClamp*> open;
      for (TClamp* c : GateInputs(k))
        if (!c->Source) open.push_back(c);
      if (open.empty()) break;
      TClamp* c = open[pick % open.size()];
      SetValue(c, c->Value ? LOW : HIGH);
      break;
    }
    case 1:  // delete an element
      if (k.Count() > 0) k.DeleteElement(k.Item(static_cast<int>(pick % k.Count())));
      break;
    case 2:  // move an element
      if (k.Count() > 1)
        k.Move(k.Item(static_cast<int>(pick % k.Count())), static_cast<int>(word % k.Count()));
      break;
    case 3: {  // a new connection made on screen: it settles at once
      std::vector<TClamp*> ins = GateInputs(k), outs = GateOutputs(k);
      if (ins.empty()) break;
      Connect(ins[pick % ins.size()], outs[word % outs.size()]);
      return w.Ctx.LastSettlePasses;
    }
    case 4:  // the status table's silent settle, counters not reset
      k.InputPanel->WriteValue(static_cast<std::int32_t>(word));
      return Settle(k, false);
    default:
      k.InputPanel->WriteValue(static_cast<std::int32_t>(word));
      break;
  }
  return Recalculate(k);
}

// Builds a circuit of `shape` for every seed on both engines, drives both the same way and
// compares them after every settle; returns the number of settles that hit the pass limit.
int CompareOnRandomCircuits(const TShape& shape, unsigned firstSeed, unsigned lastSeed) {
  int timeouts = 0;
  for (unsigned seed = firstSeed; seed <= lastSeed; ++seed) {
    SCOPED_TRACE(std::string(shape.Name) + " seed " + std::to_string(seed));
    TSide ref(true), fast(false);
    TBuilder(ref, seed, shape).Build();
    TBuilder(fast, seed, shape).Build();
    EXPECT_EQ(ref.W.Circuit->Check(), "");
    int nRef = Recalculate(*ref.W.Circuit);
    int nFast = Recalculate(*fast.W.Circuit);
    EXPECT_EQ(State(ref, nRef), State(fast, nFast)) << "first settle";
    // Not two runs of one engine: only the program's engine keeps a live build.
    EXPECT_EQ(ref.W.Ctx.LiveEpoch, TAppContext::NoEpoch);
    EXPECT_NE(fast.W.Ctx.LiveEpoch, TAppContext::NoEpoch);
    if (::testing::Test::HasFailure()) return timeouts;
    std::mt19937 rng(seed * 7919u);
    int seedTimeouts = 0;
    for (int step = 0; step < 12 && seedTimeouts < 2; ++step) {
      const int r = static_cast<int>(rng() % 100);
      const int action = r < 8 ? 0 : r < 14 ? 1 : r < 20 ? 2 : r < 26 ? 3 : r < 36 ? 4 : 5;
      const unsigned pick = rng(), word = rng();
      nRef = Act(ref, action, pick, word);
      nFast = Act(fast, action, pick, word);
      if (nRef >= PassLimit) ++seedTimeouts;
      EXPECT_EQ(State(ref, nRef), State(fast, nFast)) << "step " << step << " action " << action;
      // A timeout names the same oscillating elements on both.
      EXPECT_EQ(ref.W.Ctx.Oscillators, fast.W.Ctx.Oscillators);
      if (nRef >= PassLimit) {
        EXPECT_FALSE(ref.W.Ctx.Oscillators.empty());
      }
      EXPECT_EQ(fast.W.Circuit->Check(), "");
      if (::testing::Test::HasFailure()) return timeouts;
    }
    // An oscillator costs the full pass limit on both engines: two settles of it are enough.
    timeouts += seedTimeouts;
  }
  return timeouts;
}

TEST(EngineDiff, IncrementalEngineMatchesTheReferenceOnRandomCircuits) {
  // The generator is meant to reach the pass limit now and then; if it never does, the
  // timeout path is not compared.
  EXPECT_GT(CompareOnRandomCircuits(TShape{}, 1, 300), 0);
}

// Deeper nesting, drivers shared by many readers through several levels, and inner circuits
// that keep oscillating: the shapes where a nested circuit's pass skipped by the incremental
// engine, or an inner level handed out late, would show.
TEST(EngineDiff, IncrementalEngineMatchesTheReferenceOnNestedShapes) {
  const TShape shapes[] = {
      {"five levels", 5, 20, 5, 2, 0},
      {"four levels, wide fan-out", 4, 20, 6, 2, 40},
      {"three levels, many loops", 3, 17, 6, 25, 0},
      {"five levels, fan-out and loops", 5, 20, 4, 10, 25},
  };
  for (const TShape& shape : shapes) {
    const int timeouts = CompareOnRandomCircuits(shape, 1, 60);
    if (::testing::Test::HasFailure()) return;
    if (shape.BackEdgePercent >= 10) {
      EXPECT_GT(timeouts, 0) << shape.Name << ": no oscillating circuit was compared";
    }
  }
}

// An inverter chain nested `levels` deep: every level inverts what the level inside it gives
// back, the innermost inverts the input. Returns the outermost macro element.
TMAKRO* NestedInverters(TWorld& w, TDeviceLst& k, TClamp* in, int levels) {
  TMAKRO* m = w.Makro(1, 1, &k);
  TWorld::Wire(m->Inner->InputPanel->Clamp(0), in);
  TDeviceLst& inner = *m->Inner;
  TClamp* x = inner.InputPanel->Clamp(0);
  TClamp* back =
      levels > 1 ? NestedInverters(w, inner, x, levels - 1)->Inner->OutputPanel->Clamp(0) : x;
  TNOR* g = w.Gate(dkNor, &inner);
  TWorld::Inverter(g, back);
  TWorld::Wire(inner.OutputPanel->Clamp(0), g->Out);
  return m;
}

// Hand-made circuits the random ones rarely give: deep nesting, macro elements without clamps,
// inner circuits that never settle, elements deleted between settles. Each is built on both
// engines, then settled after every step; the steps write the input word or delete the
// shown circuit's first element.
TEST(EngineDiff, IncrementalEngineMatchesTheReferenceOnHandMadeNestings) {
  struct TCase {
    const char* Name;
    void (*Build)(TWorld&);
    const char* Steps;  // '0'/'1': the input word, 'd': delete the first element
    bool Oscillates;    // some settle reaches the pass limit
  };
  const TCase cases[] = {
      {"twelve levels of inverters",
       [](TWorld& w) {
         TClamp* x = w.X();
         TMAKRO* m = NestedInverters(w, *w.Circuit, x, 12);
         TWorld::Wire(w.Y(), m->Inner->OutputPanel->Clamp(0));
       },
       "1010d1", false},
      {"macro element without clamps around a latch and a chain",
       [](TWorld& w) {
         w.X();
         TMAKRO* m = w.Makro(0, 0);
         TNOR* a = w.Gate(dkNor, m->Inner.get());
         TNOR* b = w.Gate(dkNor, m->Inner.get());
         TWorld::Wire(a->In1, b->Out);
         TWorld::Wire(b->In0, a->Out);
         TNOR* c = w.Gate(dkNand, m->Inner.get());
         TWorld::Inverter(c, b->Out);
         w.Gate(dkOr);
       },
       "10d1", false},
      {"oscillator without clamps beside a settling chain",
       [](TWorld& w) {
         TClamp* x = w.X();
         TMAKRO* m = w.Makro(0, 0);
         SetValue(w.Ring(m->Inner.get())->Out, HIGH);  // started: it never settles
         TMAKRO* chain = NestedInverters(w, *w.Circuit, x, 3);
         TWorld::Wire(w.Y(), chain->Inner->OutputPanel->Clamp(0));
       },
       "1d0", true},
      {"oscillator four levels down read from outside",
       [](TWorld& w) {
         TClamp* x = w.X();
         TMAKRO* outer = NestedInverters(w, *w.Circuit, x, 4);
         TDeviceLst* k = outer->Inner.get();
         while (k->Count() > 1) k = k->Item(0)->AsMakro()->Inner.get();
         TNOR* ring = w.Ring(k);
         SetValue(ring->Out, HIGH);
         TNOR* reader = w.Gate(dkXor, k);
         TWorld::Wire(reader->In0, ring->Out);
         TWorld::Wire(reader->In1, k->InputPanel->Clamp(0));
         TWorld::Wire(w.Y(), outer->Inner->OutputPanel->Clamp(0));
       },
       "1d", true},
      {"macro element whose input is read by 200 gates of a chain",
       [](TWorld& w) {
         TClamp* x = w.X();
         TMAKRO* m = w.Makro(1, 1);
         TWorld::Wire(m->Inner->InputPanel->Clamp(0), x);
         TDeviceLst& inner = *m->Inner;
         TClamp* prev = inner.InputPanel->Clamp(0);
         for (int i = 0; i < 200; ++i) {
           TNOR* g = w.Gate(i % 2 ? dkXor : dkNand, &inner);
           TWorld::Wire(g->In0, inner.InputPanel->Clamp(0));
           TWorld::Wire(g->In1, prev);
           prev = g->Out;
         }
         TWorld::Wire(inner.OutputPanel->Clamp(0), prev);
         TWorld::Wire(w.Y(), m->Inner->OutputPanel->Clamp(0));
       },
       "101d1", false},
      {"macro elements deleted under their readers",
       [](TWorld& w) {
         TClamp* x = w.X();
         TMAKRO* first = NestedInverters(w, *w.Circuit, x, 3);
         TMAKRO* second = NestedInverters(w, *w.Circuit, first->Inner->OutputPanel->Clamp(0), 2);
         TNOR* g = w.Gate(dkAnd);
         TWorld::Wire(g->In0, first->Inner->OutputPanel->Clamp(0));
         TWorld::Wire(g->In1, second->Inner->OutputPanel->Clamp(0));
         TWorld::Wire(w.Y(), g->Out);
       },
       "1d0d1", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSide ref(true), fast(false);
    c.Build(ref.W);
    c.Build(fast.W);
    ASSERT_EQ(ref.W.Circuit->Check(), "");
    int nRef = Recalculate(*ref.W.Circuit);
    int nFast = Recalculate(*fast.W.Circuit);
    ASSERT_EQ(State(ref, nRef), State(fast, nFast)) << "first settle";
    bool timedOut = nRef >= PassLimit;
    for (const char* step = c.Steps; *step; ++step) {
      for (TSide* side : {&ref, &fast}) {
        TGUIDeviceLst& k = *side->W.Circuit;
        if (*step == 'd') {
          k.DeleteElement(k.Item(0));
          continue;  // deleting settles the circuit
        }
        k.InputPanel->WriteValue(*step - '0');
        Recalculate(k);
      }
      ASSERT_EQ(State(ref, ref.W.Ctx.LastSettlePasses), State(fast, fast.W.Ctx.LastSettlePasses))
          << "step " << (step - c.Steps);
      ASSERT_EQ(ref.W.Ctx.Oscillators, fast.W.Ctx.Oscillators);
      timedOut = timedOut || ref.W.Ctx.LastSettlePasses >= PassLimit;
    }
    EXPECT_EQ(timedOut, c.Oscillates);
  }
}

// A circuit changed by direct stores between settles (as the loader and the reset pulse do)
// must not keep the incremental engine on an outdated picture.
TEST(EngineDiff, RewiringAndStoredLevelsBetweenSettlesAreSeen) {
  TSide ref(true), fast(false);
  for (TSide* side : {&ref, &fast}) {
    TWorld& w = side->W;
    TClamp* x = w.X();
    TClamp* y = w.Y();
    TMAKRO* m = w.Makro(1, 1);
    TNOR* inner = w.Gate(dkNor, m->Inner.get());
    TWorld::Inverter(inner, m->Inner->InputPanel->Clamp(0));
    TWorld::Wire(m->Inner->OutputPanel->Clamp(0), inner->Out);
    TWorld::Wire(m->Inner->InputPanel->Clamp(0), x);
    TWorld::Wire(y, m->Inner->OutputPanel->Clamp(0));
    Recalculate(*w.Circuit);
    SetValue(x, HIGH);
    Recalculate(*w.Circuit);
    // The inner settle of a macro alone, then the whole again.
    Recalculate(*m->Inner);
    TNOR* g = w.Gate(dkNand);
    TWorld::Inverter(g, m->Inner->OutputPanel->Clamp(0));
    TWorld::Wire(y, g->Out);
    Recalculate(*w.Circuit);
  }
  EXPECT_EQ(State(ref, ref.W.Ctx.LastSettlePasses), State(fast, fast.W.Ctx.LastSettlePasses));
}

// A connection made on screen while a settle lets events run is refused its own settle (the
// running one may already be past the reader, in either engine). Wherever in the passes it
// came, the engine must not keep an outdated picture: the next settle brings the circuit to
// rest with the right levels, and the one after finds nothing to do.
TEST(EngineDiff, ConnectionMadeDuringASettleIsSeenByTheNext) {
  for (int when = 1;; when += 2) {
    TWorld w;
    TClamp* x = w.X();
    TClamp* driver = x;
    for (int i = 0; i < 6; ++i) {
      TNOR* g = w.Gate(dkNor);
      TWorld::Inverter(g, driver);
      driver = g->Out;
    }
    TNOR* reader = w.Gate(dkOr);
    TNOR* after = w.Gate(dkNor);
    TWorld::Inverter(after, reader->Out);
    Recalculate(*w.Circuit);
    SetValue(x, HIGH);
    int calls = 0;
    bool connected = false;
    w.Host.OnProcessEvents = [&] {
      if (++calls != when) return;
      Connect(reader->In0, driver);
      connected = true;
    };
    EXPECT_LT(Recalculate(*w.Circuit), PassLimit);
    w.Host.OnProcessEvents = nullptr;
    if (!connected) break;  // past the last time the settle let events run
    Recalculate(*w.Circuit);
    EXPECT_EQ(reader->In0->Value, driver->Value) << when;
    EXPECT_EQ(reader->Out->Value, driver->Value) << when;
    EXPECT_EQ(after->Out->Value, driver->Value == HIGH ? LOW : HIGH) << when;
    EXPECT_EQ(Recalculate(*w.Circuit), 2) << when;
    EXPECT_EQ(w.Circuit->PassCount, 0) << when;
  }
}

}  // namespace
}  // namespace qel::test
