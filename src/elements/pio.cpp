#include "elements/pio.h"

#include "core/clamp.h"
#include "core/clamppanel.h"
#include "platform/inifile.h"

namespace qel {

namespace {
// Bit i of the port word: its connector pin and its register bit.
const char* const PinNames[17] = {"p2",  "p3",  "p4",  "p5",  "p6",  "p7",  "p8",  "p9", "p1",
                                  "p14", "p16", "p17", "p15", "p13", "p12", "p10", "p11"};
const char* const RegisterNames[17] = {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7", "c0",
                                       "c1", "c2", "c3", "s3", "s4", "s5", "s6", "s7"};

void Label(TClampPanel& panel, int count, bool registerNames) {
  for (int i = 0; i < count && i < panel.ClampCount(); ++i)
    panel.Clamp(i)->Caption = registerNames ? RegisterNames[i] : PinNames[i];
}
}  // namespace

void TPIO::WriteKeysBefore(TIniFile&, const std::string&) const {}

void TPIO::WriteKeysAfter(TIniFile& ini, const std::string& section) const {
  ini.WriteBool(section, "clf", RegisterLabels);
}

TPIOin::TPIOin(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, bool registerLabels)
    : TPIO(owner, ctx, id, circuit, dkParInput, 17) {
  BuildClamps(1, 17);
  InputPanel().Clamp(0)->Caption = "clk";
  LabelPins(registerLabels);
  RenewCaption();
}

void TPIOin::LabelPins(bool registerNames) {
  RegisterLabels = registerNames;
  Label(OutputPanel(), 17, registerNames);
}

TPIOout::TPIOout(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit,
                 bool registerLabels)
    : TPIO(owner, ctx, id, circuit, dkParOutput, 13) {
  BuildClamps(13, 0);
  InputPanel().Clamp(12)->Caption = "clk";
  LabelPins(registerLabels);
  RenewCaption();
}

void TPIOout::LabelPins(bool registerNames) {
  RegisterLabels = registerNames;
  Label(InputPanel(), 12, registerNames);
}

}  // namespace qel
