#pragma once
// LoadFromFile: the one reader of qel-Files. A plain load replaces the window's circuit, an
// element load fills a macro element's nested circuit, and the two merge loads add the
// elements of the clipboard or undo file to the window's circuit.

#include <string>

#include "files/fileloadinfo.h"

namespace qel {

class TDeviceLst;

enum class TLoadResult {
  // The file was read.
  Read,
  // The file does not exist (or is no regular file): the error box was shown and the circuit
  // is unchanged.
  Missing,
  // An element could not be created (a macro with an empty file name, or one that would
  // contain itself); the load stopped there. What was read before stays, unconnected, and the
  // circuit is usable. A load that wanted this circuit as a macro element stops too.
  Stopped,
};

TLoadResult LoadCircuit(TDeviceLst& k, TFileLoadInfo info);
// True when the file existed and was read.
inline bool LoadFromFile(TDeviceLst& k, TFileLoadInfo info) {
  return LoadCircuit(k, std::move(info)) != TLoadResult::Missing;
}

// The clipboard and undo files beside the program.
std::string ClipboardFileName(const TDeviceLst& k);
std::string UndoFileName(const TDeviceLst& k);

}  // namespace qel
