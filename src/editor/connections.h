#pragma once
// The connection picture of the shown circuit. Connections are stored only on their readers,
// so every redraw recomputes one straight segment per connection from the model: from the
// driver's end at its element's right edge (or the board's left edge for an input clamp x) to
// the reader's end at its element's left edge (or the board's right edge for an output clamp
// y), coloured by the level it carries.
//
// Collection order (which positions in the line cache compare against each other):
//   1. input clamps x in panel order, each with its element readers in list order;
//   2. elements A in list order, each with the readers of its outputs: by reading element B in
//      list order, then A's output, then the reader's position on B;
//   3. output clamps y driven by an element output, in panel order;
//   4. output clamps y driven by an input clamp x, in panel order.
// The collection marks every driver with its group once and walks every reader once, then
// sorts the readers by group with a counting sort: it costs O(elements + clamps), where
// pairing every element with every other would be quadratic.

#include "editor/linecache.h"

namespace qel {

class TClamp;
class TGUIDeviceLst;

// The segments of the current connections in collection order, with geometry and colours.
void CollectConnections(TGUIDeviceLst& shown, TLineCache& out);

// The ends of a connection between `driver` and `reader` on the shown circuit, and its colour.
TSegment MakeSegment(const TGUIDeviceLst& shown, const TClamp* driver, const TClamp* reader);
// Where a connection dragged from `driver` starts, in board coordinates (an input clamp x:
// the board's left edge).
void DragStartPoint(const TGUIDeviceLst& shown, const TClamp* driver, int& x, int& y);

}  // namespace qel
