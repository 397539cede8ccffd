#include "elements/geber.h"

#include <algorithm>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/devicelst.h"
#include "platform/inifile.h"

namespace qel {

namespace {
constexpr int TitleHeight = 15;
constexpr int PanelWidth = 24;
}  // namespace

int ValidDigits(int digits) { return digits >= 1 && digits <= 35 ? digits : 4; }

TGeber::TGeber(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, std::uint8_t kind,
               int digits)
    : TMAKRO(owner, ctx, id, std::string(), circuit), Digits(ValidDigits(digits)) {
  Kind = kind;
  fIsGeber = true;  // before any clamp is created: input clamps cache their notify owner
  Width = 48;
}

TGeber::TGeber(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, int digits,
               std::int32_t value)
    : TGeber(owner, ctx, id, circuit, dkSource, digits) {
  BuildClamps(0, Digits);
  OutputPanel().WriteValue(value);
  RenewCaption();
}

void TGeber::BuildClamps(int ins, int outs) {
  for (int i = 0; i < ins; ++i) Inner->InputPanel->AddClamp(false);
  for (int i = 0; i < outs; ++i) Inner->OutputPanel->AddClamp(false);
  LayOutGeber();
}

void TGeber::LayOutGeber() {
  TClampPanel& in = InputPanel();
  TClampPanel& out = OutputPanel();
  for (TClampPanel* p : {&in, &out}) {
    p->Width = PanelWidth;
    p->LayOut();
    p->Top = TitleHeight;
    p->Left = p == &in ? 0 : Width - PanelWidth;
    p->Visible = p->ClampCount() > 0 && Circuit && Circuit->Shown;
    for (int i = 0; i < p->ClampCount(); ++i) {
      p->Clamp(i)->Visible = true;
      p->Clamp(i)->Color = clGray;
    }
  }
  Height = TitleHeight + std::max(in.ClampCount(), out.ClampCount()) * 16 + 1;
}

void TGeber::RenewCaption() {
  CaptionLabel->Caption = std::to_string(Id) + " " + Ctx.Consts.KindName(Kind);
}

void TGeber::ApplyValue(TControl* sender, std::int32_t value) {
  (void)sender;
  if (Inner->fJustClearing || Resizing) return;
  const bool wasBusy = Busy;
  Busy = true;
  OutputPanel().WriteValue(value);
  Busy = wasBusy;
}

void TGeber::WriteKeysBefore(TIniFile& ini, const std::string& section) const {
  ini.WriteInteger(section, "Val", OutputPanel().ReadValue());
}

void TGeber::WriteKeysAfter(TIniFile& ini, const std::string& section) const {
  ini.WriteInteger(section, "dig", Digits);
  ini.WriteBool(section, "wcl", WideLabels);
}

}  // namespace qel
