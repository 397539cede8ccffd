/*
 * Keeps track of which element of the shown circuit is current and which are selected, and
 * colours, raises and scrolls elements to match. SelectDevice is the main path. It records the
 * previous and new current element and stops memory inspection on both. It can hand focus back to
 * the window, repaints both elements and updates the status text. Then it notifies the window,
 * redraws the connections and brings the new element into view. SelectAll and SelectInRect only
 * change Selected flags, then send one SelectionChanged.
 */
#include "editor/selection.h"

#include <algorithm>

#include "core/appcontext.h"
#include "core/langconsts.h"
#include "core/makro.h"
#include "core/nor.h"
#include "editor/canvas.h"
#include "editor/guidevicelst.h"
#include "elements/geber.h"
#include "elements/schieber.h"
#include "platform/numtext.h"

namespace qel {

namespace {
// Gives null for a null element, a non-macro, or a macro whose IsGeber is false.
const TGeber* AsGeber(const TCustomDevice* d) {
  if (!d || !d->IsMakro()) return nullptr;
  const auto* m = static_cast<const TMAKRO*>(d);
  return m->IsGeber() ? static_cast<const TGeber*>(m) : nullptr;
}

// A memory element is a shift register or RAM that is also a geber element.
TSchieber* AsMemory(TCustomDevice* d) {
  if (!d || (d->Kind != dkShiftRegister && d->Kind != dkRam) || !AsGeber(d)) return nullptr;
  return static_cast<TSchieber*>(d);
}

void StopInspecting(TCustomDevice* d) {
  if (TSchieber* s = AsMemory(d)) s->Inspecting = false;
}

// Elements whose own controls never take the keyboard: the focus goes back to the window.
bool KeepsNoFocus(const TCustomDevice* d) {
  // Every non-geber element returns true; among geber elements, only meters, seven-segment
  // displays, shift registers and RAMs do.
  if (!AsGeber(d)) return true;
  return d->Kind == dkMeter || d->Kind == dkSevenSegments || d->Kind == dkShiftRegister ||
         d->Kind == dkRam;
}
}  // namespace

// The checks run in priority order. A selected current element beats a current one, and current
// counts only inside this circuit. Selection beats the element's type colour, so a selected geber
// element gets SelectedColor.
TColor DeviceColor(const TGUIDeviceLst& shown, const TCustomDevice* d) {
  if (!d) return ElementColor;
  const bool current = d == shown.Current;
  if (d->Selected && current) return SelectedCurrentColor;
  if (current && d->Circuit == &shown) return CurrentColor;
  if (d->Selected) return SelectedColor;
  if (AsGeber(d)) return SpecialElementColor;
  if (d->IsMakro() && !static_cast<const TMAKRO*>(d)->IsSingle()) return MakroElementColor;
  return ElementColor;
}

void BringToFront(TGUIDeviceLst& shown, TCustomDevice* d) {
  if (!d || d->Parent() != shown.Board) return;
  // Only direct children of the board move; the last child index is painted last, so it lands on
  // top.
  shown.Board->MoveChild(d, shown.Board->ChildCount() - 1);
}

void DescribeCurrent(TGUIDeviceLst& shown) {
  TCustomDevice* d = shown.Current;
  if (!d) return;
  TAppContext& ctx = shown.Ctx;
  std::string text;
  // Gates and single macros show "#id kind"; plain macros show "#" and their caption; other macros
  // show "#id"; anything else leaves the status field unchanged.
  if (d->IsGate() || (d->IsMakro() && static_cast<TMAKRO*>(d)->IsSingle())) {
    text = "#" + std::to_string(d->Id) + " " + DeviceKindName(d->Kind, ctx.Msgs, ctx.Consts);
  } else if (d->IsMakro()) {
    auto* m = static_cast<TMAKRO*>(d);
    text = m->IsPlainMakro() ? "#" + m->CaptionLabel->Caption : "#" + std::to_string(d->Id);
  } else {
    return;
  }
  ctx.Host.SetStatusField(0, text);
}

void ScrollIntoView(TGUIDeviceLst& shown, const TCustomDevice* d) {
  if (!d) return;
  // Board coordinates of the visible part: the board lies at the scroll box's content offset.
  const int boardX = shown.Board->Left + shown.ScrollX;
  const int boardY = shown.Board->Top + shown.ScrollY;
  const int viewW = shown.Hooks.CanvasWidth();
  const int viewH = shown.Hooks.CanvasHeight();
  int x = shown.ScrollX, y = shown.ScrollY;
  const int left = boardX + d->Left, top = boardY + d->Top;
  if (left < x) x = left;
  if (left + d->Width > x + viewW) x = left + d->Width - viewW;
  if (top < y) y = top;
  if (top + d->Height > y + viewH) y = top + d->Height - viewH;
  SetScrollPos(shown, x, y);
}

void SelectDevice(TGUIDeviceLst& shown, TCustomDevice* e) {
  TAppContext& ctx = shown.Ctx;
  // While the application closes, selection changes are ignored.
  if (ctx.Closing) return;
  // Raising happens even when the element is already current.
  if (e) BringToFront(shown, e);
  if (e == shown.Current) return;
  TCustomDevice* previous = shown.Current;
  shown.Previous = previous;
  shown.Current = e;
  if (previous) {
    StopInspecting(previous);
    // Focus goes back to the main window only when a geber element loses the selection to nothing
    // or to an element that keeps no focus.
    if (AsGeber(previous) && (!e || KeepsNoFocus(e))) shown.Hooks.FocusMainWindow();
    ctx.Host.Invalidate(previous);
  }
  DescribeCurrent(shown);
  if (e) {
    StopInspecting(e);
    ctx.Host.Invalidate(e);
  }
  shown.Hooks.SelectionChanged();
  shown.DrawConnections();
  if (!e) return;
  BringToFront(shown, e);
  // Scrolls only when the element fits the canvas, with 32 pixels of height held back. A memory
  // element refreshes its own views instead of scrolling. ViewBusy marks the span.
  if (e->Width < shown.Hooks.CanvasWidth() && e->Height < shown.Hooks.CanvasHeight() - 32) {
    shown.ViewBusy = true;
    if (TSchieber* s = AsMemory(e)) {
      s->RefreshAddressView();
      s->RefreshFileLabel();
    } else {
      ScrollIntoView(shown, e);
    }
    shown.ViewBusy = false;
  }
}

void SelectAll(TGUIDeviceLst& shown) {
  for (TCustomDevice* d : shown.Items())
    if (!d->Selected) d->SetSelected(true);
  shown.Hooks.SelectionChanged();
}

void SelectInRect(TGUIDeviceLst& shown, const TRect& r) {
  // Corners are normalised so a band dragged in any direction works. An element counts as soon as
  // it overlaps the band.
  const int x1 = std::min(r.Left, r.Right), x2 = std::max(r.Left, r.Right);
  const int y1 = std::min(r.Top, r.Bottom), y2 = std::max(r.Top, r.Bottom);
  for (TCustomDevice* d : shown.Items()) {
    const bool in =
        x2 >= d->Left && x1 < d->Left + d->Width && y2 >= d->Top && y1 < d->Top + d->Height;
    if (d->Selected != in) d->SetSelected(in);
  }
  shown.Hooks.SelectionChanged();
}

bool SelectById(TGUIDeviceLst& shown, int id) {
  for (TCustomDevice* d : shown.Items()) {
    if (d->Id != id) continue;
    SelectDevice(shown, d);
    ScrollIntoView(shown, d);
    return true;
  }
  return false;
}

void FindElementCommand(TGUIDeviceLst& shown) {
  TAppContext& ctx = shown.Ctx;
  shown.Hooks.StopClock();
  std::string text = shown.Current ? std::to_string(shown.Current->Id) : std::string();
  shown.Hooks.SetDialogOpen(true);
  const bool ok = ctx.Host.InputQuery(ctx.Msgs.Get(64), "ID#:", text);
  shown.Hooks.SetDialogOpen(false);
  if (!ok) return;
  // Empty or non-numeric input yields NoValue and does nothing. A hidden element with the ID ends
  // the search without being selected.
  const std::int32_t id = StrToIntDef(text, NoValue);
  if (id == NoValue) return;
  for (TCustomDevice* d : shown.Items()) {
    if (d->Id != id) continue;
    if (d->Visible) {
      SelectDevice(shown, d);
      ScrollIntoView(shown, d);
    }
    return;
  }
}

void SendToBackground(TGUIDeviceLst& shown) {
  TCustomDevice* d = shown.Current;
  if (!d || d->Parent() != shown.Board) return;
  // Just above the line paint box, which stays below every element.
  shown.Board->MoveChild(d, shown.Board->IndexOfChild(shown.LinePaintBox) + 1);
  shown.SetModified(true);
  shown.Ctx.Host.Invalidate(shown.Board);
}

}  // namespace qel
