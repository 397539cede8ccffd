// The oscillation report of a settle that reaches the pass limit: which elements, nested ones
// by their path, the same from both engines, and nothing for a settle that ends.

#include "core/oscillation.h"

#include <gtest/gtest.h>

#include "world.h"

namespace qel::test {
namespace {

class Oscillation : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    W.Ctx.UseReferenceEngine = GetParam();
    W.Ctx.EventIntervalMs = 15;  // 20000 passes need not reach the host each time
    W.Ctx.EventMask = 255;
  }
  TWorld W;
};

TEST_P(Oscillation, ARingNamesItsGateInTheBox) {
  TNOR* g = W.Ring();
  // Reads the ring, but the ring's gate starts every group and this one never gets its turn:
  // its output does not change, and it is not named.
  TNOR* starved = W.Gate(dkNand);
  TWorld::Inverter(starved, g->Out);
  TNOR* follower = W.Gate(dkOr);  // reads the single clamp, as the ring's gate does
  TWorld::Inverter(follower, g->In0->Source);
  EXPECT_EQ(Recalculate(*W.Circuit), PassLimit);
  // The single clamp is no element of its own in the report.
  EXPECT_EQ(W.Ctx.Oscillators,
            (std::vector<TOscillator>{{{g->Id}, dkNor}, {{follower->Id}, dkOr}}));
  ASSERT_EQ(W.Host.Messages.size(), 1u);
  EXPECT_EQ(W.Host.Messages[0].Text, "\r\nTimeout/circular Connection\r\noscillating: 0 nor, 3 or");
}

TEST_P(Oscillation, ADeepRingIsNamedByItsPath) {
  TWorld::Inverter(W.Gate(dkNor), W.X());  // a gate that settles, listed first
  TMAKRO* outer = W.Makro(0, 0);
  TMAKRO* inner = W.Makro(0, 0, outer->Inner.get());
  W.Gate(dkOr, inner->Inner.get());
  TNOR* g = W.Ring(inner->Inner.get());
  EXPECT_EQ(Recalculate(*W.Circuit), PassLimit);
  ASSERT_EQ(W.Ctx.Oscillators.size(), 1u);
  EXPECT_EQ(W.Ctx.Oscillators[0].Path, (std::vector<int>{outer->Id, inner->Id, g->Id}));
  EXPECT_EQ(OscillatorList(W.Ctx.Oscillators, W.Ctx, 4), "1/0/1 nor");
}

TEST_P(Oscillation, ASettledCircuitReportsNothingAndClearsTheLastReport) {
  TNOR* g = W.Ring();
  EXPECT_EQ(Recalculate(*W.Circuit), PassLimit);
  EXPECT_FALSE(W.Ctx.Oscillators.empty());
  TWorld::Inverter(g, W.X());  // the loop is broken
  EXPECT_LT(Recalculate(*W.Circuit), PassLimit);
  EXPECT_TRUE(W.Ctx.Oscillators.empty());
  EXPECT_EQ(W.Host.Messages.size(), 1u);
}

TEST(OscillationList, LongListsAreCutInTheBox) {
  TWorld w;
  std::vector<TOscillator> list;
  for (int i = 0; i < 6; ++i) list.push_back({{i}, static_cast<std::uint8_t>(i % 5)});
  EXPECT_EQ(OscillatorList(list, w.Ctx, 4), "0 nor, 1 nand, 2 or, 3 and, …");
  EXPECT_EQ(OscillatorList(list, w.Ctx, 6), "0 nor, 1 nand, 2 or, 3 and, 4 xor, 5 nor");
}

INSTANTIATE_TEST_SUITE_P(BothEngines, Oscillation, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Reference" : "Incremental"; });

}  // namespace
}  // namespace qel::test
