// The connection picture: segment geometry, colours, the collection order against the
// straightforward quadratic scan, what a redraw reports as changed, and its guards.

#include "editor/connections.h"

#include <gtest/gtest.h>

#include <random>

#include "canvas_support.h"
#include "core/clampvalue.h"
#include "core/engine.h"
#include "core/nor.h"
#include "editor/canvas.h"
#include "editor/selection.h"

namespace qel::test {
namespace {

// One segment is drawn for each driver-reader pair. The input panel's connection comes before the
// gate's connection to the output panel, which matches the pass order in QuadraticCollection
// below.
TEST(Connections, InputToGateToOutputGivesTwoSegmentsWithTheirExactEnds) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  TClamp* x0 = s.X();
  TClamp* y0 = s.Y();
  TNOR* g = s.Gate(dkNor, 100, 50);
  g->In0->Source = x0;
  y0->Source = g->Out;
  k.DrawConnections();
  ASSERT_EQ(k.Board->Width, 576);  // 640 minus two panels of 30 and two splitters of 2
  ASSERT_EQ(k.LineCache.size(), 2u);
  const TSegment& in = k.LineCache[0];
  // Segments from the input panel start at the LeftEdgeMarker value rather than a pixel column.
  // Their reader end is one pixel left of the gate: 100 - 1 = 99.
  EXPECT_EQ(in.X1, LeftEdgeMarker);
  EXPECT_EQ(in.Y1, 24);  // x0's box is at 16, 17 high
  EXPECT_EQ(in.X2, 99);  // one left of the gate
  EXPECT_EQ(in.Y2, 57);  // the upper input's middle, one up
  const TSegment& out = k.LineCache[1];
  EXPECT_EQ(out.X1, 147);  // the gate's right edge - 1
  EXPECT_EQ(out.Y1, 73);
  EXPECT_EQ(out.X2, 575);  // the board's right edge - 1
  EXPECT_EQ(out.Y2, 24);
  // An element far right widens the board: the line to y0 follows its new right edge.
  s.Gate(dkNor, 2000, 50);
  k.UpdateScrollRange();
  EXPECT_EQ(k.Board->Width, 2048);
  EXPECT_EQ(k.LineCache[1].X2, 2047);
}

// Unlike the upper input's end in the previous test, which is one pixel above its middle, the
// lower input's end is used unmoved, giving 89 here.
TEST(Connections, AGateFeedingItselfRunsFromItsRightEdgeBackToItsLeftEdge) {
  TCanvasSession s;
  TNOR* g = s.Gate(dkNor, 100, 50);
  g->In1->Source = g->Out;
  s.Circuit().DrawConnections();
  ASSERT_EQ(s.Circuit().LineCache.size(), 1u);
  const TSegment& loop = s.Circuit().LineCache[0];
  EXPECT_EQ(loop.X1, 147);
  EXPECT_EQ(loop.Y1, 73);
  EXPECT_EQ(loop.X2, 99);
  EXPECT_EQ(loop.Y2, 89);  // the lower input is not moved up
}

// A full single clamp is read at its left edge, 200 - 1 = 199. A compact, flipped one is read just
// outside its right edge, 300 + 15. Each segment records the reader's compact and flipped state
// for drawing.
TEST(Connections, SingleClampEndsFollowTheirViewAndDirection) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  TNOR* g = s.Gate(dkOr, 100, 50);
  TSingle* full = s.Single(200, 40);
  TSingle* compact = s.Single(300, 40);
  compact->ApplyHiding(true);
  compact->Flipped = true;
  full->InClamp()->Source = g->Out;
  compact->InClamp()->Source = full->OutClamp();
  k.DrawConnections();
  ASSERT_EQ(k.LineCache.size(), 2u);
  const TSegment& a = k.LineCache[0];
  EXPECT_EQ(a.X2, 199);
  EXPECT_EQ(a.Y2, 40 + 8 + 1 - 2);  // panel at half height, clamp 1 below it, 2 up
  EXPECT_FALSE(a.ReaderCompact);
  const TSegment& b = k.LineCache[1];
  // The full clamp's output starts at 200 + 16 - 1 = 215.
  EXPECT_EQ(b.X1, 200 + 16 - 1);
  EXPECT_EQ(b.X2, 300 + 15);    // compact and flipped: just outside the right edge
  EXPECT_EQ(b.Y2, 40 + 8 - 1);  // panel 2 above the bottom, clamp 1 above it
  EXPECT_TRUE(b.ReaderCompact && b.ReaderFlipped);
  // The compact reader's bottom line shows the level (the or gate of two LOW inputs: LOW).
  EXPECT_EQ(compact->BottomLineColor, Rgb(128, 128, 128));
  EXPECT_EQ(full->BottomLineColor, Rgb(128, 128, 128));
}

// Expected colours of the three segments: the HIGH driver into the current gate, the LOW driver
// into it, and the current gate's output into the next gate.
struct TColourCase {
  bool Colored;
  TBackgroundScheme Scheme;
  TColor HighIn, LowIn, HighOut;
};

class ConnectionColours : public ::testing::TestWithParam<TColourCase> {};

// With coloured connections off, only the level and the scheme decide the colour. With them on,
// segments touching the current element use the same HIGH and output colours in every scheme; only
// the LOW input's colour changes on black.
TEST_P(ConnectionColours, FollowLevelAndTheCurrentElement) {
  const TColourCase& c = GetParam();
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  TNOR* high = s.Gate(dkNor, 10, 10);  // open inputs: HIGH
  TNOR* low = s.Gate(dkOr, 10, 90);    // open inputs: LOW
  TNOR* cur = s.Gate(dkOr, 100, 50);
  TNOR* next = s.Gate(dkOr, 200, 50);
  cur->In0->Source = high->Out;
  cur->In1->Source = low->Out;
  next->In0->Source = cur->Out;
  // Levels are settled before drawing, because the colours are chosen from the driver's value.
  Recalculate(k);
  k.View.ColoredConnections = c.Colored;
  ApplyScheme(k, c.Scheme);
  k.Current = cur;
  k.DrawConnections();
  ASSERT_EQ(k.LineCache.size(), 3u);
  EXPECT_EQ(k.LineCache[0].Color, c.HighIn);
  EXPECT_EQ(k.LineCache[1].Color, c.LowIn);
  EXPECT_EQ(k.LineCache[2].Color, c.HighOut);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConnectionColours,
    ::testing::Values(TColourCase{false, TBackgroundScheme::White, clBlack, Rgb(128, 128, 128),
                                  clBlack},
                      TColourCase{false, TBackgroundScheme::Black, Rgb(255, 255, 0),
                                  Rgb(192, 192, 192), Rgb(255, 255, 0)},
                      TColourCase{true, TBackgroundScheme::White, Rgb(0, 0, 255), Rgb(0, 0, 128),
                                  Rgb(255, 0, 255)},
                      TColourCase{true, TBackgroundScheme::Gray, Rgb(0, 0, 255), Rgb(0, 0, 128),
                                  Rgb(255, 0, 255)},
                      TColourCase{true, TBackgroundScheme::Black, Rgb(0, 0, 255), Rgb(0, 255, 255),
                                  Rgb(255, 0, 255)}));

// The loop on the current element is red. The other gate's loop takes the plain level colours,
// even with coloured connections on. Its level is read back from the output, because the circuit
// is never recalculated here.
TEST(Connections, ALoopOnTheCurrentElementIsRedAndOthersKeepTheLevelColours) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  TNOR* g = s.Gate(dkXor, 100, 50);
  TNOR* other = s.Gate(dkNor, 300, 50);
  g->In0->Source = g->Out;
  other->In0->Source = other->Out;
  k.View.ColoredConnections = true;
  k.Current = g;
  k.DrawConnections();
  ASSERT_EQ(k.LineCache.size(), 2u);
  EXPECT_EQ(k.LineCache[0].Color, Rgb(255, 0, 0));
  const TColor levelColour = GetValue(other->Out) ? clBlack : Rgb(128, 128, 128);
  EXPECT_EQ(k.LineCache[1].Color, levelColour);
}

// The chain x0, a, b, c, y0 gives segments 0 to 3 in that order. Moving b down by 16 (41 + 16 =
// 57) changes only segment 1, from a into b, and segment 2, from b out to c. ErasedSegments holds
// the old places, so the stale lines can be wiped.
TEST(Connections, MovingOneElementOfAChainChangesOnlyItsSegments) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  TClamp* x0 = s.X();
  TClamp* y0 = s.Y();
  TNOR* a = s.Gate(dkNor, 41, 41);
  TNOR* b = s.Gate(dkNor, 121, 41);
  TNOR* c = s.Gate(dkNor, 201, 41);
  a->In0->Source = x0;
  b->In0->Source = a->Out;
  c->In0->Source = b->Out;
  y0->Source = c->Out;
  k.DrawConnections();
  ASSERT_EQ(k.LineCache.size(), 4u);
  const TLineCache before = k.LineCache;
  k.Current = b;
  MoveSelection(k, 0, 16);
  EXPECT_EQ(b->Top, 57);
  EXPECT_EQ(k.ChangedSegments, (std::vector<int>{1, 2}));
  ASSERT_EQ(k.ErasedSegments.size(), 2u);
  EXPECT_TRUE(k.ErasedSegments[0].SamePlace(before[1]));
  EXPECT_EQ(k.LineCache[1].Y2, before[1].Y2 + 16);
  EXPECT_TRUE(k.LineCache[0].SamePlace(before[0]));
  EXPECT_TRUE(k.LineCache[3].SamePlace(before[3]));
  // Redrawing over with new colours erases nothing.
  k.DrawConnections(true);
  EXPECT_TRUE(k.ChangedSegments.empty());
}

// A nonzero DrawDepth, as in a nested redraw, or fJustClearing makes DrawConnections return
// without collecting or counting a redraw. A real redraw leaves DrawDepth back at 0.
TEST(Connections, ARedrawDuringARedrawOrAClearDoesNothing) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  TNOR* g = s.Gate(dkNor, 100, 50);
  g->In0->Source = g->Out;
  const int redraws = k.RedrawCount;
  k.DrawDepth = 1;
  k.DrawConnections();
  EXPECT_TRUE(k.LineCache.empty());
  k.DrawDepth = 0;
  k.fJustClearing = true;
  k.DrawConnections();
  EXPECT_TRUE(k.LineCache.empty());
  k.fJustClearing = false;
  EXPECT_EQ(k.RedrawCount, redraws);
  k.DrawConnections();
  EXPECT_EQ(k.LineCache.size(), 1u);
  EXPECT_EQ(k.DrawDepth, 0);
}

// The hint shows while the canvas has no elements and is cleared once one is drawn. It does not
// come back after that element is deleted.
TEST(Connections, TheStartHintGoesForGoodOnceAnElementIsDrawn) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  k.StartHint = "Insert an element";
  k.DrawConnections();
  EXPECT_TRUE(k.StartHintActive);
  TNOR* g = s.Gate(dkNor, 100, 50);
  k.DrawConnections();
  EXPECT_FALSE(k.StartHintActive);
  EXPECT_TRUE(k.StartHint.empty());
  k.DeleteElement(g);
  k.DrawConnections();
  EXPECT_FALSE(k.StartHintActive);
}

// The collection order written as the four plain scans, pairing every element with every
// other: what the fast collection must reproduce exactly.
TLineCache QuadraticCollection(TGUIDeviceLst& k) {
  TLineCache out;
  auto add = [&](const TClamp* d, const TClamp* r) { out.push_back(MakeSegment(k, d, r)); };
  // Gates yield In0 then In1, and makros yield their input panel clamps in index order; any other
  // element yields no inputs.
  auto inputsOf = [](TCustomDevice* e) {
    std::vector<TClamp*> v;
    if (TNOR* g = e->AsGate()) {
      v = {g->In0, g->In1};
    } else if (TMAKRO* m = e->AsMakro()) {
      for (int i = 0; i < m->InputPanel().ClampCount(); ++i) v.push_back(m->InputPanel().Clamp(i));
    }
    return v;
  };
  auto outputsOf = [](TCustomDevice* e) {
    std::vector<TClamp*> v;
    if (TNOR* g = e->AsGate()) {
      v = {g->Out};
    } else if (TMAKRO* m = e->AsMakro()) {
      for (int i = 0; i < m->OutputPanel().ClampCount(); ++i)
        v.push_back(m->OutputPanel().Clamp(i));
    }
    return v;
  };
  // Four passes in a fixed order: input panel to element inputs, element outputs to element
  // inputs, element outputs to the output panel, then input panel straight to the output panel.
  // Within each pass, the loop nesting fixes the order of segments, so the fast collection must
  // follow it exactly.
  TClampPanel& xs = *k.InputPanel;
  TClampPanel& ys = *k.OutputPanel;
  for (int j = 0; j < xs.ClampCount(); ++j)
    for (TCustomDevice* e : k.Items())
      for (TClamp* r : inputsOf(e))
        if (r->Source == xs.Clamp(j)) add(xs.Clamp(j), r);
  for (TCustomDevice* a : k.Items())
    for (TCustomDevice* b : k.Items())
      for (TClamp* o : outputsOf(a))
        for (TClamp* r : inputsOf(b))
          if (r->Source == o) add(o, r);
  for (int j = 0; j < ys.ClampCount(); ++j)
    for (TCustomDevice* e : k.Items())
      for (TClamp* o : outputsOf(e))
        if (ys.Clamp(j)->Source == o) add(o, ys.Clamp(j));
  for (int j = 0; j < ys.ClampCount(); ++j)
    for (int i = 0; i < xs.ClampCount(); ++i)
      if (ys.Clamp(j)->Source == xs.Clamp(i)) add(xs.Clamp(i), ys.Clamp(j));
  return out;
}

TEST(Connections, CollectionOrderMatchesThePlainScansOnRandomCircuits) {
  // A fixed seed makes any failing round reproducible.
  std::mt19937 rng(7);
  std::size_t total = 0;
  for (int round = 0; round < 40; ++round) {
    TCanvasSession s;
    TGUIDeviceLst& k = s.Circuit();
    std::vector<TClamp*> drivers, readers;
    for (int i = 0; i < 3; ++i) drivers.push_back(s.X());
    for (int i = 0; i < 3; ++i) readers.push_back(s.Y());
    const int elements = 2 + static_cast<int>(rng() % 12);
    for (int i = 0; i < elements; ++i) {
      const int left = 1 + static_cast<int>(rng() % 400), top = 1 + static_cast<int>(rng() % 300);
      switch (rng() % 3) {
        case 0: {
          // The kind is one of the first five kind values.
          TNOR* g = s.Gate(static_cast<std::uint8_t>(rng() % 5), left, top);
          drivers.push_back(g->Out);
          readers.insert(readers.end(), {g->In0, g->In1});
          break;
        }
        case 1: {
          TMAKRO* m =
              s.Makro(1 + static_cast<int>(rng() % 3), 1 + static_cast<int>(rng() % 3), left, top);
          for (int c = 0; c < m->OutputPanel().ClampCount(); ++c)
            drivers.push_back(m->OutputPanel().Clamp(c));
          for (int c = 0; c < m->InputPanel().ClampCount(); ++c)
            readers.push_back(m->InputPanel().Clamp(c));
          break;
        }
        default: {
          TSingle* sc = s.Single(left, top);
          drivers.push_back(sc->OutClamp());
          readers.push_back(sc->InClamp());
        }
      }
    }
    for (TClamp* r : readers)
      if (rng() % 4 != 0) r->Source = drivers[rng() % drivers.size()];
    Recalculate(k);
    // A random current element and alternating coloured connections exercise the colour rules for
    // segments that touch the current element.
    k.Current = k.Item(static_cast<int>(rng() % static_cast<unsigned>(k.Count())));
    k.View.ColoredConnections = round % 2 == 0;
    TLineCache fast;
    CollectConnections(k, fast);
    const TLineCache slow = QuadraticCollection(k);
    ASSERT_EQ(fast.size(), slow.size()) << "round " << round;
    total += fast.size();
    for (std::size_t i = 0; i < fast.size(); ++i) {
      EXPECT_TRUE(fast[i].SamePlace(slow[i])) << "round " << round << " segment " << i;
      EXPECT_EQ(fast[i].Color, slow[i].Color) << "round " << round << " segment " << i;
    }
    // CollectConnections uses FanOutCount as scratch and must reset it to zero on every driver.
    for (TClamp* d : drivers) ASSERT_EQ(d->FanOutCount, 0);  // the scratch is left clean
  }
  // Guards against random rounds that produce too few segments for the comparison to mean
  // anything.
  EXPECT_GT(total, 200u);
}

}  // namespace
}  // namespace qel::test
