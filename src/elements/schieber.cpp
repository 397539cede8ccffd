#include "elements/schieber.h"

#include <algorithm>

#include "core/clamp.h"
#include "core/clamppanel.h"
#include "platform/inifile.h"

namespace qel {

TSchieber::TSchieber(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit,
                     std::uint8_t kind, int digits, std::string dataFile, int style, int depth)
    : TGeber(owner, ctx, id, circuit, kind, digits),
      DataFileName(std::move(dataFile)),
      Style(style),
      Depth(depth >= 1 && depth <= 64 ? depth : 1) {
  Width = 64;
}

TSchieber::TSchieber(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, int digits,
                     bool additionalMemory, std::string dataFile, int style, int depth)
    : TSchieber(owner, ctx, id, circuit, dkShiftRegister, digits, std::move(dataFile), style,
                depth) {
  AdditionalMemory = additionalMemory;
  // Fewer than four inputs would leave no room for the control inputs.
  Digits = std::max(Digits, MinDigits);
  BuildClamps(Digits, Digits - 3);
  NameControlClamps();
  RenewCaption();
}

void TSchieber::NameControlClamps() {
  TClampPanel& in = InputPanel();
  const int n = in.ClampCount();
  for (int i = 0; i < n; ++i) in.Clamp(i)->Caption = "x" + std::to_string(i);
  if (n < 3) return;
  in.Clamp(n - 3)->Caption = "c/d";
  in.Clamp(n - 2)->Caption = "r/w";
  in.Clamp(n - 1)->Caption = "clk";
}

void TSchieber::WriteKeysBefore(TIniFile& ini, const std::string& section) const {
  ini.WriteString(section, "dfile", DataFileName);
  ini.WriteInteger(section, "style", Style);
  if (Kind == dkShiftRegister) ini.WriteBool(section, "addmem", AdditionalMemory);
}

void TSchieber::WriteKeysAfter(TIniFile& ini, const std::string& section) const {
  ini.WriteInteger(section, "dig", Digits);
  ini.WriteInteger(section, "mem", static_cast<std::int16_t>(Depth));
  ini.WriteBool(section, "wcl", WideLabels);
}

}  // namespace qel
