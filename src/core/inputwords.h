#pragma once
// TInputWords: the input words of the window's circuit and the commands that drive it —
// adding and deleting external clamps, Set Input, Set idle Input, Toggle Input (every clock
// tick is one), and the ten predefined words.

#include <array>
#include <cstdint>
#include <string>

namespace qel {

class TAppContext;
class TClamp;
class TClampPanel;
class TDeviceLst;
class TWindowHooks;

class TInputWords {
 public:
  TInputWords(TAppContext& ctx, TDeviceLst& shown, TWindowHooks& hooks);

  // Stored with the circuit file ("ival", "iidleval", "val0".."val9").
  std::int32_t ActiveInput = 0;
  std::int32_t IdleInput = 0;
  std::array<std::int32_t, 10> PredefinedInputs{};

  bool HasInputs() const;
  void AddClamp(bool input);
  // Deletes the last clamp. While a settle runs the deletion waits for it to unwind.
  void DeleteClamp(bool input);
  void SetInput();
  void SetIdleInput();
  void ToggleInput();
  // Before a clock run: the idle and the active word differ, so every tick changes something.
  // When they are equal the active word is asked for (one clamp simply toggles 0 and 1);
  // false when they are still equal (the dialog was cancelled or given the idle word).
  bool ReadyToToggle();
  // Recalculates the circuit.
  void Reset();
  void DefinePredefined(int n);
  void ApplyPredefined(int n);
  // "#n (5h)" for the Define (define = true) or Apply submenu of the main menu.
  std::string PredefinedCaption(int n, bool define) const;

  // Left click on a clamp panel (or the input panel's caption).
  void ClickPanel(TClampPanel& panel);
  // Ctrl/Shift drag of an external clamp: its panel follows the mouse at board height y.
  void MovePanel(TClamp& clamp, int y, bool both, bool snap);

 private:
  // Asks for a hexadecimal word; false when cancelled or not a valid word.
  bool AskWord(const std::string& caption, const std::string& prompt, std::int32_t current,
               std::int32_t& value);
  TClampPanel& Inputs() const;
  // The first toggle of a session takes the inputs as they are as the active word.
  void FirstToggle();

  TAppContext& fCtx;
  TDeviceLst& fShown;
  TWindowHooks& fHooks;
};

}  // namespace qel
