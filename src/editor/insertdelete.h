#pragma once
// Inserting an element of a given kind and deleting the selection of the shown circuit.

#include <cstdint>

namespace qel {

class TCustomDevice;
class TGUIDeviceLst;

// Inserts a gate (kinds 0..4) or a special element (6..14) with the defaults of a new element
// in the middle of the visible area, 32 pixels above its centre, and makes it current. Other
// kinds (macro elements come from files) insert nothing and return null.
TCustomDevice* InsertDevice(TGUIDeviceLst& shown, std::uint8_t kind);
// Places a new element in the middle of the visible area, 32 pixels above its centre.
void PlaceNewElement(TGUIDeviceLst& shown, TCustomDevice* device);
// The kind "Ins." inserts: that of the current element when it can be inserted, else nor.
std::uint8_t InsertKindOfCurrent(const TGUIDeviceLst& shown);

// "Del.": hands the deletion to the worker, which runs DeleteSelection once no settle,
// connection redraw or special element is busy.
void SubmitDeleteSelection(TGUIDeviceLst& shown);
// The worker's delete job: removes the marked elements (or the current one when no other is
// marked), writing the undo file first. Returns the number of elements removed.
int DeleteSelection(TGUIDeviceLst& shown);

}  // namespace qel
