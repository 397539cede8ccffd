#pragma once
// TClampPanel: the external input (x) or output (y) clamps of a circuit. On the shown circuit
// the panels sit at the window's edges with a caption above the clamps; on a nested circuit
// they carry the clamps of the macro or special element.

#include <cstdint>

#include "core/clamp.h"
#include "core/customdevice.h"

namespace qel {

class TAppContext;

class TClampPanel : public TCustomDevice {
 public:
  static constexpr int MaxShownClamps = 64;
  static constexpr int MinClampTop = 31;

  TClampPanel(TControl* owner, TAppContext& ctx, bool isInput, std::uint8_t kind,
              TDeviceLst* circuit, bool shown);

  int ClampCount() const { return ChildCount() - FirstClampIndex; }
  // Inline: settles, repaints and panel values call it for every clamp.
  TClamp* Clamp(int number) const {
    if (number < 0 || number >= ClampCount()) return nullptr;
    return static_cast<TClamp*>(Child(number + FirstClampIndex));
  }
  // Appends a clamp named "x"/"y" + its number (an external clamp of this panel's circuit).
  TClamp* AddClamp(bool isTopLevel);
  // Frees the last clamp (the caller has unhooked its readers).
  void FreeLastClamp();

  // Clamp levels as one number, clamp i = bit i; numbers fold modulo 32 and levels add up,
  // modulo 2^32. The trailing control inputs of shift registers and RAMs are left out.
  std::int32_t ReadValue() const;
  void WriteValue(std::int32_t value);
  // Clamps taking part in the panel value.
  int ValueClampCount() const;

  void SetClampTop(int top);
  void LayOut();

  TAppContext& Ctx;
  int ClampTop = MinClampTop;
  bool IsInputPanel;
  TControl* PanelCaption = nullptr;  // only on a shown circuit
  int FirstClampIndex = 0;
};

}  // namespace qel
