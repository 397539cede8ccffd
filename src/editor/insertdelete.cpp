/*
 * Creates, places and removes elements of the shown circuit. InsertDevice builds a gate, single or
 * special element through Create, places it with PlaceNewElement, adds it and makes it current.
 * Deletion runs in two steps: SubmitDeleteSelection hands a job to the worker, and the worker
 * later calls DeleteSelection, which writes the undo file before it frees anything.
 */
#include "editor/insertdelete.h"

#include <algorithm>

#include "core/appcontext.h"
#include "core/clamppanel.h"
#include "core/engine.h"
#include "core/nor.h"
#include "core/single.h"
#include "editor/canvas.h"
#include "editor/guidevicelst.h"
#include "editor/selection.h"
#include "elements/elementtable.h"
#include "elements/geber.h"
#include "files/loader.h"
#include "files/saver.h"

namespace qel {

namespace {
// Kinds up to dkXor, or from dkSource through 14. InsertDevice refuses every other kind, the macro
// kinds included, and InsertKindOfCurrent replaces them with nor.
bool Insertable(std::uint8_t kind) { return kind <= dkXor || (kind >= dkSource && kind <= 14); }

TCustomDevice* Create(TGUIDeviceLst& shown, std::uint8_t kind, int id) {
  TControl* board = shown.Board;
  if (kind <= dkXor) return new TNOR(board, shown.Ctx, id, kind, &shown);
  if (kind == dkSingle) {
    auto* s = new TSingle(board, shown.Ctx, id, &shown);
    s->ApplyHiding(shown.SingleClampsHidden);
    return s;
  }
  // Kinds that are neither gates nor singles go to CreateSpecialElement; InsertDevice treats a
  // null result as no insertion.
  return CreateSpecialElement(kind, board, shown, id);
}
}  // namespace

void PlaceNewElement(TGUIDeviceLst& shown, TCustomDevice* d) {
  EnsureLayout(shown);
  // In board coordinates: the board lies shifted by the input panel and the scroll position.
  d->Left = std::max(1, (shown.Hooks.CanvasWidth() - d->Width) / 2 - shown.Board->Left);
  d->Top = std::max(1, (shown.Hooks.CanvasHeight() - d->Height) / 2 - 32 - shown.Board->Top);
}

std::uint8_t InsertKindOfCurrent(const TGUIDeviceLst& shown) {
  const TCustomDevice* d = shown.Current;
  return d && Insertable(d->Kind) ? d->Kind : std::uint8_t{dkNor};
}

TCustomDevice* InsertDevice(TGUIDeviceLst& shown, std::uint8_t kind) {
  // The clock is stopped even when the kind is then refused.
  shown.Hooks.StopClock();
  if (!Insertable(kind)) return nullptr;
  shown.UnselectAll();
  TCustomDevice* d = Create(shown, kind, shown.NextId());
  if (!d) return nullptr;
  d->Visible = true;
  PlaceNewElement(shown, d);
  shown.Add(d);
  SelectDevice(shown, d);
  shown.Hooks.SetUndoEnabled(false);
  shown.SetModified(true);
  // ViewBusy stays set while the range changes and the view scrolls, so element mouse handlers
  // ignore the events this scrolling produces.
  shown.ViewBusy = true;
  shown.UpdateScrollRange();
  ScrollIntoView(shown, d);
  shown.ViewBusy = false;
  shown.Hooks.SelectionChanged();
  return d;
}

void SubmitDeleteSelection(TGUIDeviceLst& shown) {
  shown.Hooks.StopClock();
  if (!shown.AnythingSelected()) return;
  shown.Worker.Submit(pjDelete);
}

int DeleteSelection(TGUIDeviceLst& shown) {
  shown.LastDropTarget = nullptr;
  shown.DropTarget = nullptr;
  std::vector<TCustomDevice*> doomed;
  // With other elements marked, every selected element goes; otherwise only the current one. With
  // neither, nothing is saved and 0 is returned.
  if (shown.OthersSelected()) {
    for (TCustomDevice* d : shown.Items())
      if (d->Selected) doomed.push_back(d);
  } else if (shown.Current) {
    doomed.push_back(shown.Current);
  }
  if (doomed.empty()) return 0;
  SaveToFile(shown, UndoFileName(shown), true);
  // Freeing an element unhooks its readers, which settles and redraws on the way; the
  // current element is given up first so no step looks at a freed one.
  if (std::find(doomed.begin(), doomed.end(), shown.Current) != doomed.end()) {
    // With several elements to free, the selection is given up through SelectDevice; a single one
    // only drops Current.
    if (doomed.size() > 1)
      SelectDevice(shown, nullptr);
    else
      shown.Current = nullptr;
  }
  for (TCustomDevice* d : doomed) {
    // Previous must not point at a freed element either.
    if (d == shown.Previous) shown.Previous = nullptr;
    shown.DeleteElement(d);
  }
  // Afterwards the last element of the list becomes current; an emptied circuit has none.
  if (shown.Count() > 0) SelectDevice(shown, shown.Item(shown.Count() - 1));
  shown.UpdateScrollRange();
  UpdateStatusBar(shown);
  shown.SetModified(true);
  shown.DrawConnections();
  shown.Hooks.SelectionChanged();
  shown.Hooks.ClampsChanged();
  return static_cast<int>(doomed.size());
}

}  // namespace qel
