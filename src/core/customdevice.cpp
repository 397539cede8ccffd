/*
 * Implements the base of every placed device and of every element with a caption. Class tests and
 * downcasts are keyed on the class tag stored at construction. Selection repaints only when the
 * circuit is shown. The right-button toggle parks or restores an input clamp's connection and then
 * resettles the window circuit. TDevice builds its caption label and default size, and it writes
 * its Id into that label.
 */
#include "core/customdevice.h"

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clampvalue.h"
#include "core/devicelst.h"
#include "core/engine.h"
#include "core/makro.h"
#include "core/nor.h"

namespace qel {

TCustomDevice::TCustomDevice(TControl* owner, TDeviceLst* circuit, int id, TDeviceClass cls)
    : TControl(owner, TControlKind::Panel), Circuit(circuit), Id(id), fClass(cls) {}

// The static casts are chosen by the class tag given to the constructor, so that tag must match
// the object's real type.
TNOR* TCustomDevice::AsGate() { return IsGate() ? static_cast<TNOR*>(this) : nullptr; }
TMAKRO* TCustomDevice::AsMakro() { return IsMakro() ? static_cast<TMAKRO*>(this) : nullptr; }
TClampPanel* TCustomDevice::AsClampPanel() {
  return IsClampPanel() ? static_cast<TClampPanel*>(this) : nullptr;
}

void TCustomDevice::SetSelected(bool selected) {
  Selected = selected;
  if (Circuit && Circuit->Shown) Circuit->Ctx.Host.Invalidate(this);
}

void TCustomDevice::ToggleClampConnection(TClamp* clamp) {
  if (!clamp || !Circuit) return;
  TAppContext& ctx = Circuit->Ctx;
  TDeviceLst* shown = ctx.Shown;
  const bool onShown = shown && Circuit == shown;
  if (clamp->Source) {
    // ParkedSource remembers the driver so that a second toggle can reconnect it. The reader is
    // then forced LOW rather than keeping its last level.
    clamp->ParkedSource = clamp->Source;
    Connect(clamp, nullptr);
    SetValue(clamp, LOW);
    if (onShown) {
      Recalculate(*shown);
      shown->SetModified();
    }
  } else if (clamp->ParkedSource) {
    Connect(clamp, clamp->ParkedSource);  // the parked link stays remembered
    // Reconnecting resettles the window circuit whenever one exists, even when this device sits in
    // a nested circuit. The modified mark is set only on the shown circuit itself.
    if (shown) Recalculate(*shown);
    if (onShown) shown->SetModified();
  }
  if (onShown && shown->IsModified()) {
    shown->DrawConnections();
    UpdateStatusBar(*shown);
  }
}

TDevice::TDevice(TControl* owner, TDeviceLst* circuit, int id, TDeviceClass cls)
    : TCustomDevice(owner, circuit, id, cls) {
  // A gate holds just its two labels and three clamps: one exactly sized list, as a circuit
  // may hold a hundred thousand of them.
  if (cls == TDeviceClass::Gate) ReserveChildren(5);
  CaptionLabel = new TControl(this, TControlKind::Label);
  Width = 48;
  Height = 32;
  CaptionLabel->FontSize = 7;
  CaptionLabel->Visible = true;
}

void TDevice::RenewCaption() { CaptionLabel->Caption = std::to_string(Id); }

// Leading and trailing spaces are dropped. For example, "  12 " gives "12". An empty caption or
// one of only spaces gives "".
std::string TDevice::CaptionText() const {
  const std::string& s = CaptionLabel->Caption;
  auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  auto e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

}  // namespace qel
