// The canvas of the shown circuit: element colours, the selection, moving on the snap grid,
// inserting every kind, the deferred delete, "Find...", the z-order, the modified mark, the
// scroll range and scrolling.

#include "editor/canvas.h"

#include <gtest/gtest.h>

#include "canvas_support.h"
#include "core/engine.h"
#include "core/nor.h"
#include "editor/insertdelete.h"
#include "editor/selection.h"
#include "elements/anzeige.h"
#include "elements/geber.h"

namespace qel::test {
namespace {

// With nothing current, gates, singles and a null element share one grey, while makros and sources
// each have their own tint. Being current or selected changes the colour, and a selected makro and
// a selected gate differ.
TEST(Canvas, DeviceColorFollowsSelectionStateAndClass) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  TNOR* g = s.Gate(dkNor, 10, 10);
  TMAKRO* m = s.Makro(1, 1, 100, 10);
  TSingle* single = s.Single(200, 10);
  TCustomDevice* source = InsertDevice(k, dkSource);
  // InsertDevice makes the new source current; clearing it shows the unselected colours first.
  k.Current = nullptr;
  EXPECT_EQ(DeviceColor(k, nullptr), Rgb(243, 243, 243));
  EXPECT_EQ(DeviceColor(k, g), Rgb(243, 243, 243));
  EXPECT_EQ(DeviceColor(k, single), Rgb(243, 243, 243));
  EXPECT_EQ(DeviceColor(k, m), Rgb(233, 233, 247));
  EXPECT_EQ(DeviceColor(k, source), Rgb(233, 243, 233));
  k.Current = m;
  EXPECT_EQ(DeviceColor(k, m), Rgb(222, 222, 222));
  m->Selected = true;
  EXPECT_EQ(DeviceColor(k, m), Rgb(72, 72, 72));
  g->Selected = true;
  EXPECT_EQ(DeviceColor(k, g), Rgb(128, 128, 128));
}

// Moving by Dx from Left 9 should end at Left, with the modified mark set or not.
struct TSnapCase {
  int Dx;
  int Left;
  bool Modified;
};

class SnapGrid : public ::testing::TestWithParam<TSnapCase> {};

// With the grid on, the cases move in steps of 8: Dx 2 stays at 9, Dx 3 and 10 give 17, Dx 11
// gives 25, and Dx -6 gives 1. The mark follows the size of Dx rather than the change of Left: Dx
// 3 moves without it, and Dx -5 sets it without moving.
TEST_P(SnapGrid, MovesInWholeStepsAndMarksOnlyRealMoves) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  TNOR* g = s.Gate(dkNor, 9, 9);
  k.Current = g;
  ASSERT_FALSE(k.Modified);
  MoveSelection(k, GetParam().Dx, 0);
  EXPECT_EQ(g->Left, GetParam().Left);
  EXPECT_EQ(g->Top, 9);
  EXPECT_EQ(k.Modified, GetParam().Modified);
}

INSTANTIATE_TEST_SUITE_P(Offsets, SnapGrid,
                         ::testing::Values(TSnapCase{2, 9, false}, TSnapCase{3, 17, false},
                                           TSnapCase{4, 17, true}, TSnapCase{10, 17, true},
                                           TSnapCase{11, 25, true}, TSnapCase{-5, 9, true},
                                           TSnapCase{-6, 1, true}));

// Without the grid the offsets are applied exactly. Only the marked elements move, so the current
// but unmarked c stays.
TEST(Canvas, WithoutTheGridEveryMoveCountsAndTheSelectionMovesTogether) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  k.View.SnapGrid = false;
  TNOR* a = s.Gate(dkNor, 10, 10);
  TNOR* b = s.Gate(dkNor, 100, 10);
  TNOR* c = s.Gate(dkNor, 200, 10);
  k.Current = c;
  a->Selected = b->Selected = true;
  MoveSelection(k, 1, 2);
  EXPECT_EQ(a->Left, 11);
  EXPECT_EQ(b->Top, 12);
  EXPECT_EQ(c->Left, 200);  // current but not marked while others are
  EXPECT_TRUE(k.Modified);
}

// The rectangle may be given by any two opposite corners, and each call replaces the whole
// selection. The second rectangle ends at 99, so b, whose left edge is at 100, is no longer
// touched.
TEST(Canvas, SelectInRectMarksExactlyTheTouchedElements) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  TNOR* a = s.Gate(dkNor, 10, 10);
  TNOR* b = s.Gate(dkNor, 100, 10);
  TNOR* c = s.Gate(dkNor, 200, 10);
  SelectInRect(k, {150, 5, 5, 30});  // any two corners
  EXPECT_TRUE(a->Selected && b->Selected);
  EXPECT_FALSE(c->Selected);
  SelectInRect(k, {5, 5, 99, 30});  // shrinks off b (its left edge is at 100)
  EXPECT_TRUE(a->Selected);
  EXPECT_FALSE(b->Selected);
}

// SelectDevice raises the element to the board's last child, writes "#id kind" to the first status
// field, and keeps the former current element as Previous.
TEST(Canvas, SelectDeviceBringsToFrontDescribesAndKeepsThePrevious) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  TNOR* a = s.Gate(dkNand, 10, 10);
  TNOR* b = s.Gate(dkNor, 20, 10);
  SelectDevice(k, a);
  EXPECT_EQ(k.Board->Child(k.Board->ChildCount() - 1), a);
  EXPECT_EQ(s.Host.Status[0], "#0 nand");
  SelectDevice(k, b);
  EXPECT_EQ(k.Previous, a);
  EXPECT_EQ(k.Current, b);
  SelectDevice(k, nullptr);
  EXPECT_EQ(k.Previous, b);
  EXPECT_EQ(k.Current, nullptr);
  EXPECT_EQ(s.Host.Status[0], "#1 nor");  // unchanged without a current element
}

class InsertEachKind : public ::testing::TestWithParam<int> {};

// The old gate took id 0, so every insert gets id 1 and unmarks the old selection.
TEST_P(InsertEachKind, MakesANewCurrentElementInTheVisibleMiddle) {
  const auto kind = static_cast<std::uint8_t>(GetParam());
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  TNOR* old = s.Gate(dkNor, 10, 10);
  old->Selected = true;
  TCustomDevice* d = InsertDevice(k, kind);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Kind, kind);
  EXPECT_EQ(k.Item(k.Count() - 1), d);
  EXPECT_EQ(k.Current, d);
  EXPECT_FALSE(old->Selected);
  EXPECT_TRUE(d->Visible);
  EXPECT_TRUE(k.Modified);
  EXPECT_EQ(d->Id, 1);
  // Centred in the 640 x 480 area, 32 above its middle, in board coordinates.
  EXPECT_EQ(d->Left, (640 - d->Width) / 2 - k.Board->Left);
  EXPECT_EQ(d->Top, (480 - d->Height) / 2 - 32);
  // Exactly the kinds up to dkXor are gates.
  EXPECT_EQ(d->IsGate(), kind <= dkXor);
  // An empty text from Check means the list is consistent after the insert.
  EXPECT_EQ(k.Check(), "");
}

// Kind 5 is left out; 15 is one past the last kind.
INSTANTIATE_TEST_SUITE_P(Kinds, InsertEachKind,
                         ::testing::Values(0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14));

// InsertKindOfCurrent falls back to dkNor when nothing is current or a makro is current; otherwise
// it repeats the current kind.
TEST(Canvas, InsertRefusesKindsWithoutATableEntryAndInsFollowsTheCurrentKind) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  EXPECT_EQ(InsertDevice(k, dkMakro), nullptr);
  EXPECT_EQ(InsertDevice(k, 15), nullptr);
  EXPECT_EQ(k.Count(), 0);
  EXPECT_EQ(InsertKindOfCurrent(k), dkNor);
  InsertDevice(k, dkMeter);
  EXPECT_EQ(InsertKindOfCurrent(k), dkMeter);
  k.Current = s.Makro(1, 1, 10, 10);
  EXPECT_EQ(InsertKindOfCurrent(k), dkNor);
}

// The delete is posted as a job and runs only when posted jobs run. It takes the three marked
// gates, not the unmarked current one, cuts the reader's input from a, and makes the list's last
// element current.
TEST(Canvas, DeleteWaitsForTheWorkerAndTakesTheMarkedElements) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  TNOR* a = s.Gate(dkNor, 10, 10);
  TNOR* b = s.Gate(dkNor, 100, 10);
  TNOR* c = s.Gate(dkNor, 200, 10);
  TNOR* keep = s.Gate(dkNor, 300, 10);
  TNOR* reader = s.Gate(dkNor, 400, 10);
  reader->In0->Source = a->Out;
  a->Selected = b->Selected = c->Selected = true;
  k.Current = keep;
  SubmitDeleteSelection(k);
  EXPECT_EQ(k.Count(), 5);  // nothing before the worker runs
  s.Host.RunPostedJobs();
  ASSERT_EQ(k.Count(), 2);
  EXPECT_EQ(k.Item(0), keep);
  EXPECT_EQ(k.Current, reader);  // the last element of the list
  EXPECT_EQ(reader->In0->Source, nullptr);
  EXPECT_TRUE(k.Modified);
  EXPECT_EQ(k.Check(), "");
}

// While fRunning is set, five job rounds still leave the element in place. With nothing marked,
// the current element is the one deleted.
TEST(Canvas, DeleteWaitsWhileASettleRuns) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  TNOR* a = s.Gate(dkNor, 10, 10);
  k.Current = a;
  s.Ctx.fRunning = true;
  SubmitDeleteSelection(k);
  s.Host.RunPostedJobs(5);
  EXPECT_EQ(k.Count(), 1);
  s.Ctx.fRunning = false;
  s.Host.RunPostedJobs();
  EXPECT_EQ(k.Count(), 0);
  EXPECT_EQ(k.Current, nullptr);
  EXPECT_FALSE(k.Modified);  // an empty circuit is never modified
}

// A non-number, an id no element has, and an empty answer all leave nothing current. A cancelled
// query keeps the current element and offers the last answer as its default.
TEST(Canvas, FindSelectsOnlyAVisibleElementWithAValidNumber) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  s.Gate(dkNor, 10, 10);
  TNOR* b = s.Gate(dkNor, 100, 10);
  for (const char* text : {"abc", "2147483647", "7", ""}) {
    s.Host.InputAnswers.push_back(std::string(text));
    FindElementCommand(k);
    EXPECT_EQ(k.Current, nullptr) << text;
  }
  s.Host.InputAnswers.push_back(std::string("1"));
  FindElementCommand(k);
  EXPECT_EQ(k.Current, b);
  ASSERT_FALSE(s.Host.Queries.empty());
  EXPECT_EQ(s.Host.Queries.back().Caption, "Find Element");
  EXPECT_EQ(s.Host.Queries.back().Prompt, "ID#:");
  s.Host.InputAnswers.push_back(std::nullopt);  // cancel
  FindElementCommand(k);
  EXPECT_EQ(s.Host.Queries.back().Default, "1");
  EXPECT_EQ(k.Current, b);
}

// The paint box stays at child 0, and b goes directly above it. Its index in the element list is
// unchanged.
TEST(Canvas, SendToBackgroundKeepsThePaintBoxBelowAndTheListOrder) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  TNOR* a = s.Gate(dkNor, 10, 10);
  TNOR* b = s.Gate(dkNor, 20, 10);
  SelectDevice(k, b);
  SendToBackground(k);
  EXPECT_EQ(k.Board->Child(0), k.LinePaintBox);
  EXPECT_EQ(k.Board->Child(1), b);
  EXPECT_EQ(k.Board->Child(2), a);
  EXPECT_EQ(k.Item(1), b);
}

// SetModified(true) is ignored while the circuit is empty.
TEST(Canvas, AnEmptyCircuitStaysUnmodified) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  k.SetModified(true);
  EXPECT_FALSE(k.Modified);
  s.Gate(dkNor, 10, 10);
  k.SetModified(true);
  EXPECT_TRUE(k.Modified);
  k.SetModified(false);
  EXPECT_FALSE(k.Modified);
}

TEST(Canvas, ScrollRangeCoversElementsPanelsAndSplitters) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  s.X();
  s.Y();
  s.Gate(dkNor, 100, 400);
  k.UpdateScrollRange();
  EXPECT_EQ(k.HorzRange, 30 + 2 + 148 + 30 + 2);
  EXPECT_EQ(k.VertRange, 448);
  // Within the 640 x 480 area nothing scrolls.
  ScrollStep(k, 1, 1);
  EXPECT_EQ(k.ScrollX, 0);
  EXPECT_EQ(k.ScrollY, 0);
  TNOR* far = s.Gate(dkNor, 1000, 900);
  k.UpdateScrollRange();
  ScrollStep(k, 1, 0);
  EXPECT_EQ(k.ScrollX, 32);
  EXPECT_EQ(k.Board->Left, 32 - 32);  // the whole content moved left
  MouseWheel(k, -120);                // one notch down: the vertical range exceeds the view
  EXPECT_EQ(k.ScrollY, 32);
  // Positions are clamped to the range minus the view; the far gate makes the vertical range 948,
  // so ScrollY stops at 948 - 480.
  SetScrollPos(k, 100000, 100000);
  EXPECT_EQ(k.ScrollX, k.HorzRange - 640);
  EXPECT_EQ(k.ScrollY, 948 - 480);
  (void)far;
}

// The clock stops even when the command does nothing. Only a command returning true marks the
// circuit modified, settles it (HIGH into a nor gives LOW) and rebuilds the line cache.
TEST(Canvas, EditCommandsStopTheClockAndFinishOnlyWhenTheyActed) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  TClamp* x0 = s.X();
  TNOR* g = s.Gate(dkNor, 10, 10);
  s.Window.Clock->Toggle();
  ASSERT_TRUE(s.Window.Clock->TimerOn());
  RunEditCommand(k, [] { return false; });
  EXPECT_FALSE(s.Window.Clock->TimerOn());
  EXPECT_FALSE(k.Modified);
  RunEditCommand(k, [&] {
    g->In0->Source = x0;
    x0->Value = HIGH;
    return true;
  });
  EXPECT_TRUE(k.Modified);
  EXPECT_EQ(g->Out->Value, LOW);  // settled
  EXPECT_EQ(k.LineCache.size(), 1u);
}

// A scheme colours the board and both panels and is kept in the view settings.
TEST(Canvas, SchemesColourTheBoardAndPanels) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  ApplyScheme(k, TBackgroundScheme::Black);
  EXPECT_EQ(k.Board->Color, clBlack);
  EXPECT_EQ(k.InputPanel->Color, clBlack);
  EXPECT_EQ(SchemeColors(TBackgroundScheme::Black).HighLine, Rgb(255, 255, 0));
  ApplyScheme(k, TBackgroundScheme::Gray);
  EXPECT_EQ(k.OutputPanel->Color, clBtnFace);
  EXPECT_EQ(k.View.Scheme, TBackgroundScheme::Gray);
}

// Clear resets every piece of state set up here, including the status text.
TEST(Canvas, ClearingForgetsSelectionDragScrollAndTheModifiedMark) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  TClamp* x0 = s.X();
  TNOR* g = s.Gate(dkNor, 3000, 3000);
  k.UpdateScrollRange();
  SetScrollPos(k, 500, 500);
  SelectDevice(k, g);
  k.ConnectionDragActive = true;
  k.DragClamp = x0;
  k.DropTarget = g->In0;
  k.SetModified(true);
  k.Clear();
  EXPECT_EQ(k.Count(), 0);
  EXPECT_EQ(k.Current, nullptr);
  EXPECT_EQ(k.Previous, nullptr);
  EXPECT_FALSE(k.ConnectionDragActive);
  EXPECT_EQ(k.DraggedClamp(), nullptr);
  EXPECT_EQ(k.DropTarget, nullptr);
  EXPECT_EQ(k.ScrollX, 0);
  EXPECT_EQ(k.HorzRange, 0);
  EXPECT_FALSE(k.Modified);
  EXPECT_EQ(k.Board->Left, 0);  // the empty input panel is hidden
  EXPECT_EQ(s.Host.Status[0], " ");
}

// An unknown id returns false. A found element is scrolled until it lies entirely inside the 640 ×
// 480 area.
TEST(Canvas, SelectByIdTakesTheFirstElementWithTheNumberAndScrollsToIt) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  s.Gate(dkNor, 10, 10);
  TNOR* far = s.Gate(dkNor, 2000, 1500);
  k.UpdateScrollRange();
  EXPECT_FALSE(SelectById(k, 99));
  ASSERT_TRUE(SelectById(k, far->Id));
  EXPECT_EQ(k.Current, far);
  // Now inside the 640 x 480 area.
  EXPECT_GE(k.Board->Left + far->Left, 0);
  EXPECT_LE(k.Board->Left + far->Left + far->Width, 640);
  EXPECT_LE(k.Board->Top + far->Top + far->Height, 480);
}

// The input panel is placed at 0 and the output panel at the right, both at full height. The board
// between them is 64 narrower than the area, and the line paint box matches its width.
TEST(Canvas, ResizingTheAreaLaysOutPanelsAndBoardAgain) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  s.X();
  s.Y();
  s.Window.SetCanvasSize(1000, 700);
  EXPECT_EQ(k.InputPanel->Left, 0);
  EXPECT_EQ(k.Board->Left, 32);
  EXPECT_EQ(k.Board->Width, 1000 - 64);
  EXPECT_EQ(k.OutputPanel->Left, 970);
  EXPECT_EQ(k.OutputPanel->Height, 700);
  EXPECT_EQ(k.LinePaintBox->Width, k.Board->Width);
}

}  // namespace
}  // namespace qel::test
