#include "core/makro.h"

#include "core/clamppanel.h"
#include "core/devicelst.h"

namespace qel {

TMAKRO::TMAKRO(TControl* owner, TAppContext& ctx, int id, std::string fileName, TDeviceLst* circuit)
    : TDevice(owner, circuit, id, TDeviceClass::Makro), Ctx(ctx), FileName(std::move(fileName)) {
  Kind = dkMakro;
  Inner = std::make_unique<TDeviceLst>(ctx, this, false);
}

// The nested circuit goes first: it owns the panels that carry this element's clamps.
TMAKRO::~TMAKRO() { Inner.reset(); }

TClampPanel& TMAKRO::InputPanel() const { return *Inner->InputPanel; }
TClampPanel& TMAKRO::OutputPanel() const { return *Inner->OutputPanel; }

}  // namespace qel
