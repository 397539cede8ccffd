// Hiding single clamps and the per-clamp direction and view, also across saving and loading.

#include "editor/singleclamps.h"

#include <gtest/gtest.h>

#include "core/single.h"
#include "files/saver.h"
#include "session.h"

namespace qel::test {
namespace {

// Builds a single clamp with the next free id, shows it and adds it to the window's circuit.
TSingle* AddSingle(TSession& s) {
  TGUIDeviceLst& k = s.Circuit();
  auto* c = new TSingle(k.Board, s.Ctx, k.NextId(), &k);
  c->Visible = true;
  k.Add(c);
  return c;
}

TEST(SingleClamps, ToggleHidesAllAndShowsAllAgain) {
  TSession s;
  TSingle* a = AddSingle(s);
  TSingle* b = AddSingle(s);
  s.Circuit().Current = a;
  // The first call makes every single clamp compact, the current one included; the second shows
  // them all again and leaves the circuit modified.
  ToggleSingleClamps(s.Circuit());
  EXPECT_TRUE(s.Circuit().SingleClampsHidden);
  EXPECT_TRUE(a->Compact && b->Compact);
  EXPECT_EQ(a->Width, 15);
  EXPECT_EQ(a->Height, 10);
  ToggleSingleClamps(s.Circuit());
  EXPECT_FALSE(a->Compact || b->Compact);
  EXPECT_TRUE(s.Circuit().Modified);
}

TEST(SingleClamps, ClampViewMakesOneCompactAndKeepsItsChoiceThroughAFile) {
  TSession s;
  TSingle* a = AddSingle(s);
  TSingle* b = AddSingle(s);
  s.Circuit().Current = a;
  // Only the current clamp changes view; making it compact here also sets AlwaysFull.
  ToggleClampView(s.Circuit());
  EXPECT_TRUE(a->Compact);
  EXPECT_TRUE(a->AlwaysFull);
  EXPECT_FALSE(b->Compact);
  // Hiding all now keeps a in full view.
  s.Circuit().Current = nullptr;
  // With nothing current all are hidden, but a keeps its full view through AlwaysFull.
  ToggleSingleClamps(s.Circuit());
  EXPECT_FALSE(a->Compact);
  EXPECT_TRUE(b->Compact);
  const std::string file = s.Dir.File("singles.qel");
  ASSERT_TRUE(SaveToFile(s.Circuit(), file, false));
  TSession again;
  ASSERT_TRUE(again.Open(file));
  // Reading back expects the clamps in the order they were added.
  auto* a2 = static_cast<TSingle*>(again.Circuit().Item(0));
  auto* b2 = static_cast<TSingle*>(again.Circuit().Item(1));
  EXPECT_TRUE(a2->AlwaysFull);
  EXPECT_FALSE(a2->Compact);
  EXPECT_TRUE(b2->Compact);
}

TEST(SingleClamps, DirectionFlipsTheSelectedOnes) {
  TSession s;
  TSingle* a = AddSingle(s);
  TSingle* b = AddSingle(s);
  b->Selected = true;
  // Only the selected clamp flips; a keeps its direction.
  ToggleClampDirection(s.Circuit());
  EXPECT_FALSE(a->Flipped);
  EXPECT_TRUE(b->Flipped);
  // Neither clamp was made current, so none is found.
  EXPECT_EQ(CurrentSingle(s.Circuit()), nullptr);
}

}  // namespace
}  // namespace qel::test
