// The circuit model: gates, clamp levels through single clamps, connections and their
// removal, element numbers, owners, and the dispatch to special elements.

#include <gtest/gtest.h>

#include "editor/gatekind.h"
#include "elements/geber.h"
#include "world.h"

namespace qel::test {
namespace {

// The column index is the kind value itself, so this table relies on dkNor to dkXor being 0 to 4
// in the column order given.
TEST(Gate, TruthTablesOfAllKinds) {
  // Rows: a, b; columns: nor, nand, or, and, xor.
  const TLevel expected[4][5] = {
      {HIGH, HIGH, LOW, LOW, LOW},   // L L
      {LOW, HIGH, HIGH, LOW, HIGH},  // L H
      {LOW, HIGH, HIGH, LOW, HIGH},  // H L
      {LOW, LOW, HIGH, HIGH, LOW},   // H H
  };
  TWorld w;
  for (std::uint8_t kind = dkNor; kind <= dkXor; ++kind) {
    TNOR* g = w.Gate(kind);
    for (int row = 0; row < 4; ++row) {
      // Row 2 gives a = 1 and b = 0, for example, so a and b are taken as the high and low bits of
      // the row number.
      SetValue(g->In0, row >> 1);
      SetValue(g->In1, row & 1);
      // Evaluate computes this one gate without a settle.
      Evaluate(g);
      EXPECT_EQ(g->Out->Value, expected[row][kind]) << "kind " << int(kind) << " row " << row;
    }
  }
}

// A new NOR has both inputs LOW, so its output starts HIGH.
TEST(Gate, NewNorStartsHighAndAClickedInputPullsItLow) {
  TWorld w;
  TNOR* g = w.Gate(dkNor);
  EXPECT_EQ(g->Out->Value, HIGH);
  SetValue(g->In0, HIGH);
  Recalculate(*w.Circuit);
  EXPECT_EQ(g->Out->Value, LOW);
}

// Kind 7 is past dkXor: the output keeps its HIGH although an input is HIGH, and the kind label is
// empty.
TEST(Gate, UnknownKindNeverChangesItsOutput) {
  TWorld w;
  TNOR* g = w.Gate(dkNor);
  g->SetKind(7);
  SetValue(g->In0, HIGH);
  Recalculate(*w.Circuit);
  EXPECT_EQ(g->Out->Value, HIGH);
  EXPECT_EQ(g->KindLabel->Caption, "");
}

// Cycling wraps from dkXor to dkNor, re-evaluates the gate (HIGH with both inputs LOW) and marks
// the circuit modified.
TEST(Gate, DoubleClickCyclesTheKind) {
  TWorld w;
  TNOR* g = w.Gate(dkXor);
  CycleGateKind(*w.Circuit, *g);
  EXPECT_EQ(g->Kind, dkNor);
  EXPECT_EQ(g->KindLabel->Caption, "nor");
  EXPECT_EQ(g->Out->Value, HIGH);
  EXPECT_TRUE(w.Circuit->Modified);
  CycleGateKind(*w.Circuit, *g);
  EXPECT_EQ(g->Kind, dkNand);
}

// With nothing selected only Current changes; once b and c are selected, the selection takes
// precedence and a is left alone.
TEST(Gate, ChangeToActsOnTheSelectionOrTheCurrentGate) {
  TWorld w;
  TNOR* a = w.Gate(dkNor);
  TNOR* b = w.Gate(dkNor);
  TNOR* c = w.Gate(dkNor);
  w.Circuit->Current = a;
  w.Host.Status[3] = " ";
  ChangeGateKinds(*w.Circuit, dkAnd);
  EXPECT_EQ(a->Kind, dkAnd);
  EXPECT_EQ(b->Kind, dkNor);
  // The description replaces the words in field 0; field 3 keeps nothing.
  EXPECT_EQ(w.Host.Status[0], "#0 and");
  EXPECT_EQ(w.Host.Status[3], " ");
  b->Selected = c->Selected = true;
  ChangeGateKinds(*w.Circuit, dkXor);
  EXPECT_EQ(a->Kind, dkAnd);  // current but not selected
  EXPECT_EQ(b->Kind, dkXor);
  EXPECT_EQ(c->Kind, dkXor);
  // An XOR with both inputs LOW outputs LOW.
  EXPECT_EQ(c->Out->Value, LOW);
}

// GetValue reads through two single clamps to the gate's level at once, with no settle; Driver
// returns only the clamp wired directly, which is a single clamp's output here and not the gate's.
TEST(SingleClamp, ReadsThroughChainsToTheRealDriver) {
  TWorld w;
  TNOR* g = w.Gate(dkNor);
  TSingle* s1 = w.Single();
  TSingle* s2 = w.Single();
  TNOR* reader = w.Gate(dkOr);
  TWorld::Wire(s1->InClamp(), g->Out);
  TWorld::Wire(s2->InClamp(), s1->OutClamp());
  TWorld::Wire(reader->In0, s2->OutClamp());
  for (TLevel v : {HIGH, LOW, HIGH}) {
    g->Out->Value = v;
    EXPECT_EQ(GetValue(s2->InClamp()), v);
    EXPECT_EQ(GetValue(s2->OutClamp()), v);
  }
  EXPECT_EQ(Driver(reader->In0), s2->OutClamp());
  EXPECT_EQ(Driver(s2->InClamp()), s1->OutClamp());
  Recalculate(*w.Circuit);
  // The NOR's inputs are LOW, so it drives HIGH, and after the settle the OR reading the chain is
  // HIGH too.
  EXPECT_EQ(reader->In0->Value, HIGH);
  EXPECT_EQ(reader->Out->Value, HIGH);
}

// With ringSize 1 a single clamp is wired to itself; with no real driver the ring reads LOW even
// with an in-clamp forced HIGH, and the settle ends below PassLimit.
TEST(SingleClamp, ARingOfSingleClampsReadsLow) {
  for (int ringSize : {1, 2, 3, 7}) {
    TWorld w;
    std::vector<TSingle*> ring;
    for (int i = 0; i < ringSize; ++i) ring.push_back(w.Single());
    for (int i = 0; i < ringSize; ++i)
      TWorld::Wire(ring[i]->InClamp(), ring[(i + 1) % ringSize]->OutClamp());
    TNOR* reader = w.Gate(dkNor);
    TWorld::Inverter(reader, ring[0]->OutClamp());
    ring[0]->InClamp()->Value = HIGH;
    EXPECT_EQ(GetValue(ring[0]->OutClamp()), LOW) << ringSize;
    EXPECT_LT(Recalculate(*w.Circuit), PassLimit);
    EXPECT_EQ(reader->Out->Value, HIGH);
  }
}

// Both the live Source and the ParkedSource pointing at the deleted gate are cleared, as is the
// output clamp y's connection; the OR then settles to LOW.
TEST(Connections, DeletingAGateUnhooksItsReadersAndSettles) {
  TWorld w;
  TClamp* x = w.X();
  TNOR* driver = w.Gate(dkNor);
  TNOR* r1 = w.Gate(dkOr);
  TClamp* y = w.Y();
  TWorld::Inverter(driver, x);
  TWorld::Wire(r1->In0, driver->Out);
  TWorld::Wire(y, driver->Out);
  r1->In1->ParkedSource = driver->Out;
  Recalculate(*w.Circuit);
  ASSERT_EQ(r1->In0->Value, HIGH);
  w.Circuit->DeleteElement(driver);
  EXPECT_EQ(r1->In0->Source, nullptr);
  EXPECT_EQ(r1->In0->Value, LOW);
  EXPECT_EQ(r1->In1->ParkedSource, nullptr);
  EXPECT_EQ(y->Source, nullptr);
  EXPECT_EQ(r1->Out->Value, LOW);  // settled again
  EXPECT_TRUE(w.Circuit->Modified);
  EXPECT_EQ(w.Circuit->Check(), "");
}

// The reader was wired to a clamp in the macro's inner output panel, and it is unhooked when the
// macro goes.
TEST(Connections, DeletingAMacroUnhooksTheReadersOfItsOutputs) {
  TWorld w;
  TMAKRO* m = w.Makro(1, 2);
  TNOR* r = w.Gate(dkOr);
  TWorld::Wire(r->In0, m->Inner->OutputPanel->Clamp(1));
  m->Inner->OutputPanel->Clamp(1)->Value = HIGH;
  Recalculate(*w.Circuit);
  ASSERT_EQ(r->In0->Value, HIGH);
  w.Circuit->DeleteElement(m);
  EXPECT_EQ(r->In0->Source, nullptr);
  EXPECT_EQ(r->In0->Value, LOW);
  EXPECT_EQ(w.Circuit->Check(), "");
}

// ToggleClampConnection moves the connection between Source and ParkedSource; after a restore
// ParkedSource still holds the driver.
TEST(Connections, RightClickParksAndRestoresAConnection) {
  TWorld w;
  TNOR* driver = w.Gate(dkNor);
  TNOR* reader = w.Gate(dkAnd);
  Connect(reader->In0, driver->Out);
  EXPECT_EQ(reader->In0->Value, HIGH);  // on the shown circuit the level arrives at once
  reader->ToggleClampConnection(reader->In0);
  EXPECT_EQ(reader->In0->Source, nullptr);
  EXPECT_EQ(reader->In0->ParkedSource, driver->Out);
  EXPECT_EQ(reader->In0->Value, LOW);
  reader->ToggleClampConnection(reader->In0);
  EXPECT_EQ(reader->In0->Source, driver->Out);
  EXPECT_EQ(reader->In0->ParkedSource, driver->Out);
  EXPECT_EQ(reader->In0->Value, HIGH);
  // Parked again, then the driver goes: nothing stays parked.
  reader->ToggleClampConnection(reader->In0);
  w.Circuit->DeleteElement(driver);
  EXPECT_EQ(reader->In0->ParkedSource, nullptr);
  EXPECT_EQ(reader->In0->Value, LOW);
}

// The hidden circuit's board is a loose control, so Connect sets Source but the input stays LOW
// although the NOR drives HIGH; on the shown circuit the same happens while Ctx.Loading is set.
TEST(Connections, ConnectOutsideTheShownCircuitOnlySetsTheSource) {
  TWorld w;
  TControl loose(nullptr);
  TDeviceLst hidden(w.Ctx, &loose);
  TNOR* d = w.Gate(dkNor, &hidden);
  TNOR* r = w.Gate(dkNor, &hidden);
  Connect(r->In0, d->Out);
  EXPECT_EQ(r->In0->Source, d->Out);
  EXPECT_EQ(r->In0->Value, LOW);
  w.Ctx.Loading = true;
  TNOR* top = w.Gate(dkNor);
  TNOR* top2 = w.Gate(dkNor);
  Connect(top2->In0, top->Out);
  EXPECT_EQ(top2->In0->Value, LOW);
}

// With LastId kept, deleting gate 5 still gives the next gate 6; with LastId 0, ids 0 and 1
// remain, so NextId is 2.
TEST(ElementNumbers, NextIdNeverReusesWhileLastIdIsKept) {
  TWorld w;
  EXPECT_EQ(w.Circuit->NextId(), 0);
  w.Circuit->LastId = 0;
  TNOR* g[6];
  for (auto*& gate : g) gate = w.Gate(dkNor);
  EXPECT_EQ(g[5]->Id, 5);
  EXPECT_EQ(w.Circuit->LastId, 5);
  w.Circuit->DeleteElement(g[5]);
  EXPECT_EQ(w.Gate(dkNor)->Id, 6);
  // Without LastId the largest number decides.
  TWorld fresh;
  for (int i = 0; i < 3; ++i) fresh.Gate(dkNor);
  fresh.Circuit->LastId = 0;
  fresh.Circuit->DeleteElement(fresh.Circuit->Item(2));
  EXPECT_EQ(fresh.Circuit->NextId(), 2);
}

// VisibleOwner climbs to the outermost macro of the shown circuit, while Owner stops at the
// nearest element: the gate, or the macro whose inner panel holds the clamp.
TEST(Owners, NestedClampsResolveToTheOutermostShownMacro) {
  TWorld w;
  TMAKRO* outer = w.Makro(1, 1);
  TMAKRO* mid = w.Makro(1, 1, outer->Inner.get());
  TNOR* deep = w.Gate(dkNor, mid->Inner.get());
  EXPECT_EQ(VisibleOwner(deep->In1), outer);
  EXPECT_EQ(VisibleOwner(mid->Inner->InputPanel->Clamp(0)), outer);
  EXPECT_EQ(Owner(deep->In1), deep);
  EXPECT_EQ(Owner(mid->Inner->InputPanel->Clamp(0)), mid);
  TClamp* x = w.X();
  EXPECT_EQ(VisibleOwner(x), w.Circuit->InputPanel);
  // A circuit that is not shown at all has no visible owner.
  TControl loose(nullptr);
  TDeviceLst hidden(w.Ctx, &loose);
  TNOR* g = w.Gate(dkNor, &hidden);
  EXPECT_EQ(VisibleOwner(g->In0), nullptr);
  EXPECT_EQ(Owner(g->In0), g);
}

// Clear also resets the input panel's clamp top to 31 and its width to 30, and leaves
// fJustClearing false, so the empty circuit settles in 2 passes.
TEST(Circuit, ClearFreesElementsAndClampsButKeepsThePanels) {
  TWorld w;
  w.X();
  w.X();
  w.Y();
  w.Gate(dkNor);
  w.Makro(2, 2);
  w.Circuit->InputPanel->SetClampTop(80);
  w.Circuit->Clear();
  EXPECT_EQ(w.Circuit->Count(), 0);
  EXPECT_EQ(w.Circuit->InputPanel->ClampCount(), 0);
  EXPECT_EQ(w.Circuit->OutputPanel->ClampCount(), 0);
  EXPECT_EQ(w.Circuit->InputPanel->ClampTop, 31);
  EXPECT_EQ(w.Circuit->InputPanel->Width, 30);
  EXPECT_FALSE(w.Circuit->fJustClearing);
  EXPECT_EQ(Recalculate(*w.Circuit), 2);
}

// Clamp i adds its level to bit i mod 32: clamps 0 and 32 give 1 + 1 = 2, and clamp 33 adds bit 1
// (2), giving 4; WriteValue(2) sets clamps 1 and 33 and clears clamp 32.
TEST(PanelValue, ClampsFoldOntoThirtyTwoBitsAndOutOfRangeIsNull) {
  TWorld w;
  for (int i = 0; i < 34; ++i) w.X();
  TClampPanel& in = *w.Circuit->InputPanel;
  EXPECT_EQ(in.Clamp(34), nullptr);
  EXPECT_EQ(in.Clamp(-1), nullptr);
  in.Clamp(0)->Value = HIGH;
  in.Clamp(32)->Value = HIGH;  // bit 0 again: the levels add up
  in.Clamp(33)->Value = HIGH;  // bit 1
  EXPECT_EQ(in.ReadValue(), 4);
  in.Clamp(31)->Value = HIGH;
  EXPECT_EQ(static_cast<std::uint32_t>(in.ReadValue()), 0x80000004u);
  in.WriteValue(0x2);
  EXPECT_EQ(in.Clamp(1)->Value, HIGH);
  EXPECT_EQ(in.Clamp(33)->Value, HIGH);
  EXPECT_EQ(in.Clamp(32)->Value, LOW);
  EXPECT_EQ(in.Clamp(5)->Caption, "x5");
}

// A special element that counts what the clamp layer tells it.
class TCountingGeber : public TGeber {
 public:
  // The element takes the next id from its circuit and builds ins input clamps and no output
  // clamps.
  TCountingGeber(TDeviceLst& k, TAppContext& ctx, std::uint8_t kind, int ins)
      : TGeber(k.Board, ctx, k.NextId(), &k, kind, ins) {
    BuildClamps(ins, 0);
  }
  // RAM has 2 control inputs, a shift register 3, and any other kind none; these counts decide
  // which of the last input clamps get events.
  int ControlInputCount() const override {
    return Kind == dkRam ? 2 : Kind == dkShiftRegister ? 3 : 0;
  }
  void ControlInputChanged(TClamp*) override { ++Control; }
  void ClockEdge(TClamp*) override { ++Clock; }
  void ThirdLastInputChanged(TClamp*) override { ++Third; }
  int Control = 0, Clock = 0, Third = 0;
};

// Of the 10 inputs, clamp 9 is the clock and only its LOW to HIGH change counts, not a repeated
// HIGH; clamp 8 is the other control input, and clamp 7 is plain data.
TEST(SpecialInputs, LastInputIsAClockOnTheRisingEdge) {
  TWorld w;
  auto* ram = new TCountingGeber(*w.Circuit, w.Ctx, dkRam, 10);
  w.Circuit->Add(ram);
  TClampPanel& in = ram->InputPanel();
  TClamp* clk = in.Clamp(9);
  SetValue(clk, LOW);
  EXPECT_EQ(ram->Clock, 0);
  SetValue(clk, HIGH);
  SetValue(clk, HIGH);
  EXPECT_EQ(ram->Clock, 1);
  SetValue(clk, LOW);
  EXPECT_EQ(ram->Clock, 1);
  SetValue(in.Clamp(8), HIGH);
  SetValue(in.Clamp(7), HIGH);  // a RAM has no third-to-last handler
  EXPECT_EQ(ram->Control, 1);
  EXPECT_EQ(ram->Third, 0);
  // Control inputs stay out of the panel value.
  EXPECT_EQ(in.ReadValue(), 0x80);
  // While loading, a rising clock edge is not reported.
  w.Ctx.Loading = true;
  SetValue(clk, HIGH);
  EXPECT_EQ(ram->Clock, 1);
}

// Of the 6 inputs, clamps 3, 4 and 5 raise the third-to-last, control and clock events; only clamp
// 2 is data, so the panel reads 0x4.
TEST(SpecialInputs, ShiftRegisterGetsAllThreeControlEvents) {
  TWorld w;
  auto* sr = new TCountingGeber(*w.Circuit, w.Ctx, dkShiftRegister, 6);
  w.Circuit->Add(sr);
  TClampPanel& in = sr->InputPanel();
  SetValue(in.Clamp(3), HIGH);
  SetValue(in.Clamp(4), HIGH);
  SetValue(in.Clamp(5), HIGH);
  SetValue(in.Clamp(2), HIGH);
  EXPECT_EQ(sr->Third, 1);
  EXPECT_EQ(sr->Control, 1);
  EXPECT_EQ(sr->Clock, 1);
  EXPECT_EQ(in.ReadValue(), 0x4);
}

}  // namespace
}  // namespace qel::test
