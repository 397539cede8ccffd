// The red frames of a timeout: around the shown elements that kept changing, around the macro
// element for one inside it, and gone after the next settle.

#include "editor/oscillationmarks.h"

#include <gtest/gtest.h>

#include "core/clamp.h"
#include "core/engine.h"
#include "core/makro.h"
#include "platform/recordingpainter.h"
#include "session.h"

namespace qel::test {
namespace {

TEST(OscillationMarks, FramesTheElementsOfARingUntilTheNextSettle) {
  TSession s;
  s.Ctx.EventIntervalMs = 15;
  s.Ctx.EventMask = 255;
  TGUIDeviceLst& k = s.Circuit();
  TNOR* g[3];
  for (int i = 0; i < 3; ++i) g[i] = s.Gate(dkNor, 100 + 80 * i, 40);
  for (int i = 0; i < 3; ++i) g[i]->In0->Source = g[i]->In1->Source = g[(i + 2) % 3]->Out;
  s.Ctx.StructureChanged();
  g[1]->Visible = false;  // not shown: no frame to draw
  ASSERT_EQ(Recalculate(k), PassLimit);
  ASSERT_EQ(MarkedElements(k, s.Ctx.Oscillators),
            (std::vector<const TCustomDevice*>{g[0], g[1], g[2]}));

  TRecordingPainter p;
  PaintOscillationMarks(p, *k.Board, k, s.Ctx.Oscillators);
  const int w = g[0]->Width, h = g[0]->Height;
  EXPECT_EQ(p.Calls, (std::vector<std::string>{
                         "Pen 0000FF 2", "Brush FFFFFF clear",
                         "Rect 98,38," + std::to_string(102 + w) + "," + std::to_string(42 + h),
                         "Rect 258,38," + std::to_string(262 + w) + "," + std::to_string(42 + h)}));

  // Broken: the next settle ends normally and clears the list.
  g[0]->In0->Source = g[0]->In1->Source = nullptr;
  s.Ctx.StructureChanged();
  ASSERT_LT(Recalculate(k), PassLimit);
  TRecordingPainter after;
  PaintOscillationMarks(after, *k.Board, k, s.Ctx.Oscillators);
  EXPECT_TRUE(after.Calls.empty());
}

TEST(OscillationMarks, ANestedOscillatorMarksItsMacroElementOnce) {
  TSession s;
  TGUIDeviceLst& k = s.Circuit();
  s.Gate(dkNor, 10, 10);
  std::vector<TOscillator> list{{{7, 1}, dkNor}, {{0}, dkNor}, {{7, 2}, dkNand}, {{9}, dkOr}};
  auto* m = new TMAKRO(k.Board, s.Ctx, 7, "inner.qel", &k);
  k.Add(m);
  EXPECT_EQ(MarkedElements(k, list), (std::vector<const TCustomDevice*>{m, s.ById(0)}));
}

}  // namespace
}  // namespace qel::test
