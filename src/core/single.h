#pragma once
// TSingle: the single clamp, a junction with one input and one output that adds no delay —
// everything wired to it reads the level of whatever drives its input.

#include "core/makro.h"

namespace qel {

class TSingle : public TMAKRO {
 public:
  TSingle(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit);

  TClamp* InClamp() const { return fIn; }
  TClamp* OutClamp() const { return fOut; }
  // Compact view when single clamps are hidden, unless this one always shows in full.
  void ApplyHiding(bool hidden);
  // Places the two clamp panels and their 15 by 7 clamps for the current view: both panels
  // on top of each other across the element (the output, created last, above the input), so
  // the mouse meets the output clamp.
  void LayOutClampPanels();

  bool Compact = false;
  bool Flipped = false;
  bool AlwaysFull = false;
  // The bottom border line: the connection drawing colours it when a line ends here (by the
  // level in the compact view).
  TColor BottomLineColor = 0x808080;

 private:
  TClamp* fIn;
  TClamp* fOut;
};

}  // namespace qel
