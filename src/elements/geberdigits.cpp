// Changing the clamp count of a special element: the width control's one-clamp steps and the
// "Change digits (height)" dialog that repeats them.
//
// A step changes one clamp at the bottom of the value side and then brings everything that
// depends on the count up to date: height, visibility of the controls, names, the modified
// mark, and the value, which is applied again over the new clamps.

#include <string>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/devicelst.h"
#include "core/engine.h"
#include "core/showndevicelst.h"
#include "elements/geber.h"
#include "platform/numtext.h"
#include "platform/stdctrls.h"

namespace qel {

namespace {
// What ties an input clamp to the circuit: its driver, its parked driver and the levels the
// engine last saw. Moving all of it together moves a connection without a level change, so no
// clock edge or control change is reported for a wire that merely changed its position.
struct TClampLink {
  TClamp* Source;
  TClamp* ParkedSource;
  TLevel Value;
  TLevel PrevValue;
};

TClampLink LinkOf(const TClamp* c) { return {c->Source, c->ParkedSource, c->Value, c->PrevValue}; }

void SetLink(TClamp* c, const TClampLink& link) {
  c->Source = link.Source;
  c->ParkedSource = link.ParkedSource;
  c->Value = link.Value;
  c->PrevValue = link.PrevValue;
}

constexpr TClampLink NoLink{nullptr, nullptr, LOW, LOW};
}  // namespace

int TGeber::LowestDigits() const { return Kind == dkShiftRegister ? 4 : 1; }
int TGeber::HighestDigits() const { return Kind == dkShiftRegister ? 35 : 16; }

bool TGeber::AddValueClamp() { return ChangeClampCount(1); }
bool TGeber::RemoveValueClamp() { return ChangeClampCount(-1); }

// Shifts the links of the three control inputs by one position: `to` is the new position of
// the first of them (c/d), `from` its old one.
void TGeber::MoveControlInputs(int from, int to) {
  TClampPanel& in = InputPanel();
  TClampLink links[3];
  for (int i = 0; i < 3; ++i) links[i] = LinkOf(in.Clamp(from + i));
  for (int i = 0; i < 3; ++i) SetLink(in.Clamp(to + i), links[i]);
}

void TGeber::NameShiftRegisterClamps() {
  TClampPanel& in = InputPanel();
  const int n = in.ClampCount();
  for (int i = 0; i < n; ++i) in.Clamp(i)->Caption = "x" + std::to_string(i);
  if (n < 3) return;
  in.Clamp(n - 3)->Caption = "c/d";
  in.Clamp(n - 2)->Caption = "r/w";
  in.Clamp(n - 1)->Caption = "clk";
}

void TGeber::MakeCurrent() {
  TShownDeviceLst* shown = AsShown(Circuit);
  if (!shown || shown->Current == this) return;
  shown->Previous = shown->Current;
  shown->Current = this;
  shown->Hooks.SelectionChanged();
}

bool TGeber::ControlActivated() {
  if (Resizing || !Circuit || !Circuit->Shown) return false;
  MakeCurrent();
  return true;
}

TControl* TGeber::FocusOnSelect(const TControl* focused) const {
  if (Kind != dkSource || (focused && focused == DecEntry)) return nullptr;
  return HexEntry;
}

bool TGeber::ChangeClampCount(int delta) {
  if (!HasDigits()) return false;
  const bool shift = Kind == dkShiftRegister;
  if (delta > 0 && Digits > (shift ? 34 : 15)) return false;
  if (delta < 0 && (Digits < 2 || (shift && InputPanel().ClampCount() <= 4))) return false;

  Resizing = true;
  MakeCurrent();
  const bool outputSide = Kind == dkSource || Kind == dkRandom;
  TClampPanel& in = InputPanel();
  TClampPanel& out = OutputPanel();
  if (delta > 0) {
    if (!outputSide) {
      in.AddClamp(false);
      if (shift) {
        // The new clamp lands after clk; the control links move down onto the last three, and
        // the clamp left free before them is the new, unconnected data input.
        const int n = in.ClampCount();
        MoveControlInputs(n - 4, n - 3);
        SetLink(in.Clamp(n - 4), NoLink);
      }
    }
    if (outputSide || shift) out.AddClamp(false);
  } else {
    if (outputSide || shift) {
      // Nobody may keep reading a clamp that is about to be freed.
      TClamp* last = out.Clamp(out.ClampCount() - 1);
      if (TDeviceLst* k = Circuit ? Circuit : Ctx.Shown) k->RemoveReferences(last);
      out.FreeLastClamp();
    }
    if (!outputSide) {
      if (shift) {
        // The last data input goes: the control links move up by one before clk is freed.
        const int n = in.ClampCount();
        MoveControlInputs(n - 3, n - 4);
      }
      in.FreeLastClamp();
    }
  }
  Digits = outputSide ? out.ClampCount() : in.ClampCount();
  LayOutGeber();
  UpdateControlVisibility();
  if (shift) NameShiftRegisterClamps();
  ClampCountChanged();
  if (Circuit) {
    Circuit->SetModified();
    Circuit->DrawConnections();
    Circuit->UpdateScrollRange();
  }
  // The entries follow what the clamps now hold; their change handlers stay quiet meanwhile.
  if (Kind == dkSource) ShowInEntries(out.ReadValue());
  Resizing = false;

  switch (Kind) {
    case dkSource:
      // Entered again, the hex value reaches the new clamps and the circuit settles.
      SetSliderValue(out.ReadValue());
      EntryChanged(true);
      break;
    case dkRandom:
    case dkShiftRegister:
      ApplyValue(this, out.ReadValue());
      RecalculateShown();
      break;
    case dkMeter:
      InputRepainted();
      break;
    default:
      break;
  }
  return true;
}

bool TGeber::ChangeDigitsDialog() {
  if (!HasDigits()) return false;
  const int lo = LowestDigits();
  const int hi = HighestDigits();
  std::string text = std::to_string(Digits);
  const std::string prompt =
      "Digits (Clamps) " + std::to_string(lo) + "..." + std::to_string(hi) + ":";
  if (!Ctx.Host.InputQuery(Ctx.Msgs.Get(162), prompt, text)) return false;
  std::int32_t wanted;
  if (!TryStrToInt(text, wanted) || wanted < lo || wanted > hi || wanted == Digits) return false;
  const int before = Digits;
  // Each step is checked by its own limits; the loop also ends should one be refused.
  while (Digits < wanted && AddValueClamp()) {
  }
  while (Digits > wanted && RemoveValueClamp()) {
  }
  RecalculateShown();
  if (Kind == dkRandom) ApplyValue(this, OutputPanel().ReadValue());
  if (Kind == dkMeter) InputRepainted();
  if (Circuit) Circuit->SetModified();
  return Digits != before;
}

}  // namespace qel
