#include "elements/anzeige.h"

#include <algorithm>
#include <climits>

#include "core/appcontext.h"
#include "core/clamppanel.h"
#include "platform/numtext.h"
#include "platform/stdctrls.h"

namespace qel {

namespace {
// Beside the narrowed first read-out.
constexpr int LampLeft = 35;
constexpr int LampTop = 17;
constexpr int LampSize = 12;
constexpr int BarLeft = 38;
constexpr int BarTop = 53;
constexpr int BarWidth = 11;
constexpr int BarBottomGap = 7;

// 2^digits as the bar's maximum; a meter read from a file may have more inputs than an int
// holds bits, and its bar then stops at the largest int instead of wrapping.
int BarMaximum(int digits) {
  if (digits <= 0) return 1;
  if (digits >= 31) return INT_MAX;
  return 1 << digits;
}
}  // namespace

TAnzeige::TAnzeige(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, int digits)
    : TGeber(owner, ctx, id, circuit, dkMeter, digits),
      Lamp(new TControl(this, TControlKind::Image)) {
  Lamp->SetName("Lamp");
  BuildClamps(Digits, 0);
  LayOutMeter();
  Lamp->Visible = Digits < 2;
  const bool wide = Digits > 3;
  if (ReadOut1) {
    ReadOut1->SetFontBold(true);
    ReadOut1->Caption = wide ? Ctx.Msgs.Get(120) : "0";
    ReadOut1->Width = Lamp->Visible ? 10 : Width - 26;
  }
  if (ReadOut2) ReadOut2->Caption = wide ? Ctx.Msgs.Get(121) : "";
  if (LevelBar) {
    LevelBar->Min = 0;
    LevelBar->Max = BarMaximum(Digits);
    LevelBar->Position = 0;
  }
  RenewCaption();
}

void TAnzeige::LayOutMeter() {
  Lamp->SetBounds(LampLeft, LampTop, LampSize, LampSize);
  if (LevelBar)
    LevelBar->SetBounds(BarLeft, BarTop, BarWidth, std::max(0, Height - BarBottomGap - BarTop));
}

std::uint32_t TAnzeige::Value() const {
  return static_cast<std::uint32_t>(InputPanel().ReadValue());
}

void TAnzeige::Refresh(bool afterResize) noexcept {
  const std::uint32_t v = Value();
  if (Digits < 2) {
    LampImage = v != 0 ? LampOnImage : LampOffImage;
    Lamp->Visible = true;
    Ctx.Host.Invalidate(Lamp);
  } else {
    Lamp->Visible = false;
  }
  const bool wide = Digits > 3;
  if (ReadOut1) {
    if (afterResize) ReadOut1->Width = Lamp->Visible ? 10 : Width - 26;
    // Unsigned: a meter shows the bits on its inputs, never a sign.
    ReadOut1->Caption = wide ? HexText(v) + "h" : HexText(v);
  }
  if (ReadOut2 && wide) ReadOut2->Caption = std::to_string(v) + "d";
  if (LevelBar) {
    if (afterResize) {
      LayOutMeter();
      LevelBar->Min = 0;
      LevelBar->Max = BarMaximum(Digits);
      LevelBar->Position = static_cast<int>(std::min<std::uint32_t>(v, INT_MAX));
    } else if (static_cast<std::int64_t>(v) >= LevelBar->Min &&
               static_cast<std::int64_t>(v) <= LevelBar->Max) {
      LevelBar->Position = static_cast<int>(v);
    }
  }
}

}  // namespace qel
