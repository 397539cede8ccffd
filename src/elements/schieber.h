#pragma once
// TSchieber: the shift register, the clocked word memory. Its last three inputs are c/d, r/w
// and clk; the words live in a list of their own and in a data file.

#include <cstdint>
#include <string>
#include <vector>

#include "elements/geber.h"

namespace qel {

class TSchieber : public TGeber {
 public:
  static constexpr int MinDigits = 4;
  static constexpr int MaxDigits = 35;

  // A register of `digits` inputs (at least 4: three of them are control inputs).
  TSchieber(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, int digits,
            bool additionalMemory, std::string dataFile, int style, int depth);

  int ControlInputCount() const override { return 3; }
  void WriteKeysBefore(TIniFile& ini, const std::string& section) const override;
  void WriteKeysAfter(TIniFile& ini, const std::string& section) const override;

  std::string DataFileName;
  int Style = 0;
  bool AdditionalMemory = false;
  // How many clocks a word takes from the inputs to the outputs (1..64).
  int Depth = 1;
  std::vector<std::uint32_t> Words;

 protected:
  // For the RAM: no clamps of its own.
  TSchieber(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, std::uint8_t kind,
            int digits, std::string dataFile, int style, int depth);
  void NameControlClamps();
};

}  // namespace qel
