/*
 * Routes a mouse event on a clamp of the shown circuit to one of three handlers, chosen by the
 * clamp's role. The connection drag spans a whole press, and its state lives on TGUIDeviceLst:
 * ConnectionDragActive, DragClamp, DropTarget, LastDropTarget and the rubber-band ends
 * LineX1..LineY2. A left press on a driver sets that state. Later moves extend the band through
 * FindDropTarget. The release either flips the clamp (a click without a drag), connects the driver
 * to the drop target, or just ends the drag. EndDrag clears all of it. CancelConnectionDrag also
 * resets the Press record, so the rest of the press finds no drag.
 */
#include "editor/clampmouse.h"

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clampvalue.h"
#include "core/engine.h"
#include "core/inputwords.h"
#include "core/makro.h"
#include "core/nor.h"
#include "core/single.h"
#include "editor/canvasmouse.h"
#include "editor/connections.h"
#include "editor/droptarget.h"
#include "editor/guidevicelst.h"
#include "editor/selection.h"
#include "elements/geber.h"
#include "platform/mouseevents.h"

namespace qel {

namespace {

// A double-click counts as a press too; the handlers tell the two apart through ssDouble in the
// exact shift state.
bool IsPress(const TMouseEvent& e) {
  return e.Action == TMouseAction::Down || e.Action == TMouseAction::DblClick;
}

// Null for a missing owner, a gate, or any makro whose IsSingle is false; GeberOf below works the
// same way with IsGeber.
TSingle* SingleOf(TCustomDevice* d) {
  TMAKRO* m = d ? d->AsMakro() : nullptr;
  return m && m->IsSingle() ? static_cast<TSingle*>(m) : nullptr;
}

TGeber* GeberOf(TCustomDevice* d) {
  TMAKRO* m = d ? d->AsMakro() : nullptr;
  return m && m->IsGeber() ? static_cast<TGeber*>(m) : nullptr;
}

// Only gates and makros are cast to TDevice for their caption text; a null or other device gives
// "".
std::string CaptionOf(const TCustomDevice* d) {
  if (!d || !(d->IsGate() || d->IsMakro())) return "";
  return static_cast<const TDevice*>(d)->CaptionText();
}

// After this, moves see no active drag and a release finds neither a drag clamp nor a drop target.
// Invalidating LinePaintBox erases the drawn band.
void EndDrag(TGUIDeviceLst& shown) {
  shown.ConnectionDragActive = false;
  shown.DragClamp = nullptr;
  shown.DropTarget = nullptr;
  shown.LastDropTarget = nullptr;
  shown.Ctx.Host.Invalidate(shown.LinePaintBox);
}

// The clamp's box in board coordinates.
TRect BoardRect(const TGUIDeviceLst& shown, const TClamp& c) {
  // Left and Top are summed up the clamp's parent chain, without the root's own offset, then the
  // board's chain is subtracted the same way. Example: a clamp at (5,3) in a panel at (100,40),
  // with the board at (20,10) under the same root, gives x = 105 - 20 = 85 and y = 43 - 10 = 33.
  int x = 0, y = 0;
  for (const TControl* p = &c; p && p->Parent(); p = p->Parent()) {
    x += p->Left;
    y += p->Top;
  }
  for (const TControl* p = shown.Board; p && p->Parent(); p = p->Parent()) {
    x -= p->Left;
    y -= p->Top;
  }
  return {x, y, x + c.Width, y + c.Height};
}

// Does nothing when the hooks give no input-words object; otherwise passes the event's Y, whether
// Shift is held, and the view's snap-grid setting.
void MovePanel(TGUIDeviceLst& shown, TClamp& c, const TMouseEvent& e) {
  if (TInputWords* words = shown.Hooks.InputWords())
    words->MovePanel(c, e.Y, (e.Shift & ssShift) != 0, shown.View.SnapGrid);
}

bool DriverMouse(TGUIDeviceLst& shown, TClamp& c, TCustomDevice* owner, const TMouseEvent& e) {
  const unsigned shift = ExactShift(e);
  // ClampRole gives Driver to a top-level clamp only when it is an input, so isX marks a circuit
  // input x; for those, owner is null.
  const bool isX = c.IsTopLevel;
  if (IsPress(e)) {
    if (isX) {
      // An x clamp's band starts at x 0 on its vertical middle: Top 40 and Height 10 give y 45.
      // Both ends coincide, so nothing is visible until the first move.
      if (shift == ssLeft) {
        shown.ConnectionDragActive = true;
        shown.DragClamp = &c;
        shown.LineX1 = shown.LineX2 = 0;
        shown.LineY1 = shown.LineY2 = c.Top + c.Height / 2;
      } else if (shift == ssRight || shift == (ssRight | ssDouble)) {
        RenameExternalClamp(shown, c);
      }
      // Other button combinations on an x clamp are consumed without effect.
      return true;
    }
    if (shift == ssLeft) {
      shown.ConnectionDragActive = true;
      shown.DragClamp = &c;
      DragStartPoint(shown, &c, shown.LineX1, shown.LineY1);
      shown.LineX2 = shown.LineX1;
      shown.LineY2 = shown.LineY1;
      // The dragged clamp's element becomes the selected one.
      SelectDevice(shown, owner);
    } else if (shift == ssRight || shift == (ssLeft | ssDouble) || shift == ssDouble ||
               shift == (ssRight | ssDouble)) {
      // The right button or a double-click toggles the connection of a single-clamp element's
      // input clamp; for other owners nothing happens.
      if (TSingle* s = SingleOf(owner)) s->ToggleClampConnection(s->InClamp());
    }
    return true;
  }
  if (e.Action == TMouseAction::Move) {
    // Moves without the left button, or to the point where the band already ends, change nothing.
    if (!(e.Shift & ssLeft) || (e.X == shown.LineX2 && e.Y == shown.LineY2)) return true;
    // With Ctrl or Shift, the left button drags the panel of an x clamp; element clamps ignore
    // these moves.
    if (e.Shift & (ssCtrl | ssShift)) {
      if (isX) MovePanel(shown, c, e);
      return true;
    }
    // Covers a press that started no drag on this clamp, and a drag already cancelled.
    if (!shown.ConnectionDragActive || shown.DragClamp != &c) return true;
    int x = e.X, y = e.Y;
    // The owner is passed to FindDropTarget (null for an x clamp), and the x and y it leaves
    // become the band's new end.
    FindDropTarget(shown, isX ? nullptr : owner, x, y);
    shown.LineX2 = x;
    shown.LineY2 = y;
    shown.Ctx.Host.Invalidate(shown.LinePaintBox);
    return true;
  }
  // Only press, move and release are handled; anything else returns false.
  if (e.Action != TMouseAction::Up) return false;
  // A release that ends a Ctrl or Shift panel move refreshes the scroll range for the panel's new
  // place and drops any drag without connecting.
  if (e.Shift & (ssCtrl | ssShift)) {
    shown.UpdateScrollRange();
    EndDrag(shown);
    return true;
  }
  shown.DragClamp = nullptr;  // the rubber band goes
  // A click without a drag flips the clamp: an input clamp x released over its panel, or an
  // output of a special element or single clamp released on its own row.
  TGeber* geber = GeberOf(owner);
  TSingle* single = SingleOf(owner);
  const TRect row = BoardRect(shown, c);
  const bool plainMakro = owner && owner->IsMakro() && owner->AsMakro()->IsPlainMakro();
  // Plain makros and parallel inputs never flip here. An x clamp flips when released left of the
  // board (X < 0). A clamp of a special or single element flips when released inside its own box
  // from BoardRect.
  if (e.Button == TMouseButton::Left && c.IsExternal && !plainMakro &&
      !(owner && owner->Kind == dkParInput) &&
      ((isX && e.X < 0) || ((geber || single) && e.X >= row.Left && e.X < row.Right &&
                            e.Y >= row.Top && e.Y < row.Bottom))) {
    EndDrag(shown);
    if (geber) {
      geber->OutputClampClicked(&c);
    } else {
      // LOW becomes HIGH and HIGH becomes LOW; the circuit is then recalculated.
      SetValue(&c, GetValue(&c) ? LOW : HIGH);
      Recalculate(shown);
    }
    return true;
  }
  TClamp* target = shown.DropTarget;
  if (shown.ConnectionDragActive && target) {
    TClamp* driver = &c;
    // For a single-clamp element, the connection always starts at its output clamp, whichever of
    // its clamps was dragged.
    if (single && single->OutClamp()) driver = single->OutClamp();
    const std::string text = ConnectionDescription(shown, *driver, *target);
    // The target comes first and the driver second.
    Connect(target, driver);
    EndDrag(shown);
    shown.Ctx.Host.Invalidate(target);
    shown.DrawConnections();
    UpdateStatusBar(shown);
    // After the settle's status words, so that the new connection can be read.
    if (!text.empty()) shown.Ctx.Host.SetStatusField(0, text);
    shown.SetModified(true);
  } else {
    EndDrag(shown);
    shown.DrawConnections();
  }
  return true;
}

bool ReaderMouse(TGUIDeviceLst& shown, TClamp& c, TCustomDevice* owner, const TMouseEvent& e) {
  if (!IsPress(e)) return true;
  const unsigned shift = ExactShift(e);
  if (shift == ssLeft || shift == ssDouble || shift == (ssLeft | ssDouble)) {
    if (c.Source) return true;  // a connected input follows its driver
    SetValue(&c, GetValue(&c) ? LOW : HIGH);
    Recalculate(shown);
  } else if (shift == ssRight || shift == (ssRight | ssDouble)) {
    if (TCustomDevice* o = Owner(&c)) o->ToggleClampConnection(&c);
    (void)owner;
  }
  return true;
}

bool OutputMouse(TGUIDeviceLst& shown, TClamp& c, const TMouseEvent& e) {
  const unsigned shift = ExactShift(e);
  if (IsPress(e)) {
    if (shift == ssRight || shift == (ssRight | ssDouble))
      shown.OutputPanel->ToggleClampConnection(&c);
    else if (shift == (ssLeft | ssDouble))
      RenameExternalClamp(shown, c);
    return true;
  }
  if (e.Action == TMouseAction::Move && (e.Shift & ssLeft) && (e.Shift & (ssCtrl | ssShift)))
    MovePanel(shown, c, e);
  else if (e.Action == TMouseAction::Up && (e.Shift & (ssCtrl | ssShift)))
    shown.UpdateScrollRange();
  return true;
}

}  // namespace

// Top-level inputs are drivers and top-level outputs are circuit outputs. Any clamp of a
// single-clamp element, and any element output, is a driver; the remaining element inputs are
// readers.
TClampRole ClampRole(const TClamp& c) {
  if (c.IsTopLevel) return c.IsInput ? TClampRole::Driver : TClampRole::CircuitOutput;
  if (c.SingleOwner || !c.IsInput) return TClampRole::Driver;
  return TClampRole::ElementReader;
}

bool CancelConnectionDrag(TGUIDeviceLst& shown) {
  // The drop target is repainted before EndDrag clears the pointer to it.
  if (!shown.ConnectionDragActive || !shown.DraggedClamp()) return false;
  if (shown.DropTarget) shown.Ctx.Host.Invalidate(shown.DropTarget);
  EndDrag(shown);
  shown.Press = TMousePress{};
  return true;
}

bool ClampMouse(TGUIDeviceLst& shown, TClamp& c, const TMouseEvent& e) {
  TCustomDevice* owner = VisibleOwner(&c);
  // A clamp without a visible owner, or with an owner in another circuit, swallows the event
  // unhandled.
  if (!owner || owner->Circuit != &shown) return true;
  // Bringing the owner to front happens before any role handler acts on the press.
  if (IsPress(e)) BringToFront(shown, owner);
  switch (ClampRole(c)) {
    case TClampRole::Driver:
      return DriverMouse(shown, c, c.IsTopLevel ? nullptr : owner, e);
    case TClampRole::ElementReader:
      return ReaderMouse(shown, c, owner, e);
    case TClampRole::CircuitOutput:
      return OutputMouse(shown, c, e);
  }
  // Reached only for a value outside the enumeration.
  return true;
}

std::string ConnectionDescription(const TGUIDeviceLst& shown, const TClamp& driver,
                                  const TClamp& target) {
  const TMsgs& msgs = shown.Ctx.Msgs;
  // A connection from an element to a circuit output y gets no text.
  if (target.IsTopLevel && !driver.IsTopLevel) return "";
  TCustomDevice* targetOwner = VisibleOwner(&target);
  const bool toGate = targetOwner && targetOwner->IsGate();
  // The two texts from a driver x differ: one for a gate target, which names the gate and its
  // clamp, and one for any other target. Example: driver "x1" to clamp "a" of gate "G" gives
  // msgs.Get(83) + "x1  -  G.a".
  if (driver.IsTopLevel) {
    if (toGate)
      return msgs.Get(83) + driver.Caption + "  -  " + CaptionOf(targetOwner) + "." +
             target.Caption;
    return msgs.Get(81) + driver.Caption + "  -  " + msgs.Get(82) + "." + target.Caption;
  }
  return CaptionOf(VisibleOwner(&driver)) + "." + driver.Caption + "  -  " +
         CaptionOf(targetOwner) + "." + target.Caption;
}

void RenameExternalClamp(TGUIDeviceLst& shown, TClamp& c) {
  TAppContext& ctx = shown.Ctx;
  const std::string letter = c.IsInput ? "x" : "y";
  // For input 3 this is msgs.Get(80) + "x3"; for output 2 it is msgs.Get(79) + "y2".
  const std::string caption = ctx.Msgs.Get(c.IsInput ? 80 : 79) + letter + std::to_string(c.Number);
  std::string name = c.Caption;
  // The hooks are told a dialog is open for exactly the span of the query.
  shown.Hooks.SetDialogOpen(true);
  const bool ok = ctx.Host.InputQuery(caption, ctx.Msgs.Get(38), name);
  shown.Hooks.SetDialogOpen(false);
  if (!ok) return;
  // Cancelling keeps the old name; an empty answer restores the default, such as "x3".
  if (name.empty()) name = letter + std::to_string(c.Number);
  const bool changed = name != c.Caption;
  c.Caption = name;
  ctx.Host.Invalidate(&c);
  // The modified flag is set by a real change and never cleared here.
  shown.SetModified(changed || shown.Modified);
}

}  // namespace qel
