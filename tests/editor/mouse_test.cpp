// The mouse on the shown circuit end to end: events go through DispatchMouse on the window's
// circuit area, as the desktop program delivers them, and reach the clamp, element and board
// handlers by the control under the press.

#include <gtest/gtest.h>

#include "canvas_support.h"
#include "core/engine.h"
#include "core/nor.h"
#include "editor/insertdelete.h"
#include "editor/selection.h"
#include "elements/geber.h"
#include "platform/stdctrls.h"

namespace qel::test {
namespace {

// x0 drives nothing yet, a nor gate at (100, 50) drives y0.
struct TInverterFixture : public ::testing::Test {
  TInverterFixture() {
    x0 = s.X();
    y0 = s.Y();
    gate = s.Gate(dkNor, 100, 50);
    y0->Source = gate->Out;
    s.Ctx.StructureChanged();
    Recalculate(s.Circuit());
    s.Circuit().DrawConnections();
  }
  TGUIDeviceLst& k() { return s.Circuit(); }
  // x0's box on the input panel, in board coordinates (left of the board).
  static constexpr int X0x = -22, X0y = 24;
  TCanvasSession s;
  TClamp* x0;
  TClamp* y0;
  TNOR* gate;
};

TEST_F(TInverterFixture, DraggingFromX0OntoAGateInputConnectsAndMarksModified) {
  s.Press(X0x, X0y);
  EXPECT_TRUE(k().ConnectionDragActive);
  s.MoveTo(105, 52);
  // The rubber band ends on the snap point of the target, which is shown aqua.
  EXPECT_EQ(k().DraggedClamp(), x0);
  EXPECT_EQ(k().DropTarget, gate->In0);
  EXPECT_EQ(k().LineX1, 0);
  EXPECT_EQ(k().LineX2, 99);
  EXPECT_EQ(k().LineY2, 57);
  s.Release(105, 52);
  EXPECT_EQ(gate->In0->Source, x0);
  EXPECT_TRUE(k().Modified);
  EXPECT_FALSE(k().ConnectionDragActive);
  EXPECT_EQ(k().DragClamp, nullptr);
  EXPECT_EQ(k().DropTarget, nullptr);
  EXPECT_EQ(k().LineCache.size(), 2u);
  EXPECT_EQ(s.Host.Status[0], "IN.x0  -  0.x0");
  EXPECT_EQ(k().Check(), "");
}

TEST_F(TInverterFixture, ClickingX0FlipsItAndTheOutputWordFollows) {
  gate->In0->Source = x0;
  s.Ctx.StructureChanged();
  Recalculate(k());
  EXPECT_EQ(s.Host.Status[0], "x: 0h (0d)      y: 1h (1d)");
  s.Click(X0x, X0y);
  EXPECT_EQ(x0->Value, HIGH);
  EXPECT_EQ(y0->Value, LOW);
  EXPECT_EQ(s.Host.Status[0], "x: 1h (1d)      y: 0h (0d)");
  s.Click(X0x, X0y);
  EXPECT_EQ(x0->Value, LOW);
  EXPECT_EQ(gate->In1->Source, nullptr);  // a click connects nothing
}

TEST_F(TInverterFixture, DroppingOnNothingConnectsNothing) {
  s.Drag(X0x, X0y, 300, 300);
  EXPECT_EQ(gate->In0->Source, nullptr);
  EXPECT_EQ(x0->Value, LOW);
  EXPECT_FALSE(k().Modified);
  EXPECT_FALSE(k().ConnectionDragActive);
}

TEST_F(TInverterFixture, RightClickParksAConnectionAndRestoresIt) {
  gate->In0->Source = x0;
  x0->Value = HIGH;
  s.Ctx.StructureChanged();
  Recalculate(k());
  ASSERT_EQ(gate->In0->Value, HIGH);
  s.Click(105, 55, 0, TMouseButton::Right);
  EXPECT_EQ(gate->In0->Source, nullptr);
  EXPECT_EQ(gate->In0->ParkedSource, x0);
  EXPECT_EQ(gate->In0->Value, LOW);
  EXPECT_TRUE(k().Modified);
  EXPECT_EQ(k().LineCache.size(), 1u);
  s.Click(105, 55, 0, TMouseButton::Right);
  EXPECT_EQ(gate->In0->Source, x0);
  EXPECT_EQ(gate->In0->Value, HIGH);
  EXPECT_EQ(k().LineCache.size(), 2u);
}

TEST_F(TInverterFixture, ClickingAnOpenInputFlipsItAndAConnectedOneStays) {
  s.Click(105, 90);  // the lower input
  EXPECT_EQ(gate->In1->Value, HIGH);
  EXPECT_EQ(gate->Out->Value, LOW);
  gate->In0->Source = x0;
  s.Click(105, 55);
  EXPECT_EQ(gate->In0->Value, LOW);
}

TEST_F(TInverterFixture, AGateOutputFindsNoTargetOnItsOwnInputsButReplacesAnotherDriver) {
  TNOR* other = s.Gate(dkOr, 300, 50);
  other->In0->Source = x0;
  s.Drag(140, 70, 105, 52);  // own input
  EXPECT_EQ(gate->In0->Source, nullptr);
  s.Drag(140, 70, 305, 52);
  EXPECT_EQ(other->In0->Source, gate->Out);
  EXPECT_EQ(s.Host.Status[0], "0.y  -  1.x0");
  EXPECT_EQ(k().Current, gate);  // dragging from an output makes its element current
}

TEST_F(TInverterFixture, ConnectingToAnOutputClampLeavesTheStatusWords) {
  TNOR* other = s.Gate(dkOr, 300, 50);
  s.Drag(340, 70, 575, 40);  // y1 does not exist: nothing
  TClamp* y1 = s.Y();
  s.Drag(340, 70, 575, 40);
  EXPECT_EQ(y1->Source, other->Out);
  EXPECT_EQ(s.Host.Status[0], "x: 0h (0d)      y: 1h (1d)");
}

TEST_F(TInverterFixture, RenamingClampsWithEmptyAnswersRestoresTheirNames) {
  TClamp* y1 = s.Y();
  TClamp* y2 = s.Y();
  (void)y1;
  const int outX = k().Board->Width + 2 + 5;  // on the output panel
  s.Host.InputAnswers.push_back(std::string("carry"));
  s.Press(outX, y2->Top + 5, ssDouble);
  s.Release(outX, y2->Top + 5);
  EXPECT_EQ(y2->Caption, "carry");
  EXPECT_EQ(s.Host.Queries.back().Caption, "OUT-Clamp y2");
  EXPECT_EQ(s.Host.Queries.back().Prompt, "Label:");
  EXPECT_TRUE(k().Modified);
  s.Host.InputAnswers.push_back(std::string(""));
  s.Press(outX, y2->Top + 5, ssDouble);
  s.Release(outX, y2->Top + 5);
  EXPECT_EQ(y2->Caption, "y2");
  s.Host.InputAnswers.push_back(std::nullopt);
  s.Click(X0x, X0y, 0, TMouseButton::Right);
  EXPECT_EQ(s.Host.Queries.back().Caption, "IN-Clamp x0");
  EXPECT_EQ(x0->Caption, "x0");
}

TEST_F(TInverterFixture, DraggingAnElementMovesItOnTheGridAndStopsAtTheTopLeft) {
  s.Press(110, 70);  // grabbed 10 right of its left edge
  s.MoveTo(114, 70);
  s.Release(114, 70);
  EXPECT_EQ(gate->Left, 105);  // 100 + 4 + 4 = 108: (108 div 8) * 8 + 1
  EXPECT_TRUE(k().Modified);
  s.Drag(115, 70, -500, -500);
  EXPECT_EQ(gate->Left, 1);
  EXPECT_EQ(gate->Top, 1);
  EXPECT_EQ(k().Current, gate);
  EXPECT_EQ(k().LineCache[0].X1, 48);  // the connection followed
}

TEST_F(TInverterFixture, AGroupStopsWhenItsLeftmostElementReachesTheEdge) {
  k().View.SnapGrid = false;
  TNOR* right = s.Gate(dkNor, 300, 50);
  gate->Left = 5;
  s.Click(330, 60);
  s.Click(30, 60, ssCtrl);
  ASSERT_TRUE(gate->Selected && right->Selected);
  s.Drag(330, 60, -1000, 60);
  EXPECT_EQ(gate->Left, 1);
  EXPECT_EQ(right->Left, 296);  // moved by the same 4 pixels
}

TEST_F(TInverterFixture, CtrlClickMarksBothAndAPlainClickClearsTheMarks) {
  TNOR* b = s.Gate(dkNor, 300, 50);
  TNOR* c = s.Gate(dkNor, 300, 200);
  s.Click(130, 60);
  ASSERT_EQ(k().Current, gate);
  s.Click(330, 60, ssCtrl);
  EXPECT_TRUE(b->Selected);
  EXPECT_TRUE(gate->Selected);
  EXPECT_EQ(k().Current, gate);
  // A plain click on a marked element keeps the group, so it can be dragged together.
  // Two moves of 4 and then 3 from the grab point: each lands on the grid.
  s.Drag(330, 60, 338, 60);
  EXPECT_EQ(b->Left, 313);
  EXPECT_EQ(gate->Left, 113);
  EXPECT_TRUE(gate->Selected && b->Selected);
  s.Click(330, 210);
  EXPECT_EQ(k().Current, c);
  EXPECT_FALSE(gate->Selected || b->Selected || c->Selected);
}

TEST_F(TInverterFixture, TheBandOnTheEmptyBoardSelectsWhatItTouches) {
  TNOR* b = s.Gate(dkNor, 300, 50);
  TNOR* far = s.Gate(dkNor, 300, 300);
  s.Press(80, 40);
  s.MoveTo(400, 120);
  EXPECT_TRUE(k().BandActive);
  EXPECT_TRUE(gate->Selected && b->Selected);
  EXPECT_FALSE(far->Selected);
  s.MoveTo(200, 120);  // shrunk: b is left out again
  EXPECT_FALSE(b->Selected);
  s.Release(200, 120);
  EXPECT_FALSE(k().BandActive);
  EXPECT_TRUE(gate->Selected);
}

TEST_F(TInverterFixture, APressOnTheEmptyBoardBringsThePreviousElementBack) {
  SelectDevice(k(), gate);
  SelectDevice(k(), nullptr);
  s.Click(400, 400);
  EXPECT_EQ(k().Current, gate);
}

TEST_F(TInverterFixture, TheRightButtonPansTheView) {
  s.Gate(dkNor, 2000, 2000);
  k().UpdateScrollRange();
  s.Press(300, 300, 0, TMouseButton::Right);
  s.Mouse(TMouseAction::Move, TMouseButton::Right, ssRight, 250, 280);
  EXPECT_EQ(k().ScrollX, 50);
  EXPECT_EQ(k().ScrollY, 20);
  s.Release(250, 280, 0, TMouseButton::Right);
}

TEST_F(TInverterFixture, DoubleClickingAGateCyclesItsKind) {
  gate->SetKind(dkXor);
  s.Press(130, 60, ssDouble);
  s.Release(130, 60);
  EXPECT_EQ(gate->Kind, dkNor);
  EXPECT_TRUE(k().Modified);
}

TEST_F(TInverterFixture, CtrlDraggingAnInputClampMovesItsPanel) {
  const int top = k().InputPanel->ClampTop;
  s.Press(X0x, X0y, ssCtrl);
  s.MoveTo(X0x, X0y + 40, ssLeft | ssCtrl);
  s.Release(X0x, X0y + 40, ssCtrl);
  EXPECT_GT(k().InputPanel->ClampTop, top);
  EXPECT_EQ(k().OutputPanel->ClampTop, top);  // Shift would take it along
  EXPECT_EQ(gate->In0->Source, nullptr);
  EXPECT_TRUE(k().Modified);
}

TEST_F(TInverterFixture, AnElementFreedUnderThePressedButtonIsForgotten) {
  s.Press(130, 60);
  k().DeleteElement(gate);
  s.MoveTo(200, 200);
  s.Release(200, 200);
  EXPECT_EQ(k().Count(), 0);
  // The same while a connection is dragged from an output of the freed element.
  TNOR* other = s.Gate(dkNor, 100, 50);
  s.Press(140, 70);
  ASSERT_EQ(k().DraggedClamp(), other->Out);
  k().DeleteElement(other);
  EXPECT_EQ(k().DraggedClamp(), nullptr);
  s.MoveTo(200, 200);
  s.Release(200, 200);
  EXPECT_EQ(k().Count(), 0);
  EXPECT_FALSE(k().ElementDrag);
  EXPECT_EQ(k().Check(), "");
}

TEST_F(TInverterFixture, ALeftClickOnTheInputPanelAsksForTheInputWord) {
  s.Host.InputAnswers.push_back(std::string("1"));
  s.Click(X0x, 200);  // below the clamps
  ASSERT_FALSE(s.Host.Queries.empty());
  EXPECT_EQ(s.Host.Queries.back().Caption, "Set Input");
  EXPECT_EQ(x0->Value, HIGH);
}

TEST_F(TInverterFixture, DraggingTheLeftSplitterWidensTheInputPanel) {
  const int boardLeft = k().Board->Left;
  s.Press(-1, 100);  // the splitter lies just left of the board
  s.MoveTo(19, 100);
  s.Release(19, 100);
  EXPECT_EQ(k().InputPanel->Width, 50);
  EXPECT_EQ(k().Board->Left, boardLeft + 20);
  EXPECT_EQ(x0->Width, 50);  // the clamps follow the panel
  EXPECT_TRUE(k().Modified);
  s.Press(-1, 100);
  s.MoveTo(-200, 100);
  s.Release(-200, 100);
  EXPECT_EQ(k().InputPanel->Width, 17);
}

TEST_F(TInverterFixture, ClickingASourceOutputFlipsItAndTheSourceTakesTheValue) {
  auto* source = static_cast<TGeber*>(InsertDevice(k(), dkSource));
  ASSERT_NE(source, nullptr);
  TClampPanel& out = source->OutputPanel();
  TClamp* bit1 = out.Clamp(1);
  const int x = source->Left + out.Left + bit1->Left + 5;
  const int y = source->Top + out.Top + bit1->Top + 5;
  s.Click(x, y);
  EXPECT_EQ(bit1->Value, HIGH);
  EXPECT_EQ(out.ReadValue(), 2);
  EXPECT_EQ(source->HexEntry->Text(), "2");
  // Pressed there and released elsewhere it is a drag to nowhere: nothing flips.
  s.Drag(x, y, x + 100, y + 100);
  EXPECT_EQ(out.ReadValue(), 2);
}

TEST_F(TInverterFixture, TheRightButtonOnASingleClampParksItsInput) {
  TSingle* single = s.Single(300, 200);
  single->InClamp()->Source = gate->Out;
  Recalculate(k());
  TClamp* c = single->OutClamp();
  const int x = single->Left + c->Parent()->Left + c->Left + 2;
  const int y = single->Top + c->Parent()->Top + c->Top + 2;
  s.Click(x, y, 0, TMouseButton::Right);
  EXPECT_EQ(single->InClamp()->Source, nullptr);
  EXPECT_EQ(single->InClamp()->ParkedSource, gate->Out);
  s.Click(x, y, 0, TMouseButton::Right);
  EXPECT_EQ(single->InClamp()->Source, gate->Out);
}

TEST_F(TInverterFixture, MacroClampsConnectAndDescribeThemselves) {
  TMAKRO* m = s.Makro(2, 2, 300, 100);  // panels 15 below its top, clamps 16 apart
  TClamp* in1 = m->InputPanel().Clamp(1);
  s.Drag(X0x, X0y, 302, 140);
  EXPECT_EQ(in1->Source, x0);
  EXPECT_EQ(s.Host.Status[0], "IN.x0  -  OUT.x1");
  // From the macro's second output (right edge, row 2) onto the gate's lower input.
  s.Drag(340, 140, 105, 90);
  EXPECT_EQ(gate->In1->Source, m->OutputPanel().Clamp(1));
  EXPECT_EQ(s.Host.Status[0], "1 inner.y1  -  0.x1");
  EXPECT_EQ(k().Current, m);
  EXPECT_EQ(k().Check(), "");
}

TEST_F(TInverterFixture, ElementsIgnoreTheMouseWhileTheViewIsBusy) {
  k().ViewBusy = true;
  s.Click(130, 60);
  EXPECT_EQ(k().Current, nullptr);
  k().ViewBusy = false;
  s.Click(130, 60);
  EXPECT_EQ(k().Current, gate);
}

}  // namespace
}  // namespace qel::test
