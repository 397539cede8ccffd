#include "editor/canvasmouse.h"

#include <algorithm>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/inputwords.h"
#include "core/makro.h"
#include "core/nor.h"
#include "editor/canvas.h"
#include "editor/clampmouse.h"
#include "editor/gatekind.h"
#include "editor/guidevicelst.h"
#include "editor/selection.h"
#include "elements/schieber.h"
#include "platform/mouseevents.h"

namespace qel {

namespace {

constexpr unsigned ShiftMask = ssShift | ssAlt | ssCtrl | ssLeft | ssRight | ssMiddle | ssDouble;

bool IsPress(const TMouseEvent& e) {
  return e.Action == TMouseAction::Down || e.Action == TMouseAction::DblClick;
}

// The element on the board that `c` belongs to (itself or an ancestor), or null.
TCustomDevice* ElementOf(const TGUIDeviceLst& shown, TControl* c) {
  while (c && c->Parent() != shown.Board) c = c->Parent();
  TCustomDevice* d = c ? c->AsDevice() : nullptr;
  return d && d->Circuit == &shown && (d->IsGate() || d->IsMakro()) ? d : nullptr;
}

// The point (x, y) of `from`'s coordinates in those of `to` (both in the circuit area).
void Translate(const TControl* from, const TControl* to, int& x, int& y) {
  for (const TControl* c = from; c && c->Parent(); c = c->Parent()) {
    x += c->Left;
    y += c->Top;
  }
  for (const TControl* c = to; c && c->Parent(); c = c->Parent()) {
    x -= c->Left;
    y -= c->Top;
  }
}

void StopInspecting(TControl& element) {
  TCustomDevice* d = element.AsDevice();
  if (d && (d->Kind == dkShiftRegister || d->Kind == dkRam) && d->IsMakro() &&
      static_cast<TMAKRO*>(d)->IsGeber())
    static_cast<TSchieber*>(d)->Inspecting = false;
}

// The shift register or RAM whose bit grid `c` is, or null.
TSchieber* GridOwner(const TGUIDeviceLst& shown, TControl* c) {
  TCustomDevice* d = ElementOf(shown, c);
  if (!d || (d->Kind != dkShiftRegister && d->Kind != dkRam) || !static_cast<TMAKRO*>(d)->IsGeber())
    return nullptr;
  auto* s = static_cast<TSchieber*>(d);
  return s->WordGrid == c ? s : nullptr;
}

// The mouse on a bit grid, at (x, y) of the grid: a double click inverts the bit under it, the
// right button shows the word under it in the element's status line; the rest goes on to the
// element's own handling (select, move). True when the grid took the event.
bool GridMouse(TSchieber& s, const TMouseEvent& e, int x, int y) {
  const bool rightHeld = (e.Shift & ssRight) != 0;
  switch (e.Action) {
    case TMouseAction::DblClick:
      if (e.Button == TMouseButton::Left) {
        s.GridDoubleClick(x, y);
        return true;
      }
      return !s.GridMouseDown(e.Button == TMouseButton::Right, x, y);
    case TMouseAction::Down:
      return !s.GridMouseDown(e.Button == TMouseButton::Right, x, y);
    case TMouseAction::Move:
      return !s.GridMouseMove(rightHeld, x, y);
    case TMouseAction::Up:
      return !s.GridMouseUp(rightHeld && e.Button != TMouseButton::Right, x, y);
    default:
      return false;
  }
}

// The target of a move or release: the control pressed, unless it may have been freed since.
TControl* PressedTarget(TGUIDeviceLst& shown) {
  if (!shown.Press.Active || shown.Press.FreeMark != shown.Ctx.FreeCount) return nullptr;
  return shown.Press.Target;
}

// Routes an event that reached `root` (the board or a clamp panel), in root coordinates.
bool Route(TGUIDeviceLst& shown, TControl& root, TMouseEvent event) {
  TControl* target = nullptr;
  if (IsPress(event)) {
    int lx = 0, ly = 0;
    target = ControlAt(&root, event.X, event.Y, lx, ly);
    if (!target) target = &root;
    shown.Press = {target, shown.Ctx.FreeCount, true};
  } else if (event.Action == TMouseAction::Wheel) {
    MouseWheel(shown, event.WheelDelta);
    return true;
  } else {
    target = PressedTarget(shown);
    if (event.Action == TMouseAction::Up) shown.Press = TMousePress{};
    if (!target) {
      if (event.Action == TMouseAction::Up) {
        // The pressed control went away meanwhile: end whatever the press started.
        shown.ConnectionDragActive = false;
        shown.DragClamp = nullptr;
        shown.DropTarget = nullptr;
        shown.ElementDrag = false;
        shown.BandActive = shown.BandDrawn = false;
      }
      // Hovering without a press: only the board's own moves matter (none without a button).
      return true;
    }
  }
  if (TSchieber* s = GridOwner(shown, target)) {
    int gx = event.X, gy = event.Y;
    Translate(&root, target, gx, gy);
    if (GridMouse(*s, event, gx, gy)) return true;
  }
  // Board coordinates for clamps and the board, element coordinates for elements.
  int bx = event.X, by = event.Y;
  Translate(&root, shown.Board, bx, by);
  if (auto* clamp = dynamic_cast<TClamp*>(target)) {
    TMouseEvent e = event;
    e.X = bx;
    e.Y = by;
    return ClampMouse(shown, *clamp, e);
  }
  if (TCustomDevice* element = ElementOf(shown, target)) {
    TMouseEvent e = event;
    e.X = bx - element->Left;
    e.Y = by - element->Top;
    return ElementMouse(shown, *element, e);
  }
  if (&root == shown.Board) {
    TMouseEvent e = event;
    e.X = bx;
    e.Y = by;
    return BoardMouse(shown, e);
  }
  // A clamp panel itself, or its caption.
  auto* panel = static_cast<TClampPanel*>(&root);
  const unsigned shift = ExactShift(event);
  if (IsPress(event) && shift == ssLeft) {
    if (TInputWords* words = shown.Hooks.InputWords()) words->ClickPanel(*panel);
  } else if (IsPress(event) && shift == ssRight) {
    shown.Hooks.Popup(panel->IsInputPanel ? TPopupKind::InputClamp : TPopupKind::OutputClamp,
                      nullptr);
  }
  return true;
}

}  // namespace

TPopupKind PopupKindOf(TCustomDevice& element) {
  if (element.IsGate()) return TPopupKind::ChangeKind;
  TMAKRO* m = element.AsMakro();
  return m && !m->IsPlainMakro() ? TPopupKind::Element : TPopupKind::Makro;
}

unsigned ExactShift(const TMouseEvent& e) {
  unsigned s = e.Shift & ShiftMask;
  if (IsPress(e)) {
    if (e.Button == TMouseButton::Left) s |= ssLeft;
    if (e.Button == TMouseButton::Right) s |= ssRight;
    if (e.Button == TMouseButton::Middle) s |= ssMiddle;
    if (e.Action == TMouseAction::DblClick) s |= ssDouble;
  }
  return s;
}

void AttachCanvasMouse(TGUIDeviceLst& shown) {
  TGUIDeviceLst* k = &shown;
  shown.Board->SetOnMouse([k](TControl& self, const TMouseEvent& e) { return Route(*k, self, e); });
  shown.InputPanel->SetOnMouse(shown.Board->OnMouse());
  shown.OutputPanel->SetOnMouse(shown.Board->OnMouse());
  auto splitter = [k](bool left) {
    // The grab point in area coordinates and the panel width when the drag began.
    struct TGrab {
      int X = 0, Width = 0;
      bool Active = false;
      bool Moved = false;
    };
    return [k, left, grab = TGrab{}](TControl& self, const TMouseEvent& e) mutable {
      TClampPanel* panel = left ? k->InputPanel : k->OutputPanel;
      const int x = self.Left + e.X;
      if (IsPress(e) && e.Button == TMouseButton::Left) {
        grab = {x, panel->Width, true, false};
      } else if (grab.Active && ((e.Action == TMouseAction::Move && (e.Shift & ssLeft)) ||
                                 (e.Action == TMouseAction::Up && !grab.Moved))) {
        // A release without a move before it (a quick flick) counts where it happens.
        grab.Moved = grab.Moved || e.Action == TMouseAction::Move;
        const int delta = left ? x - grab.X : grab.X - x;
        const int width = std::max(grab.Width + delta, 17);
        if (width != panel->Width) {
          panel->Width = width;
          LayOutView(*k);
        }
      }
      if (e.Action == TMouseAction::Up && grab.Active) {
        grab.Active = false;
        SplitterMoved(*k, left);
      }
      return true;
    };
  };
  shown.LeftSplitter->SetOnMouse(splitter(true));
  shown.RightSplitter->SetOnMouse(splitter(false));
}

void SplitterMoved(TGUIDeviceLst& shown, bool left) {
  shown.UpdateScrollRange();
  TClampPanel* panel = left ? shown.InputPanel : shown.OutputPanel;
  if (!left) SetScrollPos(shown, MaxScrollX(shown), shown.ScrollY);
  panel->LayOut();
  shown.SetModified(true);
  shown.DrawConnections();
}

bool BoardMouse(TGUIDeviceLst& shown, const TMouseEvent& e) {
  const unsigned shift = ExactShift(e);
  THost& host = shown.Ctx.Host;
  if (IsPress(e)) {
    shown.ElementDrag = false;
    shown.BandDrawn = false;
    shown.BandRect = {e.X, e.Y, e.X, e.Y};
    if (shift == ssLeft) {
      shown.UnselectAll();
      if (!shown.Current && shown.Previous) SelectDevice(shown, shown.Previous);
      shown.BandActive = true;
    } else if (shift == ssRight) {
      shown.Hooks.Popup(TPopupKind::Element, nullptr);
    }
    host.Invalidate(shown.LinePaintBox);
  } else if (e.Action == TMouseAction::Move) {
    if (shift == ssLeft && shown.BandActive) {
      shown.BandRect.Right = e.X;
      shown.BandRect.Bottom = e.Y;
      shown.BandDrawn = true;
      SelectInRect(shown, shown.BandRect);
      host.Invalidate(shown.LinePaintBox);
    } else if (shift == ssRight) {
      // The grabbed point stays under the mouse: the view moves by what the mouse moved.
      SetScrollPos(shown, shown.ScrollX + shown.BandRect.Left - e.X,
                   shown.ScrollY + shown.BandRect.Top - e.Y);
    }
  } else if (e.Action == TMouseAction::Up) {
    shown.ElementDrag = false;
    shown.BandDrawn = false;
    shown.BandActive = false;
    host.Invalidate(shown.LinePaintBox);
  }
  return true;
}

bool ElementMouse(TGUIDeviceLst& shown, TControl& control, const TMouseEvent& e) {
  TCustomDevice* d = control.AsDevice();
  if (!d || d->Circuit != &shown) return false;
  const unsigned shift = ExactShift(e);
  const bool active = shown.Hooks.ApplicationActive();
  if (IsPress(e)) {
    if (shown.ViewBusy || !active) return true;
    shown.ElementDrag = shift == ssLeft;
    StopInspecting(*d);
    shown.DownX = e.X;
    shown.DownY = e.Y;
    BringToFront(shown, d);
    if (shift == (ssLeft | ssCtrl) || shift == (ssLeft | ssCtrl | ssDouble)) {
      d->SetSelected(!d->Selected);
      if (d != shown.Current) {
        if (shown.Current && d->Selected)
          shown.Current->SetSelected(true);
        else if (!shown.Current)
          SelectDevice(shown, d);
      }
      shown.Hooks.SelectionChanged();
    } else {
      SelectDevice(shown, d);
      if (!d->Selected) shown.UnselectAll();
    }
    shown.ConnectionDragActive = false;
    TMAKRO* m = d->AsMakro();
    if (shift == ssRight) shown.Hooks.Popup(PopupKindOf(*d), d);
    if (shift == (ssLeft | ssDouble) && m && m->IsPlainMakro())
      shown.Hooks.OpenInNewWindow(m->FileName);
    // A double-click on a gate cycles its kind, after the ordinary click handling.
    if (TNOR* g = d->AsGate(); g && (shift & ssDouble)) CycleGateKind(shown, *g);
    return true;
  }
  if (e.Action == TMouseAction::Move) {
    if (!shown.ElementDrag || !(shift & ssLeft) || shown.ViewBusy || !active) return true;
    int minLeft = d->Left, minTop = d->Top;
    for (const TCustomDevice* s : shown.Items())
      if (s->Selected) {
        minLeft = std::min(minLeft, s->Left);
        minTop = std::min(minTop, s->Top);
      }
    if (e.X == shown.DownX && e.Y == shown.DownY) return true;
    int dx = e.X - shown.DownX, dy = e.Y - shown.DownY;
    if (minLeft + dx <= 0) dx = 1 - minLeft;
    if (minTop + dy <= 0) dy = 1 - minTop;
    MoveSelection(shown, dx, dy);
    return true;
  }
  if (e.Action == TMouseAction::Up) {
    shown.ElementDrag = false;
    if (shown.ViewBusy || !active) return true;
    StopInspecting(*d);
    shown.ViewBusy = true;
    shown.UpdateScrollRange();
    shown.ViewBusy = false;
  }
  return true;
}

}  // namespace qel
