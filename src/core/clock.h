#pragma once
// TClock: toggles the window circuit's inputs between the idle and the active word, once
// (Single: idle, active, idle, then stop) or continuously at one of seven speeds. Every tick is
// one Toggle Input. The timer is the host's; the pictures and check marks are state the window
// shows.

#include <memory>

namespace qel {

class TAppContext;
class TDeviceLst;
class THostTimer;
class TInputWords;

class TClock {
 public:
  // Tool-bar pictures of the Clock command.
  static constexpr int PictureIdle = 28;
  static constexpr int PictureSingleRun = 29;
  static constexpr int PictureContinuous = 30;
  // Tick interval in ms of the clock menu items: Single, then Fastest .. Slowest.
  static constexpr int Intervals[8] = {150, 1, 32, 63, 125, 250, 500, 1000};

  TClock(TAppContext& ctx, TDeviceLst& shown, TInputWords& inputs);
  ~TClock();

  // Clock and F4 are enabled exactly when the circuit has input clamps.
  bool Enabled() const;
  bool TimerOn() const;
  int Interval() const;

  // The Clock command: switch the clock on or off.
  void Toggle();
  void Tick();
  // Clock menu item 0 (Single) .. 7 (Slowest).
  void ChooseItem(int item);
  void Stop();
  // F4: Clock when enabled, otherwise stop a running clock.
  void ToggleByKey();
  // Right button on the clock tool button: a Single run, or stop.
  void RightButton();
  // Loading a file restores the checked item and interval from its "clk" value.
  void RestoreFromFile(int clk);

  int CheckedItem = 0;  // -1: none
  int Picture = PictureIdle;
  bool ClockChecked = false;
  bool ButtonDown = false;

 private:
  void SetTimer(bool on);
  void ShowState();

  TAppContext& fCtx;
  TDeviceLst& fShown;
  TInputWords& fInputs;
  std::unique_ptr<THostTimer> fTimer;
};

}  // namespace qel
