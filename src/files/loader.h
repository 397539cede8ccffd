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
  // The file holds more elements than a circuit may have: the error box was shown and the
  // circuit is unchanged.
  Refused,
  // An element could not be created (a macro with an empty file name, or one that would
  // contain itself); the load stopped there. What was read before stays, unconnected, and the
  // circuit is usable. A load that wanted this circuit as a macro element stops too. A window
  // circuit that stopped so is marked read-only: it must not replace its file unasked.
  Stopped,
};

TLoadResult LoadCircuit(TDeviceLst& k, TFileLoadInfo info);
// True when the file existed and was read (maybe not to its end: see Stopped).
inline bool LoadFromFile(TDeviceLst& k, TFileLoadInfo info) {
  const TLoadResult result = LoadCircuit(k, std::move(info));
  return result == TLoadResult::Read || result == TLoadResult::Stopped;
}

// The clipboard and undo files beside the program.
std::string ClipboardFileName(const TDeviceLst& k);
std::string UndoFileName(const TDeviceLst& k);

}  // namespace qel
