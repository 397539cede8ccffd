#include "platform/mouseevents.h"

#include "platform/control.h"

namespace qel {

namespace {
// The control that got the last press while its button is held. Cleared when it is freed
// (TControl's destructor) so a handler that deletes the element under the mouse is safe.
TControl* gCapture = nullptr;
}  // namespace

TControl* ControlAt(TControl* root, int x, int y, int& localX, int& localY) {
  if (!root || !root->Visible || x < 0 || y < 0 || x >= root->Width || y >= root->Height)
    return nullptr;
  TControl* hit = root;
  int lx = x, ly = y;
  for (;;) {
    TControl* next = nullptr;
    const auto& kids = hit->Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      TControl* c = *it;
      if (c->Visible && c->Enabled && lx >= c->Left && ly >= c->Top && lx < c->Left + c->Width &&
          ly < c->Top + c->Height) {
        next = c;
        break;
      }
    }
    if (!next) break;
    lx -= next->Left;
    ly -= next->Top;
    hit = next;
  }
  localX = lx;
  localY = ly;
  return hit;
}

namespace {
// (x, y) of the root's coordinates in the coordinates of `target`.
void ToLocal(const TControl* root, const TControl* target, int& x, int& y) {
  for (const TControl* c = target; c && c != root; c = c->Parent()) {
    x -= c->Left;
    y -= c->Top;
  }
}
}  // namespace

TControl* DispatchMouse(TControl* root, TMouseEvent event) {
  TControl* target = nullptr;
  const bool captured =
      gCapture && (event.Action == TMouseAction::Move || event.Action == TMouseAction::Up);
  if (captured) {
    target = gCapture;
    ToLocal(root, target, event.X, event.Y);
  } else {
    int lx = 0, ly = 0;
    target = ControlAt(root, event.X, event.Y, lx, ly);
    if (!target) return nullptr;
    event.X = lx;
    event.Y = ly;
  }
  if (event.Action == TMouseAction::Down) gCapture = target;
  if (event.Action == TMouseAction::Up) gCapture = nullptr;
  // Bubble up the parent chain until a control handles it; the point follows.
  for (TControl* c = target; c; c = c->Parent()) {
    if (c->HandleMouse(event)) return c;
    if (c == root) break;
    event.X += c->Left;
    event.Y += c->Top;
  }
  return nullptr;
}

void ReleaseMouseCapture() { gCapture = nullptr; }
TControl* MouseCapture() { return gCapture; }

void ForgetMouseCapture(const TControl* freed) {
  if (gCapture == freed) gCapture = nullptr;
}

}  // namespace qel
