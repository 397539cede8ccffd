// The clock on a fake timer: Single runs, continuous runs, stopping, and the single-run flag
// that carries over between runs.

#include "core/clock.h"

#include <gtest/gtest.h>

#include "core/inputwords.h"
#include "world.h"

namespace qel::test {
namespace {

class Clock : public ::testing::Test {
 protected:
  TWorld W;
  TInputWords In{W.Ctx, *W.Circuit, W.Hooks};
  TClock Clk{W.Ctx, *W.Circuit, In};
  std::int32_t Word() const { return W.Circuit->InputPanel->ReadValue(); }
};

TEST_F(Clock, SingleRunIsOneHighPhaseOf150ms) {
  In.AddClamp(true);
  Clk.Toggle();
  EXPECT_EQ(Word(), 1);
  EXPECT_TRUE(Clk.TimerOn());
  EXPECT_EQ(Clk.Picture, TClock::PictureSingleRun);
  EXPECT_TRUE(Clk.ButtonDown);
  W.Host.AdvanceTime(149);
  EXPECT_EQ(Word(), 1);
  W.Host.AdvanceTime(1);
  EXPECT_EQ(Word(), 0);
  EXPECT_FALSE(Clk.TimerOn());
  EXPECT_FALSE(Clk.ClockChecked);
  EXPECT_EQ(Clk.Picture, TClock::PictureIdle);
  W.Host.AdvanceTime(1000);
  EXPECT_EQ(Word(), 0);
}

TEST_F(Clock, SlowTogglesTheDifferingBitsEvery250ms) {
  for (int i = 0; i < 3; ++i) In.AddClamp(true);
  In.ActiveInput = 5;
  std::vector<std::pair<std::int64_t, std::int32_t>> seen;
  TNOR* probe = W.Gate(dkOr);
  TWorld::Wire(probe->In0, W.Circuit->InputPanel->Clamp(1));
  Clk.ChooseItem(5);  // "Slow" starts the clock at once
  EXPECT_EQ(W.Circuit->ClockSpeed, 5);
  EXPECT_EQ(Clk.Picture, TClock::PictureContinuous);
  seen.push_back({W.Host.Now, Word()});
  for (int t = 0; t < 4; ++t) {
    W.Host.AdvanceTime(250);
    seen.push_back({W.Host.Now, Word()});
    EXPECT_EQ(probe->In0->Value, LOW);
  }
  const std::vector<std::pair<std::int64_t, std::int32_t>> expected = {
      {0, 5}, {250, 0}, {500, 5}, {750, 0}, {1000, 5}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Clk.Interval(), 250);
  Clk.Stop();
  EXPECT_FALSE(Clk.TimerOn());
  W.Host.AdvanceTime(1000);
  EXPECT_EQ(Word(), 5);
}

TEST_F(Clock, EverySingleRunGoesIdleActiveIdle) {
  // After a continuous run, and after a Single run stopped half way, a Single run still makes
  // both ticks and ends on the idle word.
  In.AddClamp(true);
  Clk.ChooseItem(1);  // Fastest
  W.Host.AdvanceTime(11);
  Clk.Stop();
  Clk.ChooseItem(0);
  for (int run = 0; run < 2; ++run) {
    Clk.Toggle();  // starts from the idle word
    EXPECT_EQ(Word(), 1);
    EXPECT_TRUE(Clk.TimerOn());
    if (run == 0) {
      Clk.Stop();  // stopped half way, the active word applied
      EXPECT_EQ(Word(), 1);
      continue;
    }
    W.Host.AdvanceTime(150);
    EXPECT_FALSE(Clk.TimerOn());
    EXPECT_EQ(Word(), In.IdleInput);
    EXPECT_EQ(Clk.Picture, TClock::PictureIdle);
  }
}

TEST_F(Clock, ARunAsksForTheActiveWordBeforeItStarts) {
  // Idle and active word equal on three clamps: the word is asked for before the first tick;
  // a cancelled question starts nothing.
  for (int i = 0; i < 3; ++i) In.AddClamp(true);
  In.ActiveInput = In.IdleInput = 0;
  W.Ctx.fFirstToggle = false;
  W.Host.InputAnswers.push_back(std::nullopt);
  Clk.Toggle();
  EXPECT_FALSE(Clk.TimerOn());
  EXPECT_EQ(Word(), 0);
  W.Host.InputAnswers.push_back(std::string("6"));
  Clk.Toggle();
  EXPECT_EQ(Word(), 6);
  W.Host.AdvanceTime(150);
  EXPECT_FALSE(Clk.TimerOn());
  EXPECT_EQ(Word(), 0);
}

TEST_F(Clock, F4WithoutInputClampsDoesNothing) {
  Clk.ToggleByKey();
  EXPECT_FALSE(Clk.TimerOn());
  EXPECT_FALSE(Clk.Enabled());
  In.AddClamp(true);
  EXPECT_TRUE(Clk.Enabled());
  Clk.ToggleByKey();
  EXPECT_TRUE(Clk.TimerOn());
  Clk.ToggleByKey();
  EXPECT_FALSE(Clk.TimerOn());
}

TEST_F(Clock, RightButtonStartsASingleRunOrStops) {
  In.AddClamp(true);
  Clk.ChooseItem(3);
  ASSERT_TRUE(Clk.TimerOn());
  Clk.RightButton();
  EXPECT_FALSE(Clk.TimerOn());
  EXPECT_EQ(Clk.CheckedItem, 0);
  Clk.RightButton();
  EXPECT_TRUE(Clk.TimerOn() || Clk.Picture == TClock::PictureIdle);
}

TEST_F(Clock, TicksAreDroppedWhileASettleRunsAndStopWhileLoading) {
  In.AddClamp(true);
  Clk.ChooseItem(2);
  const std::int32_t w = Word();
  W.Ctx.fRunning = true;
  W.Host.AdvanceTime(32);
  EXPECT_EQ(Word(), w);
  W.Ctx.fRunning = false;
  W.Ctx.Loading = true;
  W.Host.AdvanceTime(32);
  EXPECT_FALSE(Clk.TimerOn());
  EXPECT_FALSE(Clk.ButtonDown);
  W.Ctx.Loading = false;
}

TEST_F(Clock, FileValueRestoresTheMenuItem) {
  Clk.RestoreFromFile(5);
  EXPECT_EQ(Clk.CheckedItem, 5);
  EXPECT_EQ(Clk.Interval(), 250);
  EXPECT_EQ(Clk.Picture, TClock::PictureContinuous);
  Clk.RestoreFromFile(0);
  EXPECT_EQ(Clk.CheckedItem, 0);
  EXPECT_EQ(Clk.Picture, TClock::PictureIdle);
}

}  // namespace
}  // namespace qel::test
