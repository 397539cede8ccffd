#pragma once
// Changing the kind of gates: the double-click cycle and the "Change to:" menu.

#include <cstdint>

namespace qel {

class TGUIDeviceLst;
class TNOR;

// nor, nand, or, and, xor, nor ... (a kind of 4 or more becomes nor); evaluates the gate and
// settles the circuit.
void CycleGateKind(TGUIDeviceLst& shown, TNOR& gate);
// Gives every selected gate (or, with no other element selected, the current gate) `kind`.
void ChangeGateKinds(TGUIDeviceLst& shown, std::uint8_t kind);

}  // namespace qel
