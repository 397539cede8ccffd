// Driving the window's circuit: external clamps, Set Input, Toggle Input and the predefined
// words.

#include "core/inputwords.h"

#include <gtest/gtest.h>

#include "world.h"

namespace qel::test {
namespace {

// Each test gets a fresh world and a TInputWords bound to its context, circuit and hooks; W is
// declared before In, so the world is fully built when In's initializer reads from it.
class InputWords : public ::testing::Test {
 protected:
  TWorld W;
  TInputWords In{W.Ctx, *W.Circuit, W.Hooks};
  // The clamps' combined level is what the tests check, not the ActiveInput or IdleInput fields,
  // which can hold more bits than the panel has clamps.
  std::int32_t Word() const { return W.Circuit->InputPanel->ReadValue(); }
  // Clamps are added through the command itself, so any limit it keeps (64 input clamps, see
  // below) also applies here.
  void Clamps(int n) {
    for (int i = 0; i < n; ++i) In.AddClamp(true);
  }
};

// With one clamp the word just flips between 1 and 0, and no query reaches the host.
TEST_F(InputWords, OneClampTogglesWithoutADialog) {
  Clamps(1);
  In.ToggleInput();
  EXPECT_EQ(Word(), 1);
  In.ToggleInput();
  EXPECT_EQ(Word(), 0);
  In.ToggleInput();
  EXPECT_EQ(Word(), 1);
  EXPECT_TRUE(W.Host.Queries.empty());
}

// ActiveInput 5 on three clamps sets clamps 0 and 2 and leaves clamp 1 LOW; IdleInput is 0 by
// default, so the second toggle writes 0.
TEST_F(InputWords, ToggleAlternatesBetweenActiveAndIdleWord) {
  Clamps(3);
  In.ActiveInput = 5;
  In.ToggleInput();
  EXPECT_EQ(Word(), 5);
  EXPECT_EQ(W.Circuit->InputPanel->Clamp(1)->Value, LOW);
  In.ToggleInput();
  EXPECT_EQ(Word(), 0);
}

TEST_F(InputWords, SetInputThenToggleReadsBackWhatTheClampsHold) {
  Clamps(2);
  W.Host.InputAnswers.push_back("1F");
  In.SetInput();
  ASSERT_EQ(W.Host.Queries.size(), 1u);
  EXPECT_EQ(W.Host.Queries[0].Caption, "Set Input");
  EXPECT_EQ(W.Host.Queries[0].Prompt, "Ext.-Input-Value (hex):");
  EXPECT_EQ(W.Host.Queries[0].Default, "1");  // both words 0: at least 1
  // Only two clamps: 0x1F lands on the panel as 3, while ActiveInput keeps the full 0x1F.
  EXPECT_EQ(Word(), 3);
  EXPECT_EQ(In.ActiveInput, 0x1F);
  EXPECT_TRUE(W.Circuit->Modified);
  In.ToggleInput();  // 3 differs from 0x1F: the active word again, read back
  EXPECT_EQ(Word(), 3);
  EXPECT_EQ(In.ActiveInput, 3);
  In.ToggleInput();
  EXPECT_EQ(Word(), 0);
}

// The answers are, in order: not hex, cancelled, "7FFFFFFF" and empty; after each one the panel
// still reads 2 and IdleInput stays 0.
TEST_F(InputWords, InvalidOrCancelledWordsChangeNothing) {
  Clamps(2);
  W.Circuit->InputPanel->WriteValue(2);
  for (std::optional<std::string> answer :
       {std::optional<std::string>("zz"), std::optional<std::string>(),
        std::optional<std::string>("7FFFFFFF"), std::optional<std::string>("")}) {
    W.Host.InputAnswers.push_back(answer);
    In.SetIdleInput();
    EXPECT_EQ(Word(), 2);
    EXPECT_EQ(In.IdleInput, 0);
  }
  EXPECT_EQ(W.Host.Queries.back().Caption, "Set idle Input");
  EXPECT_EQ(W.Host.Queries.back().Prompt, "Ext.-Idle-Input-Value (hex):");
}

// Equal active and idle words on more than one clamp cannot alternate, so toggling asks for the
// active word; after a cancel the old active word 1 is written.
TEST_F(InputWords, EqualWordsOnSeveralClampsAskForTheActiveWord) {
  Clamps(2);
  In.ActiveInput = 1;
  In.IdleInput = 1;
  W.Host.InputAnswers.push_back(std::nullopt);  // cancelled: the active word is written anyway
  In.ToggleInput();
  EXPECT_EQ(W.Host.Queries.size(), 1u);
  EXPECT_EQ(Word(), 1);
}

// Stored is the predefined word in slot 2, Before the panel word before applying it, and After the
// expected panel word.
struct TApplyCase {
  std::int32_t Stored, Before, After;
};

class ApplyPredefined : public InputWords, public ::testing::WithParamInterface<TApplyCase> {};

TEST_P(ApplyPredefined, SetsOrClearsTheWordsBits) {
  const TApplyCase& c = GetParam();
  Clamps(3);
  In.PredefinedInputs[2] = c.Stored;
  W.Circuit->InputPanel->WriteValue(c.Before);
  In.ApplyPredefined(2);
  EXPECT_EQ(Word(), c.After);
}

// Traced from the cases: 7 holds all of 6's bits and ends at 1, which is 7 & ~6; 1 and 4 lack the
// stored bits and end at the stored word itself, not at an OR of the two; a stored 0 writes 0.
INSTANTIATE_TEST_SUITE_P(Words, ApplyPredefined,
                         ::testing::Values(TApplyCase{6, 7, 1}, TApplyCase{6, 1, 6},
                                           TApplyCase{0, 5, 0}, TApplyCase{3, 4, 3}));

// With no input clamps, both apply and define only leave a notice in status field 0, and neither
// asks anything.
TEST_F(InputWords, PredefinedWordsNeedInputClamps) {
  In.ApplyPredefined(0);
  EXPECT_EQ(W.Host.Status[0], "no input-Clamps defined");
  W.Host.Status[0] = "";
  In.DefinePredefined(0);
  EXPECT_EQ(W.Host.Status[0], "no input-Clamps defined");
  EXPECT_TRUE(W.Host.Queries.empty());
}

// "a" is read as hex 10 and also written to the four clamps; the caption shows a slot's word in
// hex with an h suffix, and an unset slot shows 0h.
TEST_F(InputWords, DefinePredefinedStoresAndAppliesTheWord) {
  Clamps(4);
  W.Host.InputAnswers.push_back("a");
  In.DefinePredefined(3);
  EXPECT_EQ(W.Host.Queries[0].Caption, "Input");
  EXPECT_EQ(W.Host.Queries[0].Prompt, "Predefined Ext.-Input-Value #3 (hex):");
  EXPECT_EQ(In.PredefinedInputs[3], 10);
  EXPECT_EQ(Word(), 10);
  EXPECT_EQ(In.PredefinedCaption(3, true), "#3 (Ah)");
  EXPECT_EQ(In.PredefinedCaption(0, false), "#0 (0h)");
}

// Of 70 requests only 64 clamps are made, captioned x0 to x63.
TEST_F(InputWords, AtMostSixtyFourClampsAndOnlyTheLastIsDeleted) {
  Clamps(70);
  EXPECT_EQ(W.Circuit->InputPanel->ClampCount(), 64);
  EXPECT_EQ(W.Circuit->InputPanel->Clamp(63)->Caption, "x63");
  In.DeleteClamp(true);
  EXPECT_EQ(W.Circuit->InputPanel->ClampCount(), 63);
  In.DeleteClamp(false);  // no output clamps: nothing happens
  EXPECT_EQ(W.Circuit->OutputPanel->ClampCount(), 0);
}

// Reset settles the circuit, so the AND input wired to clamp 1 reads HIGH before the deletion.
TEST_F(InputWords, DeletingAnInputLeavesItsReaderUnconnectedAndLow) {
  Clamps(2);
  TNOR* g = W.Gate(dkAnd);
  TWorld::Wire(g->In0, W.Circuit->InputPanel->Clamp(1));
  W.Circuit->InputPanel->WriteValue(2);
  In.Reset();
  ASSERT_EQ(g->In0->Value, HIGH);
  In.DeleteClamp(true);
  EXPECT_EQ(g->In0->Source, nullptr);
  EXPECT_EQ(g->In0->Value, LOW);
  EXPECT_EQ(W.Circuit->Check(), "");
}

// The clamp is deleted at the 100th host call of a ring's settle; the deletion is posted rather
// than done, and the settle is stopped without a timeout box.
TEST_F(InputWords, DeletingAClampDuringASettleWaitsUntilItUnwound) {
  Clamps(2);
  W.Ring();
  TNOR* reader = W.Gate(dkOr);
  TWorld::Wire(reader->In0, W.Circuit->InputPanel->Clamp(1));
  int calls = 0;
  W.Host.OnProcessEvents = [&] {
    if (++calls == 100) In.DeleteClamp(true);
  };
  In.Reset();
  W.Host.OnProcessEvents = nullptr;
  // The settle stopped at its next test; the clamp still exists until the posted retry runs.
  EXPECT_EQ(W.Circuit->InputPanel->ClampCount(), 2);
  EXPECT_TRUE(W.Host.Messages.empty());
  W.Host.RunPostedJobs();
  EXPECT_EQ(W.Circuit->InputPanel->ClampCount(), 1);
  EXPECT_EQ(reader->In0->Source, nullptr);
  EXPECT_FALSE(W.Circuit->fJustClearing);
  EXPECT_EQ(W.Circuit->Check(), "");
}

// The click on the output panel asks nothing, so the query count stays at the single Set Input
// query.
TEST_F(InputWords, ClickingTheInputPanelRunsSetInput) {
  Clamps(1);
  W.Host.InputAnswers.push_back("1");
  In.ClickPanel(*W.Circuit->InputPanel);
  EXPECT_EQ(Word(), 1);
  In.ClickPanel(*W.Circuit->OutputPanel);
  EXPECT_EQ(W.Host.Queries.size(), 1u);
}

TEST_F(InputWords, MovingAPanelKeepsClampTopAtLeast31) {
  Clamps(3);
  In.AddClamp(false);
  TClamp* c = W.Circuit->InputPanel->Clamp(2);  // child index 3, after the caption
  // With child index 3 the panel top becomes 200 - 48 - 1 = 151 and this clamp sits at 32 + 151 -
  // 15 = 168; with both flags false the output panel stays at 31.
  In.MovePanel(*c, 200, false, false);
  EXPECT_EQ(W.Circuit->InputPanel->ClampTop, 200 - 16 * 3 - 1);
  EXPECT_EQ(c->Top, 16 * 2 + W.Circuit->InputPanel->ClampTop - 15);
  EXPECT_EQ(W.Circuit->OutputPanel->ClampTop, 31);
  In.MovePanel(*c, 203, true, true);  // snapped to 208, both panels
  EXPECT_EQ(W.Circuit->OutputPanel->ClampTop, 208 - 49);
  In.MovePanel(*c, 10, false, false);
  EXPECT_EQ(W.Circuit->InputPanel->ClampTop, 31);
}

}  // namespace
}  // namespace qel::test
