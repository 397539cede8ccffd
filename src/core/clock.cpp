#include "core/clock.h"

#include "core/appcontext.h"
#include "core/clamppanel.h"
#include "core/devicelst.h"
#include "core/inputwords.h"

namespace qel {

TClock::TClock(TAppContext& ctx, TDeviceLst& shown, TInputWords& inputs)
    : fCtx(ctx), fShown(shown), fInputs(inputs) {
  fTimer = ctx.Host.CreateTimer([this] { Tick(); });
  fTimer->SetInterval(63);
  fTimer->SetEnabled(false);
}

TClock::~TClock() = default;

bool TClock::Enabled() const { return fShown.InputPanel->ClampCount() > 0; }
bool TClock::TimerOn() const { return fTimer->Enabled(); }
int TClock::Interval() const { return fTimer->Interval(); }

void TClock::SetTimer(bool on) { fTimer->SetEnabled(on); }

void TClock::ShowState() { ClockChecked = ButtonDown = fTimer->Enabled(); }

void TClock::Toggle() {
  const bool on = !fTimer->Enabled();
  // The words are settled before the timer runs: a dialog asking for the active word inside
  // the first tick would stop the run it belongs to (every modal window stops the clock).
  if (on && !fInputs.ReadyToToggle()) {
    ShowState();
    return;
  }
  fTimer->SetInterval(0);
  fShown.ClockSpeed = 0;
  SetTimer(on);
  if (on) {
    // A run starts afresh: a Single run always makes its two ticks, idle to active to idle,
    // also after a continuous run or a Single run stopped half way.
    fCtx.fSingleRun = false;
    fShown.ChangeCount = 0;
    fShown.FanOutMax = 0;
    fShown.PassCount = 0;
    TClampPanel& in = *fShown.InputPanel;
    if (in.ReadValue() != fInputs.IdleInput) {
      // Settled, so the first tick is a real edge from the idle word.
      in.WriteValue(fInputs.IdleInput);
      fInputs.Reset();
    }
  }
  ShowState();
  if (fTimer->Enabled()) Tick();
}

void TClock::Tick() {
  if (fCtx.Loading) {
    SetTimer(false);
    ButtonDown = false;
    return;
  }
  if (fCtx.fRunning) return;  // the settle of the last tick still runs: drop this one
  const bool single = CheckedItem == 0;
  Picture = single ? PictureSingleRun : PictureContinuous;
  fInputs.ToggleInput();
  if (single && fShown.InputPanel->ReadValue() == fInputs.IdleInput && !fCtx.fRunning) {
    SetTimer(false);
  } else if (CheckedItem >= 0 && CheckedItem <= 7) {
    fTimer->SetInterval(Intervals[CheckedItem]);
    fShown.ClockSpeed = CheckedItem;
  } else {
    fTimer->SetInterval(63);
    fShown.ClockSpeed = 3;
  }
  ShowState();
  if (single && fCtx.fSingleRun) {
    fCtx.fSingleRun = false;
    SetTimer(false);
    ClockChecked = false;
    ButtonDown = false;
    Picture = PictureIdle;
  } else {
    fCtx.fSingleRun = true;
  }
  fCtx.LetEventsRun();
}

void TClock::ChooseItem(int item) {
  if (item < 0 || item > 7) return;
  CheckedItem = item;
  if (item == 0) {
    Picture = PictureIdle;
    fShown.ClockSpeed = 0;
  } else {
    fTimer->SetInterval(Intervals[item]);
    fShown.ClockSpeed = item;
    Picture = PictureContinuous;
    // Opening the menu stopped the clock, so choosing a speed always starts a run.
    if (!fTimer->Enabled()) Toggle();
  }
  ShowState();
}

void TClock::Stop() {
  if (!fTimer->Enabled() && !ButtonDown) return;
  for (int round = 0; round < 4 || fTimer->Enabled(); ++round) {
    SetTimer(false);
    ClockChecked = false;
    ButtonDown = false;
    if (Picture == PictureSingleRun) Picture = PictureIdle;
    fCtx.LetEventsRunNow();
    if (round > 100) break;  // a tick let in above restarted it again and again: give up
  }
}

void TClock::ToggleByKey() {
  if (Enabled())
    Toggle();
  else if (fTimer->Enabled())
    Stop();
}

void TClock::RightButton() {
  CheckedItem = 0;
  fShown.ClockSpeed = 0;
  Picture = PictureIdle;
  if (fTimer->Enabled())
    Stop();
  else
    Toggle();
}

void TClock::RestoreFromFile(int clk) {
  if (clk >= 1 && clk <= 7) {
    CheckedItem = clk;
    fTimer->SetInterval(Intervals[clk]);
  } else {
    CheckedItem = 0;
  }
  Picture = clk < 1 ? PictureIdle : PictureContinuous;
}

}  // namespace qel
