#pragma once
// The commands that add a macro element from a circuit file to the shown circuit
// ("Load Element...", "Load last").

#include <string>

namespace qel {

class TGUIDeviceLst;

// Adds a macro element from `fileName` to the shown circuit and makes it current; returns its
// id, or -1 when the creation was abandoned.
int AddElementFromFile(TGUIDeviceLst& shown, const std::string& fileName);

// "Load Element...": asks for a file and adds it as a macro element.
void LoadElementCommand(TGUIDeviceLst& shown);
// "Load last": adds another element from the last file (or the current macro's file).
void LoadLastCommand(TGUIDeviceLst& shown);

}  // namespace qel
