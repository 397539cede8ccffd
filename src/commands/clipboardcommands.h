#pragma once
// Cut, Copy, Paste and Undo. They work through two files beside the program, the clipboard
// file (the last copied selection, positions relative to its top-left element) and the undo
// file (the elements last deleted, at their places), so a selection copied in one window can
// be pasted in any other window of any running instance. Both files are replaced by renaming
// a complete new file over them, so a window reading one never sees half a file.

namespace qel {

class TCircuitWindow;
class TGUIDeviceLst;

// "Cut" and "Copy": an element is current or selected.
bool CutCopyEnabled(const TGUIDeviceLst& k);
// "Paste" and "Undo" are the window's PasteEnabled and UndoEnabled.

// Writes the undo and the clipboard file, then hands the deletion to the worker (job 1).
void CutCommand(TCircuitWindow& window);
// Writes the clipboard file.
void CopyCommand(TCircuitWindow& window);
// Adds the clipboard's elements in the middle of the circuit area, selected.
void PasteCommand(TCircuitWindow& window);
// Brings the elements of the undo file back at their places, selected; "Undo" is then
// disabled until the next deletion.
void UndoCommand(TCircuitWindow& window);

}  // namespace qel
