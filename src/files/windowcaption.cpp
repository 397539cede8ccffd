/*
 * Builds the window caption: product name, then separator and document name, then a read-only or
 * modified suffix message.
 */
#include "files/windowcaption.h"

#include "core/appcontext.h"

namespace qel {

std::string WindowCaption(const TAppContext& ctx, const std::string& documentName, bool readOnly,
                          bool modified) {
  std::string caption = ctx.Consts.Product;
  // No document: read-only is ignored, and message 14 marks changes.
  if (documentName.empty()) return modified ? caption + ctx.Msgs.Get(14) : caption;
  caption += ctx.Consts.CaptionSeparator + documentName;
  if (readOnly) return caption + ctx.Msgs.Get(12);
  return modified ? caption + ctx.Msgs.Get(13) : caption;
}

}  // namespace qel
