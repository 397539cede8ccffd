#pragma once
// TSevenSegments: one digit of seven segments, driven segment by segment (7 inputs) or through
// the built-in hexadecimal decoder (4 inputs).

#include "elements/geber.h"

namespace qel {

class TSevenSegments : public TGeber {
 public:
  TSevenSegments(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, bool decoder);

  void WriteKeysAfter(TIniFile& ini, const std::string& section) const override;

  // The decoder is on: 4 inputs x0..x3 give the hexadecimal digit.
  bool Decoder;
};

}  // namespace qel
