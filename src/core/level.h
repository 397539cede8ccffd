#pragma once
// Logic levels: two-valued, one byte. There is no undefined or high-impedance state.

#include <cstdint>

namespace qel {

using TLevel = std::uint8_t;
constexpr TLevel LOW = 0;
constexpr TLevel HIGH = 1;

// Element kinds as stored in circuit files.
enum TDeviceKind : std::uint8_t {
  dkNor = 0,
  dkNand = 1,
  dkOr = 2,
  dkAnd = 3,
  dkXor = 4,
  dkMakro = 5,
  dkSource = 6,
  dkMeter = 7,
  dkSevenSegments = 8,
  dkRam = 9,
  dkShiftRegister = 10,
  dkRandom = 11,
  dkSingle = 12,
  dkParInput = 13,
  dkParOutput = 14,
  dkInputPanel = 15,
  dkOutputPanel = 16,
};

// Settles give up after this many passes.
constexpr int PassLimit = 20000;
// The number that stands for "no value" in references and file indices.
constexpr int NoValue = 2147483647;

}  // namespace qel
