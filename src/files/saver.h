#pragma once
// SaveToFile: the one writer of qel-Files — the circuit file, or with an empty name the
// clipboard file, or with `undo` the undo file (the selection only, ids shifted).

#include <string>

namespace qel {

class TShownDeviceLst;

// True when the file was written (or there was nothing to write). A failed write leaves the
// old file as it was, shows the error and returns false. The previous file is kept as
// FILE.bak when backups are on.
bool SaveToFile(TShownDeviceLst& k, const std::string& fileName, bool undo);

}  // namespace qel
