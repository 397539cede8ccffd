#include "core/geber.h"

namespace qel {

TGeber::TGeber(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, std::uint8_t kind)
    : TMAKRO(owner, ctx, id, std::string(), circuit) {
  Kind = kind;
  fIsGeber = true;  // before any clamp is created: input clamps cache their notify owner
}

}  // namespace qel
