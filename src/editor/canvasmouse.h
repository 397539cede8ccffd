#pragma once
// The mouse on the shown circuit. The circuit installs one handler on its board and one on
// each clamp panel (AttachCanvasMouse, done by its constructor); events on elements, on their
// clamps and on the empty canvas bubble up to them (see platform/mouseevents.h), and the
// handler routes each to the role of the control under the press:
//   - a clamp: its role (clampmouse.h);
//   - an element or any of its non-clamp children: the element handler (select, Ctrl+click,
//     drag-move on the snap grid, popups, double-click on a gate or macro element);
//   - the empty board: band selection (left), panning (right), the element popup;
//   - a clamp panel itself: Set Input / giving up the current element (left), popups (right).
// Nothing is installed per element, so elements added by any path (loader, paste, insert)
// react at once. The window only calls DispatchMouse(area, event) with the shift state of the
// event: modifier keys and held buttons, the pressed button included in a press and ssDouble
// in the press of a double-click (a DblClick event counts as such a press).

#include "core/windowhooks.h"

namespace qel {

class TControl;
class TCustomDevice;
class TGUIDeviceLst;
struct TMouseEvent;

void AttachCanvasMouse(TGUIDeviceLst& shown);

// A splitter beside a clamp panel was dragged (the splitters handle their own mouse: the
// panel's width follows, at least 17): the scroll range, the panel's clamps and the modified
// mark follow.
void SplitterMoved(TGUIDeviceLst& shown, bool left);

// The handlers, reachable directly for the window and the tests; `event` is in board
// coordinates for the board handler and in the element's coordinates for the element one.
bool BoardMouse(TGUIDeviceLst& shown, const TMouseEvent& event);
bool ElementMouse(TGUIDeviceLst& shown, TControl& element, const TMouseEvent& event);

// The context menu a right press on `element` opens (and the context-menu key): change-kind
// for a gate, the element menu for a special element or single clamp, else the macro menu.
TPopupKind PopupKindOf(TCustomDevice& element);

// The shift state as the handlers compare it (modifiers and buttons, ssDouble for a
// double-click), with the pressed button added to a press.
unsigned ExactShift(const TMouseEvent& event);

}  // namespace qel
