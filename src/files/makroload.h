#pragma once
// Macro elements made from circuit files: where the file is looked up, the refusal of a file
// that would contain itself and the reset pulse of the nested circuit.

#include <string>

namespace qel {

class TControl;
class TDeviceLst;
class TMAKRO;

// Creates a macro element from `fileName` as a child of `owner`, for circuit `k` (the caller
// adds it to the list). Returns null when the creation was abandoned: an empty file name
// (status field 0 says so) or a file that would contain itself (an error box says so); a load
// in progress stops there. A file that cannot be read still gives an element, with an empty
// nested circuit.
TMAKRO* CreateMakro(TControl* owner, TDeviceLst& k, int id, const std::string& fileName);

// The macro file lookup: `fileName` itself when it exists and names a folder, else the first of
// the folder of the shown circuit, the project, library and project library folders, the
// program folder and `alsoIn` that holds a file of that name (in any letter case). "" when
// none does.
std::string FindMakroFile(const TDeviceLst& k, const std::string& fileName,
                          const std::string& alsoIn = std::string());

// Some macro element of `k`, at any depth, was made from `fileName` (compared without case).
bool ContainsElementFile(const TDeviceLst& k, const std::string& fileName);

}  // namespace qel
