/*
 * Keeps a circuit's external clamps on a panel and lays them out. A shown panel puts a caption
 * child ahead of its clamps, so clamp i is child i + FirstClampIndex; a hidden panel grows to fit
 * its clamps. Adding or freeing a clamp always lays the panel out again. ReadValue and WriteValue
 * map clamp i to bit i of one word.
 */
#include "core/clamppanel.h"

#include <algorithm>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clampvalue.h"
#include "core/makro.h"

namespace qel {

TClampPanel::TClampPanel(TControl* owner, TAppContext& ctx, bool isInput, std::uint8_t kind,
                         TDeviceLst* circuit, bool shown)
    : TCustomDevice(owner, circuit, -9999, TDeviceClass::ClampPanel),
      Ctx(ctx),
      IsInputPanel(isInput) {
  Kind = kind;
  if (shown) {
    PanelCaption = new TControl(this, TControlKind::Label);
    PanelCaption->Visible = true;
    FirstClampIndex = 1;
    Width = 30;
  } else {
    Width = 17;
    Color = 0xF3F3F3;
  }
}

TClamp* TClampPanel::AddClamp(bool isTopLevel) {
  auto* c = new TClamp(this, Ctx, IsInputPanel, false, true, isTopLevel);
  // Clamp number 3 of an input panel is named x3.
  c->Caption = (IsInputPanel ? "x" : "y") + std::to_string(c->Number);
  c->Visible = true;
  LayOut();
  return c;
}

void TClampPanel::FreeLastClamp() {
  if (ClampCount() == 0) return;
  // FreeCount moves before the free, so a settle that lets events run unwinds instead of walking
  // the freed clamp.
  ++Ctx.FreeCount;
  Ctx.StructureChanged();
  FreeChild(Child(ChildCount() - 1));
  LayOut();
}

int TClampPanel::ValueClampCount() const {
  int n = ClampCount();
  if (IsInputPanel) {
    TControl* p = Parent();
    TCustomDevice* d = p ? p->AsDevice() : nullptr;
    // An input panel of 6 clamps on a macro with 2 control inputs gives 4. The max keeps the count
    // from going negative.
    if (d && d->IsMakro()) n -= static_cast<TMAKRO*>(d)->ControlInputCount();
  }
  return std::max(n, 0);
}

std::int32_t TClampPanel::ReadValue() const {
  std::uint32_t sum = 0;
  const int n = ValueClampCount();
  // Numbers fold modulo 32: a level of 1 at clamps 1 and 33 adds 2 twice, giving 4.
  for (int i = 0; i < n; ++i) sum += static_cast<std::uint32_t>(GetValue(Clamp(i))) << (i & 31);
  return static_cast<std::int32_t>(sum);
}

void TClampPanel::WriteValue(std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  // The count once: it asks the owner's kind. A clamp gone meanwhile (freed by a special
  // element told of its change) is skipped by Clamp's range check.
  const int n = ValueClampCount();
  for (int i = 0; i < n; ++i) {
    TClamp* c = Clamp(i);
    if (c) SetValue(c, static_cast<TLevel>((v >> (i & 31)) & 1u));
  }
}

void TClampPanel::SetClampTop(int top) {
  // Far below any screen, yet small enough that the clamps' positions cannot overflow.
  ClampTop = std::clamp(top, MinClampTop, 1000000);
  LayOut();
}

void TClampPanel::LayOut() {
  const bool shown = PanelCaption != nullptr;
  if (shown) PanelCaption->SetBounds(0, ClampTop - 19, Width, 15);
  for (int i = 0; i < ClampCount(); ++i) {
    TClamp* c = Clamp(i);
    // With ClampTop 31, shown clamps sit at 16, 32 and 48, each 17 high, so neighbours share one
    // pixel row.
    c->SetBounds(0, shown ? 16 * i + ClampTop - 15 : 16 * i, Width, 17);
  }
  // Three hidden clamps need 16 * 3 + 1 = 49, the last one spanning 32 to 49.
  if (!shown) Height = 16 * ClampCount() + 1;
}

}  // namespace qel
