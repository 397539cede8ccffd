#pragma once
// Deleting the selection of the shown circuit, as the worker's job 1 (after "Del." or "Cut"):
// the elements go to the undo file first, so "Undo" can bring them back.

namespace qel {

class TGUIDeviceLst;

// Removes the selected elements when another than the current one is selected, else the
// current element alone; the undo file is written before. The last remaining element becomes
// current and the circuit is marked modified. True when something was removed.
bool RemoveSelectedElements(TGUIDeviceLst& k);

}  // namespace qel
