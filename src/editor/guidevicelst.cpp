#include "editor/guidevicelst.h"

#include <algorithm>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/engine.h"
#include "editor/canvas.h"
#include "editor/canvasmouse.h"
#include "editor/insertdelete.h"
#include "editor/selection.h"

namespace qel {

TGUIDeviceLst::TGUIDeviceLst(TAppContext& ctx, TControl* parent, TWindowHooks& hooks)
    : TShownDeviceLst(ctx, parent, hooks),
      LinePaintBox(new TControl(Board, TControlKind::PaintBox)),
      LeftSplitter(new TControl(parent, TControlKind::Panel)),
      RightSplitter(new TControl(parent, TControlKind::Panel)),
      Worker(ctx, *this, hooks) {
  LinePaintBox->Visible = true;
  LeftSplitter->SetName("LeftSplitter");
  RightSplitter->SetName("RightSplitter");
  LeftSplitter->Width = RightSplitter->Width = 2;
  ctx.Shown = this;
  // Deleting the selection waits for the circuit to be idle; clearing likewise. Loading is
  // handed in by the file commands, which replace RunJob and call these for the other jobs.
  Worker.RunJob = [this](TPendingJob job) {
    if (job == pjDelete) DeleteSelection(*this);
    if (job == pjClear) Clear();
  };
  AttachCanvasMouse(*this);
  LayOutView(*this);
}

TGUIDeviceLst::~TGUIDeviceLst() {
  // The window is going away: freeing the elements must not re-settle what remains.
  const bool closing = Ctx.Closing;
  Ctx.Closing = true;
  Clear();
  Ctx.Closing = closing;
}

void TGUIDeviceLst::Clear() {
  const bool closing = Ctx.Closing;
  // A clear replaces a waiting delete (its elements go anyway).
  if (Worker.PendingJob == pjDelete) Worker.PendingJob = pjNone;
  Current = nullptr;
  Previous = nullptr;
  ConnectionDragActive = false;
  DragClamp = nullptr;
  DropTarget = nullptr;
  LastDropTarget = nullptr;
  BandActive = BandDrawn = ElementDrag = false;
  Press = TMousePress{};
  TDeviceLst::Clear();
  // The lines drawn last belong to the elements just freed: a board that keeps them would
  // show the old wiring until the next redraw, and a partial repaint would compare against it.
  LineCache.clear();
  SpareCache.clear();
  ChangedSegments.clear();
  ErasedSegments.clear();
  ++RedrawCount;
  WindowFileName.clear();
  FileName.clear();
  IntroducedBy.clear();
  EditedBy.clear();
  Description.clear();
  Release.clear();
  BackgroundText.clear();
  ReadOnly = false;
  LastId = 0;
  ChangeCount = FanOutMax = PassCount = 0;
  Modified = false;
  ScrollX = ScrollY = HorzRange = VertRange = 0;
  if (closing) return;
  UpdateStatusBar(*this);  // hides the empty clamp panels
  LayOutView(*this);
  THost& host = Ctx.Host;
  if (!Ctx.Loading) host.SetStatusField(0, " ");
  for (int i = 1; i < StatusFieldCount; ++i) host.SetStatusField(i, " ");
  Hooks.ModifiedChanged();
  Hooks.SelectionChanged();
  Hooks.ClampsChanged();
  host.Invalidate(Board);
}

TClamp* TGUIDeviceLst::DraggedClamp() const {
  return DragClamp && Press.Active && Press.FreeMark == Ctx.FreeCount ? DragClamp : nullptr;
}

void TGUIDeviceLst::DeleteElement(TCustomDevice* device) {
  if (device == Current) Current = nullptr;
  if (device == Previous) Previous = nullptr;
  LastDropTarget = DropTarget = nullptr;
  Delete(device);
}

}  // namespace qel
