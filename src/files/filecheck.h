#pragma once
// A look at a file before it replaces the window's circuit: a folder, a picture or any other
// binary file would load as an empty circuit under that name, and a later Save would then
// overwrite it with a circuit.

#include <string>

namespace qel {

class TAppContext;

// Why `path` cannot be opened as a circuit file, as the text of an error box; "" when it may
// be loaded. A missing file passes (the loader reports it), and so does an empty file (a new,
// empty circuit). A file is refused when it is a folder or something else that is no regular
// file, cannot be read, holds NUL bytes, or has content but no "[section]" line.
std::string CircuitFileProblem(const TAppContext& ctx, const std::string& path);

}  // namespace qel
