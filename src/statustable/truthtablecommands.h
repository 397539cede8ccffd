#pragma once
// The commands that open the status table window: "Statustable" (F3) for the shown circuit,
// "Statustable of curr." (Ctrl+F3) and the "Statustable" entries of the gate and macro
// context menus for one element. The refusals and the question before a large table are
// boxes of the table generator.

namespace qel {

class TCustomDevice;
class TDeviceLst;
class TFormTruthTable;
class TShownDeviceLst;

// "Statustable" is enabled while the shown circuit has input and output clamps.
bool StatusTableEnabled(const TDeviceLst& shown);

// F3: the table of the shown circuit; true when the window was shown.
bool ShowCircuitStatusTable(TShownDeviceLst& shown, TFormTruthTable& form);
// Ctrl+F3 and the context menus: a gate's table from its function, or the table of the
// circuit in a macro element's file; nothing for other elements or none. "Set Input" is
// disabled in these tables.
bool ShowElementStatusTable(TShownDeviceLst& shown, TCustomDevice* element, TFormTruthTable& form);

}  // namespace qel
