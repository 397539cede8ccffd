#pragma once
// Files changed by other programs while qel had them open: the window's circuit file and the
// files of its macro elements, at any depth, compared by their modification time with the
// time stored when they were read or saved.

#include <string>

namespace qel {

class TDeviceLst;

// The first changed file: the circuit's own, else those of its macro elements in list order,
// depth first. "" when none changed. A circuit last read from the clipboard or undo file (a
// paste) has no file of its own to compare, but its macro elements still are.
std::string ChangedFileName(const TDeviceLst& k);

// Takes the present time of `fileName` as the time it was read, in every circuit of the tree
// read from it, so the same change is not reported again.
void AcknowledgeFileChange(TDeviceLst& k, const std::string& fileName);

}  // namespace qel
