#pragma once
// TNOR: the two-input gate. Its Kind (0..4) picks nor, nand, or, and or xor; a kind above 4
// computes nothing.

#include "core/customdevice.h"

namespace qel {

class TAppContext;

class TNOR : public TDevice {
 public:
  static constexpr int Size = 48;

  // Creates the clamps and evaluates once, so a new nor or nand starts with a HIGH output.
  TNOR(TControl* owner, TAppContext& ctx, int id, std::uint8_t kind, TDeviceLst* circuit);

  // Changes the kind (captions follow) without evaluating.
  void SetKind(std::uint8_t kind);

  TControl* KindLabel;
  TClamp* In0;
  TClamp* In1;
  TClamp* Out;
};

// The gate function of `kind` (kinds above 4 return `a`, never used: they do not evaluate).
constexpr TLevel GateFunction(std::uint8_t kind, TLevel a, TLevel b) {
  switch (kind) {
    case dkNor:
      return (a | b) ? LOW : HIGH;
    case dkNand:
      return (a & b) ? LOW : HIGH;
    case dkOr:
      return (a | b) ? HIGH : LOW;
    case dkAnd:
      return (a & b) ? HIGH : LOW;
    case dkXor:
      return (a ^ b) ? HIGH : LOW;
    default:
      return a;
  }
}

}  // namespace qel
