#pragma once
// The shown circuit of a window for the canvas tests, with mouse gestures in board
// coordinates that go through the control tree exactly as the window's events do.

#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/makro.h"
#include "core/single.h"
#include "editor/guidevicelst.h"
#include "platform/mouseevents.h"
#include "session.h"

namespace qel::test {

class TCanvasSession : public TSession {
 public:
  TCanvasSession() { ReleaseMouseCapture(); }
  ~TCanvasSession() { ReleaseMouseCapture(); }

  TClamp* X() { return Circuit().InputPanel->AddClamp(true); }
  TClamp* Y() { return Circuit().OutputPanel->AddClamp(true); }
  TMAKRO* Makro(int ins, int outs, int left, int top) {
    TGUIDeviceLst& k = Circuit();
    auto* m = new TMAKRO(k.Board, Ctx, k.NextId(), "inner.qel", &k);
    m->Visible = true;
    for (int i = 0; i < ins; ++i) m->Inner->InputPanel->AddClamp(false);
    for (int i = 0; i < outs; ++i) m->Inner->OutputPanel->AddClamp(false);
    m->Left = left;
    m->Top = top;
    k.Add(m);
    m->LayOutClamps();
    m->RenewCaption();
    return m;
  }
  TSingle* Single(int left, int top) {
    TGUIDeviceLst& k = Circuit();
    auto* s = new TSingle(k.Board, Ctx, k.NextId(), &k);
    s->Visible = true;
    s->Left = left;
    s->Top = top;
    k.Add(s);
    return s;
  }

  // A mouse event at board point (x, y), delivered to the window's circuit area.
  TControl* Mouse(TMouseAction action, TMouseButton button, unsigned shift, int x, int y) {
    TMouseEvent e;
    e.Action = action;
    e.Button = button;
    e.Shift = shift;
    e.X = x + Circuit().Board->Left;
    e.Y = y + Circuit().Board->Top;
    return DispatchMouse(&Window.Area, e);
  }
  void Press(int x, int y, unsigned shift = 0, TMouseButton b = TMouseButton::Left) {
    Mouse(TMouseAction::Down, b, shift, x, y);
  }
  void MoveTo(int x, int y, unsigned shift = ssLeft) {
    Mouse(TMouseAction::Move, TMouseButton::Left, shift, x, y);
  }
  void Release(int x, int y, unsigned shift = 0, TMouseButton b = TMouseButton::Left) {
    Mouse(TMouseAction::Up, b, shift, x, y);
  }
  void Click(int x, int y, unsigned shift = 0, TMouseButton b = TMouseButton::Left) {
    Press(x, y, shift, b);
    Release(x, y, shift, b);
  }
  void Drag(int x1, int y1, int x2, int y2, unsigned shift = 0) {
    Press(x1, y1, shift);
    MoveTo((x1 + x2) / 2, (y1 + y2) / 2, ssLeft | shift);
    MoveTo(x2, y2, ssLeft | shift);
    Release(x2, y2, shift);
  }
};

}  // namespace qel::test
