#pragma once
// The parallel-port elements: TPIOout writes the word on its 12 data inputs to the printer
// port at each rising clock edge, TPIOin reads the port's 17 bits to its outputs.

#include "elements/geber.h"

namespace qel {

class TPIO : public TGeber {
 public:
  // Port clamps show register bit names (true) or connector pin names (false).
  virtual void LabelPins(bool registerNames) = 0;
  void WriteKeysBefore(TIniFile& ini, const std::string& section) const override;
  void WriteKeysAfter(TIniFile& ini, const std::string& section) const override;

  bool RegisterLabels = false;

 protected:
  TPIO(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, std::uint8_t kind,
       int digits)
      : TGeber(owner, ctx, id, circuit, kind, digits) {}
};

class TPIOin : public TPIO {
 public:
  TPIOin(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, bool registerLabels);
  void LabelPins(bool registerNames) override;
};

class TPIOout : public TPIO {
 public:
  TPIOout(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, bool registerLabels);
  void LabelPins(bool registerNames) override;
};

}  // namespace qel
