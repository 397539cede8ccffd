#pragma once
// TGeber: the special elements — and itself the source, a row of output clamps whose value the
// user sets. Every special element is a macro element whose nested circuit has clamps but no
// elements: the clamp layer tells it about its inputs (through the operations of
// TSpecialElement, which the core declares), it writes its outputs.
//
// Kinds: 6 source (TGeber), 7 meter (TAnzeige), 8 seven-segment display (TSevenSegments),
// 9 RAM (TRAM), 10 shift register (TSchieber), 11 random generator (TRandom), 13 and 14
// parallel-port input and output (TPIOin, TPIOout).
//
// The base creates the controls of every kind (entries, slider, width control, read-outs, level
// bar), runs the source's value entry, takes new values through ApplyValue and changes the
// clamp count of the kinds that have Digits (geberdigits.cpp). The three ways a source shows
// its value — hex entry, decimal entry, slider — feed each other through ApplyValue; an entry
// whose text does not change raises no change, which is what ends the exchange.

#include <cstdint>
#include <string>

#include "core/specialelement.h"

namespace qel {

class TEdit;
class TIniFile;
class TProgressBar;
class TScrollBar;
class TUpDown;

class TGeber : public TSpecialElement {
 public:
  // A source with `digits` outputs (1..35, else 4) showing `value`.
  TGeber(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, int digits,
         std::int32_t value);

  // The status line of a memory element.
  virtual void RefreshAddressView() {}
  // The data-file line of a memory element.
  virtual void RefreshFileLabel() {}
  // Takes a new value from `sender` (an entry, the slider, a clamp or the element itself).
  virtual void ApplyValue(TControl* sender, std::int32_t value);

  // The keys of the element's file section before the common keys ("Val" and the like) and
  // after them ("dig" and the like, "wcl").
  virtual void WriteKeysBefore(TIniFile& ini, const std::string& section) const;
  virtual void WriteKeysAfter(TIniFile& ini, const std::string& section) const;

  // Number and kind name, for example "3 Source".
  void RenewCaption() override;

  // The user clicked output clamp `clamp` of this element: its level flips and the element
  // takes the new output value as if it had been entered. The parallel input's outputs come
  // from the port and ignore clicks.
  void OutputClampClicked(TClamp* clamp);

  // One clamp more or less on the value side (the width control's down and up arrows). A
  // shift register grows or shrinks by a data input and an output together; its three control
  // inputs keep their drivers. Returns false when the step is refused: adding above 15 clamps
  // (shift register: 34), removing below 2 (shift register: 4 inputs), or a kind without
  // Digits.
  bool AddValueClamp();
  bool RemoveValueClamp();
  // "Change digits (height)": asks for the new clamp count through the host and steps to it.
  // Returns true when the count changed.
  bool ChangeDigitsDialog();
  // The clamp counts the dialog accepts: 1..16, for a shift register 4..35.
  int LowestDigits() const;
  int HighestDigits() const;
  // The element has a width control (source, meter, shift register, random generator).
  bool HasDigits() const;
  // Called after each completed clamp step, once heights and visibility are updated and before
  // the value is applied again; kinds with their own layout override it.
  virtual void ClampCountChanged() {}

  // A click on, or keyboard focus in, one of the element's own controls (an entry, the slider,
  // the width control, a button, the check box): the element becomes the current element of
  // its shown circuit, except while its clamp count changes. True when it became current.
  bool ControlActivated();
  // The control that takes the keyboard focus when the element becomes current: a source's
  // hex entry, unless `focused` (the control that has the focus now) is its decimal entry;
  // null for the other kinds.
  TControl* FocusOnSelect(const TControl* focused) const;

  // The largest value the source's slider covers: 2^Digits - 1, at most the largest int.
  std::int32_t SliderMax() const;

  // The clamp count of the value side (outputs of a source or random generator, inputs of the
  // others; a shift register's includes its three control inputs).
  int Digits;
  // The clamp count is being changed: value operations do nothing meanwhile.
  bool Resizing = false;

  // The controls of the kinds that have them (child controls of the element, shown on a
  // circuit in a window); null where a kind has none.
  TEdit* HexEntry = nullptr;         // source
  TEdit* DecEntry = nullptr;         // source
  TUpDown* WidthControl = nullptr;   // source, meter, shift register, random generator
  TControl* ReadOut1 = nullptr;      // meter, random generator
  TControl* ReadOut2 = nullptr;      // meter, random generator
  TScrollBar* Slider = nullptr;      // source (value), shift register (view)
  TProgressBar* LevelBar = nullptr;  // meter

 protected:
  // Data inputs x0, x1, ... and the three control inputs last.
  void NameShiftRegisterClamps();
  // Makes the element the current element of its shown circuit; the element current before
  // becomes the previous one. Nothing on a circuit that is not shown.
  void MakeCurrent();
  // For the other kinds: no clamps yet, `digits` kept as given (1..35, else 4).
  TGeber(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, std::uint8_t kind,
         int digits);
  // Appends `ins` input and `outs` output clamps, named x<i> and y<i>, and lays out the
  // element (24-pixel panels, 16 pixels a clamp, below the title).
  void BuildClamps(int ins, int outs);
  // Panels, height, and the geometry and visibility of the base's own controls.
  void LayOutGeber();

 private:
  void CreateControls();
  void LayOutControls();
  void UpdateControlVisibility();
  // The source's entries: the key filter, a change of the text, and the +/- step.
  void FilterKey(char& key, bool hex);
  bool EntryKeyDown(TEdit* entry, int key);
  void EntryChanged(bool hex);
  void StepValue(int delta);
  bool EntryChangeAllowed() const;
  void RecalculateShown();
  // Shows `value` in both entries; the slider follows.
  void ShowInEntries(std::int32_t value);
  void SetSliderValue(std::int32_t value);
  bool IsOwnClamp(const TControl* control) const;
  // The steps of AddValueClamp and RemoveValueClamp.
  bool ChangeClampCount(int delta);
  void MoveControlInputs(int from, int to);
  void AfterClampStep();
};

// Digits as the file reader takes them: 1..35, anything else 4.
int ValidDigits(int digits);

}  // namespace qel
