#include "elements/geber.h"

#include <algorithm>
#include <climits>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clampvalue.h"
#include "core/devicelst.h"
#include "core/engine.h"
#include "platform/inifile.h"
#include "platform/numtext.h"
#include "platform/stdctrls.h"

namespace qel {

namespace {
constexpr int TitleHeight = 15;
constexpr int PanelWidth = 24;
// The source needs room for its entries and slider left of its outputs.
constexpr int SourceWidth = 64;
constexpr int EntryLeft = 2;
constexpr int EntryWidth = 28;
constexpr int EntryHeight = 16;
constexpr int SliderLeft = 31;
constexpr int SliderWidth = 9;
constexpr int WidthControlSize = 13;

// Sets a flag for the lifetime of the guard and puts the previous state back on every exit.
class TFlagGuard {
 public:
  explicit TFlagGuard(bool& flag) : fFlag(flag), fWas(flag) { fFlag = true; }
  ~TFlagGuard() { fFlag = fWas; }
  TFlagGuard(const TFlagGuard&) = delete;
  TFlagGuard& operator=(const TFlagGuard&) = delete;

 private:
  bool& fFlag;
  bool fWas;
};

bool IsSpecialSender(TControl* sender) {
  TCustomDevice* d = sender ? sender->AsDevice() : nullptr;
  TMAKRO* m = d ? d->AsMakro() : nullptr;
  return m && m->IsGeber();
}
}  // namespace

int ValidDigits(int digits) { return digits >= 1 && digits <= 35 ? digits : 4; }

TGeber::TGeber(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, std::uint8_t kind,
               int digits)
    : TSpecialElement(owner, ctx, id, circuit), Digits(ValidDigits(digits)) {
  Kind = kind;
  Width = kind == dkSource ? SourceWidth : 48;
  CreateControls();
}

TGeber::TGeber(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, int digits,
               std::int32_t value)
    : TGeber(owner, ctx, id, circuit, dkSource, digits) {
  BuildClamps(0, Digits);
  // The starting state, not a change: the entries' change handlers are not involved, so
  // building a source settles at most once (and not at all while a file is read).
  HexEntry->Caption = HexText(static_cast<std::uint32_t>(value));
  DecEntry->Caption = std::to_string(value);
  SetSliderValue(value);
  OutputPanel().WriteValue(value);
  if (!Ctx.Loading) RecalculateShown();
  RenewCaption();
}

bool TGeber::HasDigits() const {
  return Kind == dkSource || Kind == dkMeter || Kind == dkShiftRegister || Kind == dkRandom;
}

void TGeber::CreateControls() {
  if (Kind == dkSource) {
    HexEntry = new TEdit(this);
    HexEntry->SetName("HexEntry");
    HexEntry->UpperCase = true;
    HexEntry->MaxLength = 4;
    DecEntry = new TEdit(this);
    DecEntry->SetName("DecEntry");
    DecEntry->MaxLength = 5;
    for (TEdit* e : {HexEntry, DecEntry}) {
      const bool hex = e == HexEntry;
      e->Caption = "0";
      e->OnKeyPress = [this, hex](char& c) { FilterKey(c, hex); };
      e->OnKeyDown = [this, e](int key) { return EntryKeyDown(e, key); };
      e->OnChange = [this, hex] { EntryChanged(hex); };
    }
    Slider = new TScrollBar(this, true);
    Slider->SetName("Slider");
    Slider->OnScroll = [this] { ApplyValue(Slider, SliderMax() - Slider->Position); };
  }
  if (HasDigits()) {
    WidthControl = new TUpDown(this);
    WidthControl->SetName("WidthControl");
    WidthControl->SetHint(Ctx.Msgs.Get(119));
    // The element grows and shrinks at its bottom edge: down adds a clamp, up removes one.
    WidthControl->OnUp = [this] { RemoveValueClamp(); };
    WidthControl->OnDown = [this] { AddValueClamp(); };
  }
  if (Kind == dkMeter || Kind == dkRandom) {
    ReadOut1 = new TControl(this, TControlKind::Label);
    ReadOut1->SetName("ReadOut1");
    ReadOut1->SetBounds(PanelWidth + 2, TitleHeight + 1, 20, 14);
    ReadOut2 = new TControl(this, TControlKind::Label);
    ReadOut2->SetName("ReadOut2");
    ReadOut2->SetBounds(PanelWidth + 2, TitleHeight + 17, 20, 14);
  }
  if (Kind == dkMeter) {
    LevelBar = new TProgressBar(this);
    LevelBar->SetName("LevelBar");
  }
  UpdateControlVisibility();
}

void TGeber::UpdateControlVisibility() {
  const bool shown = Circuit && Circuit->Shown;
  if (HexEntry) HexEntry->Visible = shown;
  if (DecEntry) DecEntry->Visible = shown && Digits > 2;
  if (Slider && Kind == dkSource) Slider->Visible = shown;
  if (WidthControl) WidthControl->Visible = shown;
  if (ReadOut1) ReadOut1->Visible = shown;
  if (ReadOut2) ReadOut2->Visible = shown && Digits > 3;
  if (LevelBar) LevelBar->Visible = shown && Digits > 3;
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
  LayOutControls();
}

// Only what follows the element's size; the kinds place their read-outs and bars themselves.
void TGeber::LayOutControls() {
  if (WidthControl)
    WidthControl->SetBounds(Width - WidthControlSize - 1, 1, WidthControlSize, WidthControlSize);
  if (Kind != dkSource) return;
  HexEntry->SetBounds(EntryLeft, TitleHeight + 1, EntryWidth, EntryHeight);
  DecEntry->SetBounds(EntryLeft, TitleHeight + 2 + EntryHeight, EntryWidth, EntryHeight);
  Slider->SetBounds(SliderLeft, TitleHeight, SliderWidth, Height - TitleHeight);
}

void TGeber::RenewCaption() {
  CaptionLabel->Caption = std::to_string(Id) + " " + Ctx.Consts.KindName(Kind);
}

std::int32_t TGeber::SliderMax() const {
  if (Digits >= 31) return INT_MAX;
  return static_cast<std::int32_t>((1u << Digits) - 1u);
}

void TGeber::SetSliderValue(std::int32_t value) {
  if (!Slider || Kind != dkSource) return;
  const std::int32_t max = SliderMax();
  // A value beyond the range puts the thumb at the top; the entries keep what was typed.
  const std::int64_t position = static_cast<std::int64_t>(max) - value;
  Slider->SetParams(static_cast<int>(std::clamp<std::int64_t>(position, 0, max)), 0, max);
  Slider->LargeChange = max / 16 + 1;
}

void TGeber::ShowInEntries(std::int32_t value) {
  if (HexEntry) HexEntry->SetText(HexText(static_cast<std::uint32_t>(value)));
  if (DecEntry) DecEntry->SetText(std::to_string(value));
  SetSliderValue(value);
}

bool TGeber::IsOwnClamp(const TControl* control) const {
  if (!control) return false;
  const TControl* p = control->Parent();
  return p && (p == &OutputPanel() || p == &InputPanel());
}

void TGeber::RecalculateShown() {
  if (Ctx.Shown) Recalculate(*Ctx.Shown);
}

void TGeber::ApplyValue(TControl* sender, std::int32_t value) {
  if (Inner->fJustClearing) return;
  const TFlagGuard busy(Busy);
  if (Resizing) return;
  const bool loading = Ctx.Loading;
  if (sender && sender == Slider) {
    // The entries' change handlers write the outputs as well; the slider itself is set so a
    // +/- step moves the thumb whether or not an entry changed.
    ShowInEntries(value);
    OutputPanel().WriteValue(value);
    if (!loading) RecalculateShown();
    return;
  }
  if (Kind == dkShiftRegister || Kind == dkRam) {
    // Memory elements write their outputs themselves; a new value only needs the settle.
    RecalculateShown();
    return;
  }
  if (loading && IsSpecialSender(sender)) {
    const std::uint8_t k = sender->AsDevice()->Kind;
    if (k != dkRandom && k != dkShiftRegister && k != dkMeter && k != dkRam) {
      SetSliderValue(value);
      return;
    }
  }
  if (Kind == dkRandom) {
    const auto v = static_cast<std::uint32_t>(value);
    if (ReadOut1) ReadOut1->Caption = HexText(v) + "h";
    if (ReadOut2) ReadOut2->Caption = std::to_string(v) + "d";
    OutputPanel().WriteValue(value);
    Ctx.Host.Invalidate(&OutputPanel());
    return;
  }
  if (Kind == dkParInput) {
    OutputPanel().WriteValue(value);
    return;
  }
  if (IsOwnClamp(sender)) {
    if (Kind == dkSource) ShowInEntries(value);
    Ctx.Host.Invalidate(&OutputPanel());
    return;
  }
  if (sender && sender == HexEntry) {
    SetSliderValue(value);
    if (!loading) {
      OutputPanel().WriteValue(value);
      DecEntry->SetText(std::to_string(value));
    }
    return;
  }
  if (sender && sender == DecEntry) {
    SetSliderValue(value);
    if (!loading) {
      OutputPanel().WriteValue(value);
      HexEntry->SetText(HexText(static_cast<std::uint32_t>(value)));
    }
  }
}

bool TGeber::EntryChangeAllowed() const {
  return !Ctx.Loading && !Ctx.Closing && !Resizing && !Inner->fJustClearing;
}

void TGeber::EntryChanged(bool hex) {
  if (!EntryChangeAllowed()) return;
  TEdit* entry = hex ? HexEntry : DecEntry;
  // Whatever is not a number (an empty entry too) counts as 0.
  const std::int32_t value = StrToIntDef(hex ? "$" + entry->Text() : entry->Text(), 0);
  ApplyValue(entry, value);
  RecalculateShown();
}

void TGeber::FilterKey(char& key, bool hex) {
  if (key == '+' || key == '-') {
    StepValue(key == '+' ? 1 : -1);
    key = 0;
    return;
  }
  if (key == '\b') {
    // Backspace on a lone "0" acts as Delete at the caret, which stands at the end of a
    // one-line entry: nothing goes, so the entry never becomes empty this way.
    if ((hex ? HexEntry : DecEntry)->Text() == "0") key = 0;
    return;
  }
  if (key >= '0' && key <= '9') return;
  if (hex && key >= 'a' && key <= 'f') {
    key = static_cast<char>(key - 'a' + 'A');
    return;
  }
  if (hex && key >= 'A' && key <= 'F') return;
  key = 0;
}

bool TGeber::EntryKeyDown(TEdit* entry, int key) {
  switch (key) {
    case vkUp:
      StepValue(1);
      return true;
    case vkDown:
      StepValue(-1);
      return true;
    case vkBack:
      return entry->Text() == "0";
    default:
      return false;
  }
}

void TGeber::StepValue(int delta) {
  if (!Slider || Kind != dkSource) return;
  const std::int32_t max = SliderMax();
  const std::int32_t current = max - Slider->Position;
  if (delta > 0 && current < max) ApplyValue(Slider, current + 1);
  if (delta < 0 && current > 0) ApplyValue(Slider, current - 1);
}

void TGeber::OutputClampClicked(TClamp* clamp) {
  // The parallel input's outputs mirror the port; a click cannot change what the port reads.
  if (!clamp || Kind == dkParInput || clamp->Parent() != &OutputPanel()) return;
  SetValue(clamp, GetValue(clamp) != LOW ? LOW : HIGH);
  ApplyValue(clamp, OutputPanel().ReadValue());
  // A source settles through its entries, which the new value changed.
  if (Kind == dkRandom) RecalculateShown();
}

void TGeber::WriteKeysBefore(TIniFile& ini, const std::string& section) const {
  ini.WriteInteger(section, "Val", OutputPanel().ReadValue());
}

void TGeber::WriteKeysAfter(TIniFile& ini, const std::string& section) const {
  ini.WriteInteger(section, "dig", Digits);
  ini.WriteBool(section, "wcl", WideLabels);
}

}  // namespace qel
