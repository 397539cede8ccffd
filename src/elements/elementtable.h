#pragma once
// The one table from a special element's kind to its class: new elements get the defaults of
// their kind, loaded ones their stored settings.

#include <cstdint>
#include <string>

namespace qel {

class TControl;
class TDeviceLst;
class TGeber;
class TIniFile;

// Kinds 6..11, 13 and 14; null for any other kind. With `ini`, the settings come from its
// section `section` (with the file's defaults), else from the defaults of a new element.
TGeber* CreateSpecialElement(std::uint8_t kind, TControl* owner, TDeviceLst& k, int id,
                             const TIniFile* ini = nullptr, const std::string& section = "");

}  // namespace qel
