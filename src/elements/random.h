#pragma once
// TRandom: the random generator. Every rising edge of its one input "clk" draws a new word
// for its Digits outputs.

#include "elements/geber.h"

namespace qel {

class TRandom : public TGeber {
 public:
  TRandom(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, int digits);
};

}  // namespace qel
