#include "elements/sevensegments.h"

#include "platform/inifile.h"

namespace qel {

TSevenSegments::TSevenSegments(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit,
                               bool decoder)
    : TGeber(owner, ctx, id, circuit, dkSevenSegments, decoder ? 4 : 7), Decoder(decoder) {
  BuildClamps(Digits, 0);
  RenewCaption();
}

// "dig" counts the outputs, which a display has none of.
void TSevenSegments::WriteKeysAfter(TIniFile& ini, const std::string& section) const {
  ini.WriteInteger(section, "dig", 0);
  ini.WriteBool(section, "dec", Decoder);
  ini.WriteBool(section, "wcl", WideLabels);
}

}  // namespace qel
