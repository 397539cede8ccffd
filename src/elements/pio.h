#pragma once
// The parallel-port elements connect a circuit to the first printer port through the port
// library (platform/portlib.h).
//
// TPIO holds what both share: which label set the port clamps show, the binding they use, the
// caption bar (the nested circuit's board, grey when port I/O works, red with a red border
// when it does not) and the test whether a clock edge may touch the port.
// TPIOout writes the word on its 12 data inputs to the data and control registers at each
// rising clock edge; TPIOin reads data, control and status registers to its 17 outputs.
//
// Port word, bit by bit: 0-7 data 0-7, 8-11 control 0-3, 12-16 status 3-7. Register values
// pass unchanged; no bit is inverted.

#include "elements/geber.h"

namespace qel {

class TPortLibrary;

class TPIO : public TGeber {
 public:
  // Port clamps show register bit names (true) or connector pin names (false).
  virtual void LabelPins(bool registerNames) = 0;
  void WriteKeysBefore(TIniFile& ini, const std::string& section) const override;
  void WriteKeysAfter(TIniFile& ini, const std::string& section) const override;

  // Uses `port` from now on (null: the program's binding) and shows whether it works.
  void SetPort(TPortLibrary* port);
  // Colours the caption bar and the border after the binding's availability; the program
  // calls it when it binds the library after elements exist.
  void ShowPortState();

  bool RegisterLabels = false;
  // The binding the clock edges go through; never null. Change it with SetPort.
  TPortLibrary* Port;

 protected:
  TPIO(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, std::uint8_t kind,
       int digits);
  // Lays out the element and, on a shown circuit, the caption bar at `barLeft` with text
  // number `message`, then labels the port clamps.
  void SetUpPio(int barLeft, int message, bool registerLabels);
  // A clock edge may reach the port: port I/O works, and no file is being read and the shown
  // circuit is not being cleared.
  bool PortReady() const noexcept;

 private:
  TColor fNormalBorder;
};

class TPIOin : public TPIO {
 public:
  TPIOin(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, bool registerLabels);
  void LabelPins(bool registerNames) override;
  // Reads data, control and status registers, in this order, onto the 17 outputs.
  void ClockEdge(TClamp* clamp) noexcept override;
};

class TPIOout : public TPIO {
 public:
  TPIOout(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, bool registerLabels);
  void LabelPins(bool registerNames) override;
  // Writes data bits 0-7 to the data register, then bits 8-11 to the control register.
  void ClockEdge(TClamp* clamp) noexcept override;
};

// "Toggle Labels": the parallel-port elements of `k` that are selected or are `current` switch
// label sets together, in element order. The first one decides: showing pin names, all switch
// to register names, else all to pin names. Marks the circuit modified; returns false when no
// parallel-port element was among them.
bool TogglePortLabels(TDeviceLst& k, const TCustomDevice* current);

}  // namespace qel
