/*
 * Positions the controls of the circuit area and keeps scrolling consistent with the circuit's
 * extent. UpdateScrollRange measures elements and clamps into HorzRange and VertRange. LayOutView
 * clamps ScrollX and ScrollY against those ranges minus the visible size the hooks report, then
 * places the panels, splitters, board and line paint box. SetScrollPos, ScrollStep and MouseWheel
 * all end in LayOutView, so each scroll change lays the area out again. MoveSelection and
 * RunEditCommand change the circuit and redraw its connections afterwards.
 */
#include "editor/canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/engine.h"
#include "core/makro.h"
#include "core/single.h"
#include "editor/guidevicelst.h"

namespace qel {

namespace {
// The circuit area is the board's parent; LayOutView does nothing and ApplyScheme skips the area's
// colour while it is null.
TControl* Area(const TGUIDeviceLst& shown) { return shown.Board->Parent(); }
}  // namespace

int MaxScrollX(const TGUIDeviceLst& shown) {
  // Zero while the range fits: a range of 500 in a visible width of 640 gives max(0, -140) = 0.
  return std::max(0, shown.HorzRange - shown.Hooks.CanvasWidth());
}
int MaxScrollY(const TGUIDeviceLst& shown) {
  return std::max(0, shown.VertRange - shown.Hooks.CanvasHeight());
}

void LayOutView(TGUIDeviceLst& shown) {
  TControl* area = Area(shown);
  if (!area) return;
  // Clamped again because the ranges or the visible size may have shrunk since the position was
  // set.
  shown.ScrollX = std::clamp(shown.ScrollX, 0, MaxScrollX(shown));
  shown.ScrollY = std::clamp(shown.ScrollY, 0, MaxScrollY(shown));
  // The children span at least the whole area, so a small circuit still fills it.
  const int totalW = std::max(shown.HorzRange, area->Width);
  const int totalH = std::max(shown.VertRange, area->Height);
  const int top = -shown.ScrollY;
  int left = -shown.ScrollX;
  int right = left + totalW;
  TClampPanel* in = shown.InputPanel;
  TClampPanel* out = shown.OutputPanel;
  shown.LeftSplitter->Visible = in->Visible;
  shown.RightSplitter->Visible = out->Visible;
  if (in->Visible) {
    in->SetBounds(left, top, in->Width, totalH);
    left += in->Width;
    shown.LeftSplitter->SetBounds(left, top, shown.LeftSplitter->Width, totalH);
    left += shown.LeftSplitter->Width;
  }
  // Example with scroll 0, total width 1000, panels 100 wide and splitters 5 wide: the input panel
  // is at 0, its splitter at 100, the output panel at 900, its splitter at 895, and the board runs
  // from 105 with width 790.
  if (out->Visible) {
    right -= out->Width;
    out->SetBounds(right, top, out->Width, totalH);
    right -= shown.RightSplitter->Width;
    shown.RightSplitter->SetBounds(right, top, shown.RightSplitter->Width, totalH);
  }
  const int oldWidth = shown.Board->Width;
  // The board's width is kept at zero or more when the panels are wider than the total.
  shown.Board->SetBounds(left, top, std::max(0, right - left), totalH);
  shown.LinePaintBox->SetBounds(0, 0, shown.Board->Width, shown.Board->Height);
  shown.Ctx.Host.Invalidate(area);
  // Lines to the output clamps end at the board's right edge.
  if (shown.Board->Width != oldWidth && shown.OutputPanel->ClampCount() > 0)
    shown.DrawConnections();
}

void EnsureLayout(TGUIDeviceLst& shown) {
  // The splitters' visibility records the panels' visibility at the last layout, so a mismatch
  // means a panel was shown or hidden since.
  if (shown.LeftSplitter->Visible != shown.InputPanel->Visible ||
      shown.RightSplitter->Visible != shown.OutputPanel->Visible)
    LayOutView(shown);
}

void TGUIDeviceLst::UpdateScrollRange() {
  // While the circuit is loading, neither the ranges nor the layout change.
  if (Ctx.Loading) return;
  if (fJustClearing) {
    // While clearing, the ranges drop to zero, so the layout follows the area's size alone.
    HorzRange = VertRange = 0;
  } else {
    // In 64 bits, and the result capped, so that no position (however far out) and no sum
    // of the layout below overflows.
    std::int64_t right = 0, bottom = 0;
    for (const TCustomDevice* d : Items()) {
      right = std::max<std::int64_t>(right, std::int64_t{d->Left} + d->Width);
      bottom = std::max<std::int64_t>(bottom, std::int64_t{d->Top} + d->Height);
    }
    for (const TClampPanel* p : {InputPanel, OutputPanel})
      for (int i = 0; i < p->ClampCount(); ++i) {
        const TClamp* c = p->Clamp(i);
        bottom = std::max<std::int64_t>(bottom, std::int64_t{c->Top} + c->Height + 1);
      }
    if (InputPanel->Visible) right += std::int64_t{InputPanel->Width} + LeftSplitter->Width;
    if (OutputPanel->Visible) right += std::int64_t{OutputPanel->Width} + RightSplitter->Width;
    constexpr std::int64_t MaxRange = 1 << 30;
    HorzRange = static_cast<int>(std::min(right, MaxRange));
    VertRange = static_cast<int>(std::min(bottom, MaxRange));
  }
  // The new ranges take effect here: the layout clamps the scroll position against them.
  LayOutView(*this);
}

void SetScrollPos(TGUIDeviceLst& shown, int x, int y) {
  shown.ScrollX = std::clamp(x, 0, MaxScrollX(shown));
  shown.ScrollY = std::clamp(y, 0, MaxScrollY(shown));
  LayOutView(shown);
}

void ScrollStep(TGUIDeviceLst& shown, int dx, int dy) {
  // Example: ScrollX 10 with dx 1 asks for 42, which SetScrollPos then clamps to MaxScrollX.
  SetScrollPos(shown, shown.ScrollX + 32 * dx, shown.ScrollY + 32 * dy);
}

void MouseWheel(TGUIDeviceLst& shown, int wheelDelta) {
  // Positive deltas turn the wheel away from the user: the view moves up (or left).
  const int step = -32 * wheelDelta / 120;
  // Horizontal scrolling happens only when there is no vertical room left to scroll.
  if (shown.VertRange > shown.Hooks.CanvasHeight())
    SetScrollPos(shown, shown.ScrollX, shown.ScrollY + step);
  else
    SetScrollPos(shown, shown.ScrollX + step, shown.ScrollY);
}

void ApplySingleClampHiding(TGUIDeviceLst& shown) {
  for (TCustomDevice* d : shown.Items())
    if (TMAKRO* m = d->AsMakro(); m && m->IsSingle())
      static_cast<TSingle*>(m)->ApplyHiding(shown.SingleClampsHidden);
}

void RepaintAll(TGUIDeviceLst& shown) { shown.Ctx.Host.Invalidate(nullptr); }

void ApplyScheme(TGUIDeviceLst& shown, TBackgroundScheme scheme) {
  shown.View.Scheme = scheme;
  const TColor board = SchemeColors(scheme).Board;
  for (TControl* c : {static_cast<TControl*>(shown.Board), static_cast<TControl*>(shown.InputPanel),
                      static_cast<TControl*>(shown.OutputPanel), shown.LinePaintBox})
    c->Color = board;
  if (TControl* area = Area(shown)) area->Color = board;
  ApplySingleClampHiding(shown);
  shown.DrawConnections();
  shown.Ctx.Host.Invalidate(nullptr);
}

void SetColoredConnections(TGUIDeviceLst& shown, bool on) {
  shown.View.ColoredConnections = on;
  // The same segments in other colours: drawn over, nothing erased.
  shown.DrawConnections(true);
}

void MoveSelection(TGUIDeviceLst& shown, int dx, int dy) {
  // While ViewBusy is set, nothing moves and the modified mark stays.
  if (shown.ViewBusy) return;
  const int g = SnapGridSize;
  const bool snap = shown.View.SnapGrid;
  // When other elements are marked, the current element moves only if it is itself selected.
  const bool others = shown.OthersSelected();
  for (TCustomDevice* d : shown.Items()) {
    if (!(d->Selected || (d == shown.Current && !others))) continue;
    if (snap) {
      // Floor division, so that positions left of the origin snap the same way.
      auto snapTo = [g](int v) {
        // With g = 8: v = -3 gives q = -1 and position -7; v = 3 gives q = 0 and position 1.
        const int q = v >= 0 ? v / g : -((-v + g - 1) / g);
        return q * g + 1;
      };
      // Adding half a step before flooring rounds to the nearest grid line: Left 9 with dx 3 gives
      // 16, hence 17; with dx 2 it gives 15, hence 9 again.
      d->Left = snapTo(d->Left + dx + g / 2);
      d->Top = snapTo(d->Top + dy + g / 2);
    } else {
      d->Left += dx;
      d->Top += dy;
    }
    shown.Ctx.Host.Invalidate(d);
  }
  shown.DrawConnections();
  // With the grid, a delta under half a step may leave every position unchanged, so it does not
  // mark the circuit modified.
  const bool moved =
      (!snap && (dx != 0 || dy != 0)) || std::abs(dx) >= g / 2 || std::abs(dy) >= g / 2;
  // An existing modified mark is never cleared here.
  shown.SetModified(shown.Modified || moved);
}

void RunEditCommand(TGUIDeviceLst& shown, const std::function<bool()>& act) {
  shown.Hooks.StopClock();
  // When act returns false, only the stopped clock remains of the command.
  if (!act()) return;
  // A command may rewire clamps directly; the engine rebuilds what it derived from the wiring
  // (cheap next to a person's command).
  shown.Ctx.StructureChanged();
  shown.SetModified(true);
  Recalculate(shown);
  shown.DrawConnections();
}

}  // namespace qel
