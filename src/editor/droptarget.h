#pragma once
// The hit test of a connection being dragged: the reader clamp under its end, with the point
// snapped to where the finished connection will end.

namespace qel {

class TCustomDevice;
class TGUIDeviceLst;

// Tests the readers of the board's elements from the topmost down (skipping `dragged`, the
// element the drag started from, so a gate cannot be wired to itself directly), then the
// output clamps y. A hit moves (x, y) onto the snap point and sets DropTarget; a miss clears
// it. When the target changes, the old and the new one are repainted. Costs one look at every
// element's inputs per call.
bool FindDropTarget(TGUIDeviceLst& shown, const TCustomDevice* dragged, int& x, int& y);

}  // namespace qel
