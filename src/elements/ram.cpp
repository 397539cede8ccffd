#include "elements/ram.h"

#include "core/clamp.h"
#include "core/clamppanel.h"

namespace qel {

TRAM::TRAM(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, std::string dataFile,
           int style, int depth)
    : TSchieber(owner, ctx, id, circuit, dkRam, 18, std::move(dataFile), style, depth) {
  BuildClamps(18, 8);
  TClampPanel& in = InputPanel();
  for (int i = 0; i < 8; ++i) in.Clamp(8 + i)->Caption = "a" + std::to_string(i);
  in.Clamp(16)->Caption = "r/w";
  in.Clamp(17)->Caption = "clk";
  Words.assign(Cells, 0);
  RenewCaption();
}

}  // namespace qel
