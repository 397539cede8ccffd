#pragma once
// The selection of the shown circuit: one current element (the target of single-element
// commands, drawn highlighted) and any number of elements marked Selected. Commands on the
// selection take the marked elements when any other than the current one is marked, else the
// current element alone (TGUIDeviceLst::OthersSelected).

#include <string>

#include "platform/control.h"

namespace qel {

class TCustomDevice;
class TGUIDeviceLst;
struct TRect;

// The background of an element by its selection state and class.
TColor DeviceColor(const TGUIDeviceLst& shown, const TCustomDevice* device);

// Makes `device` (or none) current: brings it to the front, repaints the previous and the new
// one, describes it in status field 0, redraws the connections and scrolls it into view.
void SelectDevice(TGUIDeviceLst& shown, TCustomDevice* device);
// "Select all": every element is marked.
void SelectAll(TGUIDeviceLst& shown);
// The band: marks exactly the elements the rectangle (any two corners) touches.
void SelectInRect(TGUIDeviceLst& shown, const TRect& band);
// The first element in list order with `id` becomes current and is scrolled into view.
// Returns false when there is none.
bool SelectById(TGUIDeviceLst& shown, int id);
// "Find...": asks for an element number; a visible element with it becomes current.
void FindElementCommand(TGUIDeviceLst& shown);
// "Send to Background": the current element goes behind all others (the list order stays).
void SendToBackground(TGUIDeviceLst& shown);
// Puts an element above all others on the board.
void BringToFront(TGUIDeviceLst& shown, TCustomDevice* device);
// Status field 0 describes the current element ("#3 nand", "#4 12 adder", ...); unchanged
// when there is none.
void DescribeCurrent(TGUIDeviceLst& shown);
// Scrolls the circuit area so that `device` is in view.
void ScrollIntoView(TGUIDeviceLst& shown, const TCustomDevice* device);

}  // namespace qel
