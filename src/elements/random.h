#pragma once
// TRandom: the random generator. Every rising edge of its one input "clk" draws a word
// uniformly from 0 to 2^Digits - 1 out of the program's generator and applies it: the outputs
// take it, and two read-outs show it in hexadecimal and, from four outputs on, in decimal.

#include "elements/geber.h"

namespace qel {

class TRandom : public TGeber {
 public:
  TRandom(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, int digits);

  // Draws and applies a new word, unless a file is being read or the shown circuit is being
  // cleared. The settle that delivered the edge carries the new outputs on, so nothing
  // recalculates here.
  void ClockEdge(TClamp* clamp) noexcept override;
};

}  // namespace qel
