#pragma once
// TGeber: the base of the special elements (source, meter, displays, shift register, RAM,
// random generator, parallel-port elements). The clamp layer tells them about their inputs;
// the element kinds fill in what each event means.

#include <cstdint>

#include "core/makro.h"

namespace qel {

class TGeber : public TMAKRO {
 public:
  TGeber(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, std::uint8_t kind);

  virtual void RefreshAddressView() {}
  virtual void RefreshFileLabel() {}
  // The second-to-last input (r/w) changed.
  virtual void ControlInputChanged(TClamp* clamp) { (void)clamp; }
  // The last input (the clock) rose.
  virtual void ClockEdge(TClamp* clamp) { (void)clamp; }
  // The third-to-last input of a shift register (c/d) changed.
  virtual void ThirdLastInputChanged(TClamp* clamp) { (void)clamp; }
  virtual void ApplyValue(TControl* sender, std::int32_t value) {
    (void)sender;
    (void)value;
  }
  // An input clamp was repainted after a settle (meters and displays follow their inputs).
  virtual void InputRepainted() {}

  // A dialog or file operation of the element runs; deferred jobs wait for it.
  bool Busy = false;
};

}  // namespace qel
