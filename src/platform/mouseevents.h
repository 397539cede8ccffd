#pragma once
// Mouse and key input for the headless control tree. The desktop program turns its toolkit's
// events into these and hands them to DispatchMouse/DispatchKey on the root of the tree; tests
// call the same functions, so every mouse behaviour is exercised without a screen.

#include <cstdint>

namespace qel {

class TControl;

enum class TMouseButton : std::uint8_t { Left, Right, Middle };

// Modifier keys and held buttons at the moment of the event, as a bit set.
enum TShiftFlag : unsigned {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64,
};
using TShiftState = unsigned;

enum class TMouseAction : std::uint8_t { Down, Move, Up, DblClick, Wheel };

struct TMouseEvent {
  TMouseAction Action = TMouseAction::Down;
  TMouseButton Button = TMouseButton::Left;
  TShiftState Shift = 0;
  // Position relative to the control that receives the event (the dispatcher converts from
  // the root's coordinates).
  int X = 0, Y = 0;
  // Wheel: steps of 120 per notch, positive away from the user.
  int WheelDelta = 0;
};

// Finds the topmost visible, enabled control under (x, y) of `root` (in root coordinates;
// later children lie above earlier ones) and returns it with the point in its coordinates.
// Returns `root` itself when no child is hit, null when the point is outside `root`.
TControl* ControlAt(TControl* root, int x, int y, int& localX, int& localY);

// Delivers a mouse event to the control under the point. While a button is held, moves and
// the release go to the control that received the press (mouse capture), as on every desktop.
// Returns the control that handled it, or null.
TControl* DispatchMouse(TControl* root, TMouseEvent event);

// Forgets the captured control (it is about to be freed, or the window lost the mouse).
void ReleaseMouseCapture();
// The control that holds the mouse capture, if any.
TControl* MouseCapture();
// Called by a control as it is freed, so the capture never points at a freed control.
void ForgetMouseCapture(const TControl* freed);

}  // namespace qel
