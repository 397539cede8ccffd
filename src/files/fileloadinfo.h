#pragma once
// TFileLoadInfo: what LoadFromFile is to read and how.

#include <string>

namespace qel {

struct TFileLoadInfo {
  // The file to read; empty for the two merge loads (paste and undo).
  std::string FileName;
  // Mark the circuit read-only (the loader also sets it for read-only files).
  bool ReadOnly = false;
  // The circuit is the nested circuit of a macro element.
  bool AsElement = false;
  // The external clamps created belong to the circuit shown in the window.
  bool TopLevel = false;
  // Read the undo file.
  bool Undo = false;
};

inline TFileLoadInfo MakeLoadInfo(std::string fileName, bool readOnly, bool asElement,
                                  bool topLevel, bool undo) {
  return {std::move(fileName), readOnly, asElement, topLevel, undo};
}

}  // namespace qel
