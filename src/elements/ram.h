#pragma once
// TRAM: 256 words of 8 bits. Inputs x0..x7 (data), a0..a7 (address), r/w and clk; outputs
// y0..y7.

#include "elements/schieber.h"

namespace qel {

class TRAM : public TSchieber {
 public:
  static constexpr int Cells = 256;

  TRAM(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, std::string dataFile,
       int style, int depth);

  int ControlInputCount() const override { return 2; }
};

}  // namespace qel
