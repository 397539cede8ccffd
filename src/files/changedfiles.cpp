/*
 * Walks a circuit and, recursively, the inner circuit of each of its macro elements.
 * ChangedFileName compares each file's present modification time with the FileAge stored in its
 * circuit. AcknowledgeFileChange writes the present time into FileAge wherever that file name
 * occurs.
 */
#include "files/changedfiles.h"

#include <cstdint>

#include "core/appcontext.h"
#include "core/devicelst.h"
#include "core/makro.h"
#include "platform/fileio.h"

namespace qel {

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Clipboard and undo buffers are recognised only by the ending of FileName: a dot followed by the
// clipboard or undo extension.
bool IsBufferFile(const TDeviceLst& k) {
  const TLangConsts& c = k.Ctx.Consts;
  return EndsWith(k.FileName, "." + c.ClipboardExtension) ||
         EndsWith(k.FileName, "." + c.UndoExtension);
}

}  // namespace

std::string ChangedFileName(const TDeviceLst& k) {
  // Only a later time is a change; an equal or earlier FileTime is not. An empty FileName skips
  // this check, but the macro elements below are still searched.
  if (!k.FileName.empty() && !IsBufferFile(k) && FileTime(k.FileName) > k.FileAge)
    return k.FileName;
  // The tree is as deep as the macro nesting, which the loader keeps finite (no file
  // contains itself); each circuit is visited once.
  for (const TCustomDevice* d : k.Items()) {
    if (!d->IsMakro()) continue;
    const TMAKRO* m = static_cast<const TMAKRO*>(d);
    if (!m->Inner) continue;
    // Depth first: a changed file anywhere inside the first macro wins over a macro listed after
    // it.
    std::string name = ChangedFileName(*m->Inner);
    if (!name.empty()) return name;
  }
  return "";
}

void AcknowledgeFileChange(TDeviceLst& k, const std::string& fileName) {
  // The time is narrowed to the 32-bit FileAge that ChangedFileName compares with.
  if (k.FileName == fileName) k.FileAge = static_cast<std::int32_t>(FileTime(fileName));
  // The walk does not stop at the first match, because one file can be the inner circuit of
  // several macros at different depths.
  for (TCustomDevice* d : k.Items())
    if (d->IsMakro() && static_cast<TMAKRO*>(d)->Inner)
      AcknowledgeFileChange(*static_cast<TMAKRO*>(d)->Inner, fileName);
}

}  // namespace qel
