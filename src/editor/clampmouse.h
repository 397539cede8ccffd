#pragma once
// The mouse on the clamps of the shown circuit, by role:
//   - driver (gate and element outputs, the circuit's input clamps x, every clamp of a single
//     clamp element): a left press starts dragging a connection, moves draw the rubber band
//     and look for a drop target, the release connects; a click without a drag flips an
//     input clamp x or an output of a special element or single clamp;
//   - element reader (gate and element inputs): a left click flips an unconnected input, the
//     right button parks or restores its connection;
//   - circuit output (the clamps y): the right button parks or restores, a double-click
//     renames.
// Ctrl or Shift with the left button on an external clamp moves its panel instead.

#include <string>

namespace qel {

class TClamp;
class TGUIDeviceLst;
struct TMouseEvent;

enum class TClampRole { Driver, ElementReader, CircuitOutput };

TClampRole ClampRole(const TClamp& clamp);

// `event` carries the point in board coordinates.
bool ClampMouse(TGUIDeviceLst& shown, TClamp& clamp, const TMouseEvent& event);
// Escape during a connection drag: the rubber band goes, and the rest of the press (moves,
// the release) does nothing. False when no connection is being dragged.
bool CancelConnectionDrag(TGUIDeviceLst& shown);

// The text status field 0 shows for a new connection from `driver` to `target` ("" for none).
std::string ConnectionDescription(const TGUIDeviceLst& shown, const TClamp& driver,
                                  const TClamp& target);

// Asks for a new name of an external clamp of the shown circuit.
void RenameExternalClamp(TGUIDeviceLst& shown, TClamp& clamp);

}  // namespace qel
