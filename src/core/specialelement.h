#pragma once
// TSpecialElement: what the clamp layer, the engine and the worker call on a special element
// (source, meter, display, RAM, shift register, random generator, parallel-port elements).
// The elements themselves live above the core; they derive from this class (through TGeber)
// and override what their kind reacts to. Every special element is one of these, so an input
// clamp of an element whose IsGeber() holds keeps it as its NotifyOwner.

#include <string>

#include "core/makro.h"

namespace qel {

class TClamp;

class TSpecialElement : public TMAKRO {
 public:
  TSpecialElement(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit)
      : TMAKRO(owner, ctx, id, std::string(), circuit) {
    fIsGeber = true;  // before any clamp is created: input clamps cache their notify owner
  }

  // The second-to-last input (r/w) changed.
  virtual void ControlInputChanged(TClamp* clamp) { (void)clamp; }
  // The last input (the clock) rose.
  virtual void ClockEdge(TClamp* clamp) { (void)clamp; }
  // The third-to-last input of a shift register (c/d) changed.
  virtual void ThirdLastInputChanged(TClamp* clamp) { (void)clamp; }
  // An input clamp was repainted after a settle (meters and displays follow their inputs).
  virtual void InputRepainted() {}

  // A dialog or file operation of the element runs; deferred jobs wait for it.
  bool Busy = false;
};

}  // namespace qel
