#pragma once
// The main window's caption: the product word, then the file the window shows with " r/o"
// for a read-only file or " *" for unsaved changes.

#include <string>

namespace qel {

class TAppContext;

// "qel", "qel *", "qel-FILE", "qel-FILE *" or "qel-FILE r/o". A read-only file never shows
// the modified mark: it cannot be saved under its own name anyway.
std::string WindowCaption(const TAppContext& ctx, const std::string& documentName, bool readOnly,
                          bool modified);

}  // namespace qel
