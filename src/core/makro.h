#pragma once
// TMAKRO: an element with a nested circuit (`Inner`) whose clamp panels carry the element's
// clamps. Plain macro elements load a saved circuit into it; special elements and single clamps
// are macro elements whose nested circuit has clamps but no elements.

#include <memory>
#include <string>

#include "core/customdevice.h"

namespace qel {

class TAppContext;

class TMAKRO : public TDevice {
 public:
  TMAKRO(TControl* owner, TAppContext& ctx, int id, std::string fileName, TDeviceLst* circuit);
  ~TMAKRO() override;

  TClampPanel& InputPanel() const;
  TClampPanel& OutputPanel() const;

  // Trailing input clamps that are control inputs and stay out of the panel value.
  virtual int ControlInputCount() const { return 0; }
  // True for TGeber and its descendants.
  bool IsGeber() const { return fIsGeber; }
  bool IsSingle() const { return Kind == dkSingle && !fIsGeber; }
  // A macro element made from a circuit file (not a special element, not a single clamp).
  bool IsPlainMakro() const { return Kind == dkMakro && !fIsGeber; }

  // Number and file name without folder and extension.
  void RenewCaption() override;
  // On a shown circuit: the height from the clamp counts and the two clamp panels at the
  // element's edges (an empty panel of a plain macro element is hidden).
  void LayOutClamps();
  // Wide clamp labels (80 instead of 48 pixels); only plain macro elements on a shown circuit.
  void SetWideLabels(bool wide);

  TAppContext& Ctx;
  std::string FileName;
  bool WideLabels = false;
  std::unique_ptr<TDeviceLst> Inner;

 protected:
  bool fIsGeber = false;
};

}  // namespace qel
