#pragma once
// TAnzeige: the meter. Shows the value of its Digits inputs in hexadecimal and decimal with a
// level bar, or as a lamp when it has a single input. It drives nothing.

#include "elements/geber.h"

namespace qel {

class TAnzeige : public TGeber {
 public:
  TAnzeige(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, int digits);
};

}  // namespace qel
