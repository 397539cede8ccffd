// The hit test of a dragged connection end: tolerance zones, snap points, the dragged element
// left out, and the repaint of targets that are entered and left.

#include "editor/droptarget.h"

#include <gtest/gtest.h>

#include "canvas_support.h"
#include "core/nor.h"

namespace qel::test {
namespace {

struct TDropCase {
  const char* Name;
  int X, Y;
  int Target;  // 0 none, 1 gate In0, 2 gate In1, 3 macro input 1, 4 y0, 5 single input, 6 macro
               // input 0
  int SnapX, SnapY;
};

class DropTargets : public ::testing::TestWithParam<TDropCase> {};

TEST_P(DropTargets, HitAndSnap) {
  const TDropCase& c = GetParam();
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  TClamp* y0 = s.Y();
  TNOR* g = s.Gate(dkNor, 100, 50);
  TMAKRO* m = s.Makro(2, 1, 300, 100);  // clamp panels 15 below its top, clamps 16 apart
  TSingle* single = s.Single(200, 200);
  TClamp* expected[] = {nullptr,
                        g->In0,
                        g->In1,
                        m->InputPanel().Clamp(1),
                        y0,
                        single->InClamp(),
                        m->InputPanel().Clamp(0)};
  int x = c.X, y = c.Y;
  const bool hit = FindDropTarget(k, nullptr, x, y);
  EXPECT_EQ(hit, c.Target != 0);
  EXPECT_EQ(k.DropTarget, expected[c.Target]);
  EXPECT_EQ(x, c.Target ? c.SnapX : c.X);
  EXPECT_EQ(y, c.Target ? c.SnapY : c.Y);
}

INSTANTIATE_TEST_SUITE_P(Zones, DropTargets,
                         ::testing::Values(
                             // Gate inputs: the 17-pixel boxes and six pixels around them.
                             TDropCase{"UpperInput", 105, 52, 1, 99, 57},
                             TDropCase{"UpperInputLeftTolerance", 94, 44, 1, 99, 57},
                             TDropCase{"LeftOfTolerance", 93, 52, 0, 0, 0},
                             TDropCase{"LowerInput", 120, 98, 2, 99, 89},
                             TDropCase{"GateMiddleRightIsNoInput", 130, 60, 0, 0, 0},
                             // A macro input row: no vertical tolerance.
                             TDropCase{"MakroFirstInputBottomRow", 302, 131, 6, 299, 123},
                             TDropCase{"MakroSecondInput", 302, 133, 3, 299, 139},
                             TDropCase{"MakroSecondInputBottom", 302, 148, 3, 299, 139},
                             // The single clamp takes its whole height down to its clamp.
                             TDropCase{"SingleInput", 201, 200, 5, 199, 207},
                             TDropCase{"SingleInputBottom", 221, 216, 5, 199, 207},
                             TDropCase{"BelowSingleInput", 201, 217, 0, 0, 0},
                             // Output clamps: the board's last three pixels, by row.
                             TDropCase{"OutputClamp", 573, 20, 4, 575, 24},
                             TDropCase{"LeftOfOutputZone", 572, 20, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DropTarget, TheDraggedElementIsNoTargetAndAChangedTargetIsRepainted) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  TNOR* g = s.Gate(dkNor, 100, 50);
  int x = 105, y = 52;
  EXPECT_FALSE(FindDropTarget(k, g, x, y));
  EXPECT_EQ(k.DropTarget, nullptr);
  const int before = s.Host.Invalidations;
  const TLevel painted = g->In0->PaintedValue;
  x = 105;
  y = 52;
  ASSERT_TRUE(FindDropTarget(k, nullptr, x, y));
  EXPECT_EQ(k.LastDropTarget, g->In0);
  EXPECT_NE(g->In0->PaintedValue, painted);  // the next clamp refresh repaints it too
  EXPECT_GT(s.Host.Invalidations, before);
  x = 10;
  y = 10;
  EXPECT_FALSE(FindDropTarget(k, nullptr, x, y));
  EXPECT_EQ(k.LastDropTarget, nullptr);
}

TEST(DropTarget, TheTopmostOfOverlappingElementsWins) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  TNOR* below = s.Gate(dkNor, 100, 50);
  TNOR* above = s.Gate(dkNor, 102, 50);
  int x = 104, y = 52;
  ASSERT_TRUE(FindDropTarget(k, nullptr, x, y));
  EXPECT_EQ(k.DropTarget, above->In0);
  k.Board->MoveChild(below, k.Board->ChildCount() - 1);
  x = 104;
  y = 52;
  ASSERT_TRUE(FindDropTarget(k, nullptr, x, y));
  EXPECT_EQ(k.DropTarget, below->In0);
}

}  // namespace
}  // namespace qel::test
