#include "elements/random.h"

#include <random>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/devicelst.h"

namespace qel {

namespace {
constexpr int ReadOutLeft = 2;
constexpr int ReadOut1Top = 33;
constexpr int ReadOut2Top = 49;
constexpr int OutputPanelWidth = 24;
}  // namespace

TRandom::TRandom(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, int digits)
    : TGeber(owner, ctx, id, circuit, dkRandom, digits) {
  BuildClamps(1, Digits);
  InputPanel().Clamp(0)->Caption = "clk";
  // Below the clock clamp, left of the outputs; both stay empty until the first value.
  const int width = Width - OutputPanelWidth - ReadOutLeft;
  if (ReadOut1) {
    ReadOut1->SetBounds(ReadOutLeft, ReadOut1Top, width, ReadOut1->Height);
    ReadOut1->SetFontBold(true);
    ReadOut1->Caption.clear();
  }
  if (ReadOut2) {
    ReadOut2->SetBounds(ReadOutLeft, ReadOut2Top, width, ReadOut2->Height);
    ReadOut2->Caption.clear();
  }
  RenewCaption();
}

void TRandom::ClockEdge(TClamp*) noexcept {
  if (Ctx.Loading || (Ctx.Shown && Ctx.Shown->fJustClearing)) return;
  // A file may give up to 35 outputs; the drawn word covers what the 32-bit value holds.
  const int bits = Digits < 32 ? Digits : 32;
  const std::uint32_t top = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
  std::uniform_int_distribution<std::uint32_t> draw(0u, top);
  ApplyValue(this, static_cast<std::int32_t>(draw(Ctx.Random)));
}

}  // namespace qel
