// The settle loop, pass for pass: latches resolve in list order, inverter chains need the
// passes their order implies, rings time out, and re-entrance is refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "world.h"

namespace qel::test {
namespace {

// g1 = nor(S, g2), g2 = nor(R, g1), S and R LOW, wired as the loader wires them.
struct TLatch {
  TNOR* G1;
  TNOR* G2;
};
TLatch BuildLatch(TWorld& w, bool g1First) {
  TClamp* s = w.X();
  TClamp* r = w.X();
  TNOR* a = w.Gate(dkNor);
  TNOR* b = w.Gate(dkNor);
  TNOR* g1 = g1First ? a : b;
  TNOR* g2 = g1First ? b : a;
  TWorld::Wire(g1->In0, s);
  TWorld::Wire(g1->In1, g2->Out);
  TWorld::Wire(g2->In0, r);
  TWorld::Wire(g2->In1, g1->Out);
  return {g1, g2};
}

TEST(Engine, NorLatchResolvesInListOrder) {
  for (bool g1First : {true, false}) {
    TWorld w;
    TLatch l = BuildLatch(w, g1First);
    EXPECT_EQ(Recalculate(*w.Circuit), 2) << g1First;
    EXPECT_EQ(l.G1->Out->Value, g1First ? LOW : HIGH);
    EXPECT_EQ(l.G2->Out->Value, g1First ? HIGH : LOW);
    EXPECT_EQ(w.Circuit->Check(), "");
  }
}

struct TChainCase {
  bool InputFirst;
  int Passes;
  int PassCount;
};

class InverterChain : public ::testing::TestWithParam<TChainCase> {};

TEST_P(InverterChain, SettlesToAlternatingLevels) {
  const TChainCase& c = GetParam();
  TWorld w;
  TClamp* x = w.X();
  SetValue(x, HIGH);
  TNOR* g[4];
  for (auto*& gate : g) gate = w.Gate(dkNor);
  // Wire input to output; list them in the chosen order.
  TWorld::Inverter(g[0], x);
  for (int i = 1; i < 4; ++i) TWorld::Inverter(g[i], g[i - 1]->Out);
  if (!c.InputFirst)
    for (int i = 0; i < 4; ++i) w.Circuit->Move(g[i], 0);
  EXPECT_EQ(Recalculate(*w.Circuit), c.Passes);
  EXPECT_EQ(w.Circuit->PassCount, c.PassCount);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g[i]->Out->Value, i % 2 == 0 ? LOW : HIGH) << i;
}

INSTANTIATE_TEST_SUITE_P(BothListOrders, InverterChain,
                         ::testing::Values(TChainCase{true, 3, 2}, TChainCase{false, 11, 10}));

TEST(Engine, EmptyCircuitSettlesInTwoPassesAndBlanksTheStatusBar) {
  TWorld w;
  w.Host.Status[0] = "old";
  w.Host.Status[3] = "old";
  EXPECT_EQ(Recalculate(*w.Circuit), 2);
  for (int f = 0; f <= 3; ++f) EXPECT_EQ(w.Host.Status[f], " ") << f;
  EXPECT_EQ(w.Host.Status[4], " ");
  EXPECT_TRUE(w.Host.Messages.empty());
}

TEST(Engine, RingThroughASingleClampTimesOutWithTheBox) {
  TWorld w;
  w.Ring();
  w.Ctx.EventIntervalMs = 15;  // a real throttle: 20000 passes need not reach the host each time
  EXPECT_EQ(Recalculate(*w.Circuit), PassLimit);
  EXPECT_EQ(w.Host.Status[4], ":::: Timeout ::::");
  ASSERT_EQ(w.Host.Messages.size(), 1u);
  EXPECT_EQ(w.Host.Messages[0].Text, "\r\nTimeout/circular Connection\r\noscillating: 0 nor");
  EXPECT_EQ(w.Host.Messages[0].Type, TMsgDlgType::Error);
  EXPECT_FALSE(w.Ctx.fRunning);
  // The progress bars ran while more than 767 passes changed something.
  EXPECT_GT(w.Circuit->PassCount, 767);
}

TEST(Engine, LongSettleWhileLoadingLeavesNoProgressBarsBehind) {
  TWorld w;
  w.Ring();
  w.Ctx.Loading = true;
  for (auto& f : w.Host.Status) f = "untouched";
  EXPECT_EQ(Recalculate(*w.Circuit), PassLimit);
  // The end-of-settle report is skipped while loading, but the bars it showed are taken away.
  for (int f = 0; f <= 3; ++f) EXPECT_EQ(w.Host.Status[f], "untouched");
  EXPECT_EQ(w.Host.Status[4], " ");
  EXPECT_TRUE(w.Host.Messages.empty());
}

TEST(Engine, SilentSettleLeavesTheStatusBarAlone) {
  // A status table makes 2 x 2^n silent settles and shows its own progress in field 4.
  TWorld w;
  w.Ring();
  for (auto& f : w.Host.Status) f = "untouched";
  const int repaints = w.Host.StatusRepaints;
  EXPECT_EQ(Settle(*w.Circuit, false), PassLimit);
  for (int f = 0; f <= 4; ++f) EXPECT_EQ(w.Host.Status[f], "untouched");
  EXPECT_EQ(w.Host.StatusRepaints, repaints);
  EXPECT_TRUE(w.Host.Messages.empty());
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Engine, SettleInsideASettleOnlyLogs) {
  TWorld w;
  auto dir = std::filesystem::temp_directory_path() / ("qel-log-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string log = (dir / "qel.log").string();
  w.Ctx.EnableLog(log);
  TClamp* x = w.X();
  TNOR* g = w.Gate(dkNor);
  TWorld::Inverter(g, x);
  SetValue(x, HIGH);
  int inner = -1;
  int nested = 0;
  w.Host.OnProcessEvents = [&] {
    if (nested++ == 0) inner = Recalculate(*w.Circuit);
  };
  const int before = w.Circuit->PassCount;
  EXPECT_GT(Recalculate(*w.Circuit), 0);
  w.Host.OnProcessEvents = nullptr;
  EXPECT_EQ(inner, 0);
  EXPECT_GE(before, 0);
  EXPECT_EQ(g->Out->Value, LOW);
  w.Ctx.Log.Flush();
  const std::string text = ReadFile(log);
  EXPECT_EQ(text.rfind("[log -]", 0), 0u) << text;
  EXPECT_NE(text.find("=!!!fJustClearing or fRunning!!!"), std::string::npos);
  EXPECT_NE(text.find("===clock started for  with 1 element(s):===="), std::string::npos);
  EXPECT_NE(text.find("_OUT_0.y=1 > 0  *"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(Engine, ClearingDuringASettleStopsIt) {
  TWorld w;
  w.Ring();
  int calls = 0;
  w.Host.OnProcessEvents = [&] {
    if (++calls == 50) w.Circuit->fJustClearing = true;
  };
  const int n = Recalculate(*w.Circuit);
  EXPECT_LT(n, 100);
  EXPECT_FALSE(w.Ctx.fRunning);
  EXPECT_TRUE(w.Host.Messages.empty());  // no timeout box for a settle that was stopped
}

// Commands are supposed to defer frees to the job step; if one frees directly while a settle
// lets events in, the settle must unwind without touching freed memory (the sanitizer build
// catches a slip).
TEST(Engine, FreeingElementsInsideASettleUnwindsIt) {
  for (int when : {1, 7, 40}) {
    for (bool clear : {false, true}) {
      TWorld w;
      TClamp* x = w.X();
      TMAKRO* outer = w.Makro(1, 1);
      TMAKRO* inner = w.Makro(1, 1, outer->Inner.get());
      w.Ring(inner->Inner.get());
      TWorld::Wire(outer->Inner->InputPanel->Clamp(0), x);
      TNOR* after = w.Gate(dkNor);
      TWorld::Wire(after->In0, outer->Inner->OutputPanel->Clamp(0));
      int calls = 0;
      w.Host.OnProcessEvents = [&] {
        if (++calls != when) return;
        if (clear)
          w.Circuit->Clear();
        else
          w.Circuit->DeleteElement(outer);
      };
      Recalculate(*w.Circuit);
      w.Host.OnProcessEvents = nullptr;
      EXPECT_FALSE(w.Ctx.fRunning);
      EXPECT_EQ(w.Circuit->Check(), "");
      EXPECT_LT(Recalculate(*w.Circuit), PassLimit) << when << clear;
    }
  }
}

TEST(Engine, StatusBarShowsWordsFanOutAndChanges) {
  TWorld w;
  TClamp* x0 = w.X();
  w.X();
  w.X();
  TClamp* y0 = w.Y();
  TNOR* g = w.Gate(dkAnd);
  TNOR* h = w.Gate(dkOr);
  TNOR* k = w.Gate(dkXor);
  TWorld::Inverter(g, x0);
  TWorld::Wire(h->In0, g->Out);
  TWorld::Wire(k->In0, g->Out);
  TWorld::Wire(y0, g->Out);
  SetValue(x0, HIGH);
  SetValue(w.Circuit->InputPanel->Clamp(2), HIGH);
  Recalculate(*w.Circuit);
  EXPECT_EQ(w.Host.Status[0], "x: 5h (5d)      y: 1h (1d)");
  EXPECT_EQ(w.Host.Status[1], "FanOut max.: 3");
  EXPECT_EQ(w.Host.Status[2], "alternating Outp.: 3");
  EXPECT_EQ(w.Circuit->InputPanel->PanelCaption->Caption, "5h");
  EXPECT_EQ(w.Circuit->OutputPanel->PanelCaption->Caption, "1h");
}

// The fan-out is kept between settles; a connection made or removed on screen must show.
TEST(Engine, FanOutFollowsConnectionsMadeAndRemoved) {
  TWorld w;
  TNOR* g = w.Gate(dkNor);
  TNOR* a = w.Gate(dkOr);
  TNOR* b = w.Gate(dkOr);
  TWorld::Wire(a->In0, g->Out);
  Recalculate(*w.Circuit);
  EXPECT_EQ(w.Host.Status[1], "FanOut max.: 1");
  Connect(b->In0, g->Out);  // settles at once
  EXPECT_EQ(w.Host.Status[1], "FanOut max.: 2");
  EXPECT_EQ(b->In0->Value, HIGH);
  w.Circuit->DeleteElement(a);
  Recalculate(*w.Circuit);
  EXPECT_EQ(w.Host.Status[1], "FanOut max.: 1");
}

TEST(Engine, PanelCaptionDropsTheSuffixPastThreeDigits) {
  TWorld w;
  for (int i = 0; i < 13; ++i) w.X();
  w.Gate(dkNor);
  w.Circuit->InputPanel->WriteValue(0x1000);
  Recalculate(*w.Circuit);
  EXPECT_EQ(w.Circuit->InputPanel->PanelCaption->Caption, "1000");
  EXPECT_EQ(w.Host.Status[0], "x: 1000h (4096d)");
  EXPECT_FALSE(w.Circuit->OutputPanel->Visible);
}

TEST(Engine, MacroPassesLevelsThroughItsNestedCircuit) {
  TWorld w;
  TClamp* x = w.X();
  TClamp* y = w.Y();
  TMAKRO* m = w.Makro(1, 1);
  // Inside: an inverter from the macro's input to its output.
  TDeviceLst& inner = *m->Inner;
  TNOR* inv = w.Gate(dkNor, &inner);
  TWorld::Inverter(inv, inner.InputPanel->Clamp(0));
  TWorld::Wire(inner.OutputPanel->Clamp(0), inv->Out);
  TWorld::Wire(inner.InputPanel->Clamp(0), x);
  TWorld::Wire(y, inner.OutputPanel->Clamp(0));
  Recalculate(*w.Circuit);
  EXPECT_EQ(y->Value, HIGH);
  SetValue(x, HIGH);
  Recalculate(*w.Circuit);
  EXPECT_EQ(y->Value, LOW);
  EXPECT_EQ(VisibleOwner(inv->In0), m);
  EXPECT_EQ(Owner(inv->In0), inv);
}

// Host calls during the settle of a 40-gate inverter chain listed backwards (many passes).
// `mask` is the event mask the settle starts with; `dropTo`, when not negative, becomes the
// mask at the first host call.
int HostCallsDuringSettle(int mask, int dropTo = -1) {
  TWorld w;
  w.Ctx.EventMask = mask;
  TClamp* x = w.X();
  SetValue(x, HIGH);
  TNOR* last = nullptr;
  for (int i = 0; i < 40; ++i) {
    TNOR* g = w.Gate(dkNor);
    TWorld::Inverter(g, last ? last->Out : x);
    w.Circuit->Move(g, 0);
    last = g;
  }
  w.Host.OnProcessEvents = [&] {
    if (dropTo >= 0) w.Ctx.EventMask = dropTo;
  };
  const int before = w.Host.ProcessEventsCalls;
  Recalculate(*w.Circuit);
  EXPECT_EQ(last->Out->Value, HIGH);
  return w.Host.ProcessEventsCalls - before;
}

TEST(Engine, EventsRunEveryMaskPlusOneStepsAndAMaskChangeTakesEffectAtOnce) {
  // With a mask no settle reaches, only the settle loop's call after each pass remains; with
  // mask 0 every step of the passes adds one.
  const int perPass = HostCallsDuringSettle((1 << 30) - 1);
  const int steps = HostCallsDuringSettle(0) - perPass;
  ASSERT_GT(steps, 100);
  for (int mask : {1, 3, 7, 255})
    EXPECT_EQ(HostCallsDuringSettle(mask) - perPass, (steps + 1) / (mask + 1)) << mask;
  // Events first run at step 3 and lower the mask to 0: every later step lets them run.
  EXPECT_EQ(HostCallsDuringSettle(3, 0) - perPass, 1 + steps - 3);
}

}  // namespace
}  // namespace qel::test
