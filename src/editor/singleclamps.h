#pragma once
// The commands on single clamps: hiding them all ("Toggle Singleclamps"), and the direction
// and the view of the current or selected ones.

namespace qel {

class TGUIDeviceLst;
class TSingle;

// The current element when it is a single clamp, else null.
TSingle* CurrentSingle(const TGUIDeviceLst& shown);
// "Toggle Singleclamps" (F7): the command always changes what the user looks at.
void ToggleSingleClamps(TGUIDeviceLst& shown);
// "Toggle curr. Clampdirection": connections attach at the other edge.
void ToggleClampDirection(TGUIDeviceLst& shown);
// "Toggle curr. Clampview": full and compact view swap, and the element keeps its choice.
void ToggleClampView(TGUIDeviceLst& shown);

}  // namespace qel
