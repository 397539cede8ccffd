#pragma once
// TAnzeige: the meter. Shows the value of its Digits inputs in hexadecimal and decimal with a
// level bar, or as a lamp when it has a single input. It drives nothing and never calls into
// the engine: the engine tells it when one of its input clamps was repainted, and it reads the
// whole input panel again.

#include <cstdint>

#include "elements/geber.h"

namespace qel {

class TAnzeige : public TGeber {
 public:
  // Pictures of the element image list the lamp shows.
  static constexpr int LampOffImage = 37;
  static constexpr int LampOnImage = 38;

  TAnzeige(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, int digits);

  // An input clamp was repainted after a settle: the read-outs, lamp and bar follow.
  void InputRepainted() noexcept override { Refresh(false); }
  // The clamp count changed: the bar takes its new range and size.
  void ClampCountChanged() override { Refresh(true); }
  // Brings lamp, read-outs and level bar up to the current input value. `afterResize` is the
  // variant that runs after the clamp count changed: it also sizes the first read-out for the
  // lamp and sets the level bar's range and position unconditionally. The element's own paint
  // calls the plain variant.
  void Refresh(bool afterResize) noexcept;

  // The value of the inputs, x0 the least significant bit.
  std::uint32_t Value() const;

  // The lamp picture (an image control), visible only with a single input.
  TControl* Lamp;
  // The picture the lamp shows: LampOffImage or LampOnImage.
  int LampImage = LampOffImage;

 private:
  // Geometry of the lamp and the level bar, which follow the element's height.
  void LayOutMeter();
};

}  // namespace qel
