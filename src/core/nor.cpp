/*
 * Builds the two-input gate element from a kind label and three clamps, and keeps the kind label
 * in step with the message table. The constructor makes the element square, names and shows the
 * clamps, sets the kind and then evaluates once. SetKind only changes Kind and the caption; it
 * does not evaluate.
 */
#include "core/nor.h"

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clampvalue.h"

namespace qel {

TNOR::TNOR(TControl* owner, TAppContext& ctx, int id, std::uint8_t kind, TDeviceLst* circuit)
    : TDevice(owner, circuit, id, TDeviceClass::Gate),
      KindLabel(new TControl(this, TControlKind::Label)),
      In0(new TClamp(this, ctx, true, true, false, false)),
      In1(new TClamp(this, ctx, true, false, false, false)),
      Out(new TClamp(this, ctx, false, false, false, false)) {
  Width = Size;
  Height = Size;
  In0->Caption = "x0";
  In1->Caption = "x1";
  Out->Caption = "y";
  In0->Visible = In1->Visible = Out->Visible = true;
  KindLabel->Visible = true;
  CaptionLabel->Caption = std::to_string(id);
  // The kind is in place before Evaluate runs.
  SetKind(kind);
  Evaluate(this);
}

void TNOR::SetKind(std::uint8_t kind) {
  Kind = kind;
  // The context is reached through In0 because the gate does not store ctx itself; In0 is built in
  // the member initializers, so it exists when the constructor calls SetKind.
  TAppContext& ctx = In0->Ctx;
  // Messages 15..19 hold the gate words in the order dkNor..dkXor, so kind 2 (or) reads message
  // 17. Kinds above 4 get an empty caption instead of reading an unrelated message.
  KindLabel->Caption = kind <= dkXor ? ctx.Msgs.Get(15 + kind) : std::string();
}

}  // namespace qel
