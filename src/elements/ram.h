#pragma once
// TRAM: 256 words of 8 bits. Inputs x0..x7 (data), a0..a7 (address), r/w and clk; outputs
// y0..y7. A shift register in all it shows — grid, styles, buttons, data file — with a clock of
// its own: a rising clk reads the cell at the address (r/w = 1) or writes the data byte into
// it (r/w = 0). Depth only says how many cells the grid shows.

#include "elements/schieber.h"

namespace qel {

class TRAM : public TSchieber {
 public:
  static constexpr int Cells = 256;

  TRAM(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, std::string dataFile,
       int style, int depth);

  int ControlInputCount() const override { return 2; }
  void ClockEdge(TClamp* clamp) override;
  void ControlInputChanged(TClamp* clamp) override;
  void RefreshAddressView() override;
  void RefreshFileLabel() override;

 protected:
  void ResetWords() override;
  void TakeWords(const std::vector<std::uint32_t>& words) override;
  int MarkerIndex(TColor& color) const override;
  int BoardHeight() const override;
};

}  // namespace qel
