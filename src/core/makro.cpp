/*
 * Gives macro elements their nested circuit, their caption and the size and position of their two
 * clamp panels. The constructor creates the nested list, and the panel accessors hand out that
 * list's panels, so every later call depends on Inner being alive. LayOutClamps derives the height
 * from the panels' clamp counts and places each panel at one edge. SetWideLabels changes the width
 * first, then lays the clamps out again, redraws the connections and marks the circuit modified.
 */
#include "core/makro.h"

#include <algorithm>

#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/devicelst.h"
#include "platform/paths.h"

namespace qel {

TMAKRO::TMAKRO(TControl* owner, TAppContext& ctx, int id, std::string fileName, TDeviceLst* circuit)
    : TDevice(owner, circuit, id, TDeviceClass::Makro), Ctx(ctx), FileName(std::move(fileName)) {
  Kind = dkMakro;
  // Inner is created here so that InputPanel and OutputPanel never meet a null pointer while the
  // element exists.
  Inner = std::make_unique<TDeviceLst>(ctx, this, false);
}

// The nested circuit goes first: it owns the panels that carry this element's clamps.
TMAKRO::~TMAKRO() { Inner.reset(); }

// Dereferences Inner and its panel without a check, so it is valid only before the destructor
// resets Inner.
TClampPanel& TMAKRO::InputPanel() const { return *Inner->InputPanel; }

void TMAKRO::RenewCaption() {
  if (IsPlainMakro())
    CaptionLabel->Caption = std::to_string(Id) + " " + ExtractFileStem(FileName);
  else
    TDevice::RenewCaption();
}

void TMAKRO::LayOutClamps() {
  if (!Circuit || !Circuit->Shown) return;
  TClampPanel& in = InputPanel();
  TClampPanel& out = OutputPanel();
  // Each clamp takes 16 pixels, plus 16 for the caption strip; for example, 3 input and 5 output
  // clamps give 5 * 16 + 16 = 96.
  Height = std::max(in.ClampCount(), out.ClampCount()) * 16 + 16;
  const int panelWidth = WideLabels ? 33 : 17;
  for (TClampPanel* p : {&in, &out}) {
    p->Width = panelWidth;
    p->LayOut();
    p->Top = 15;
    // The output panel is right-aligned from the current Width; with wide labels that is 80 - 33 =
    // 47.
    p->Left = p == &in ? 0 : Width - panelWidth;
    // Special elements and single clamps keep even an empty panel visible.
    p->Visible = p->ClampCount() > 0 || !IsPlainMakro();
    for (int i = 0; i < p->ClampCount(); ++i) p->Clamp(i)->Visible = true;
  }
  CaptionLabel->SetBounds(3, 0, Width - 5, 15);
}

void TMAKRO::SetWideLabels(bool wide) {
  if (!IsPlainMakro() || !Circuit || !Circuit->Shown || WideLabels == wide) return;
  WideLabels = wide;
  if (wide) {
    // Widening adds 32 pixels and moves the left edge 16 to the left, but not below 1; narrowing
    // moves it 16 to the right. For example, Left 5 becomes 1 when widened and 17 when narrowed
    // again.
    Left = std::max(Left - 16, 1);
    Width = 80;
  } else {
    Width = 48;
    Left += 16;
  }
  // The layout runs after the width changes so that the output panel uses the new width;
  // connections are then redrawn because the clamps have moved.
  LayOutClamps();
  Circuit->DrawConnections();
  Circuit->SetModified();
}
TClampPanel& TMAKRO::OutputPanel() const { return *Inner->OutputPanel; }

}  // namespace qel
