/*
 * Builds the parallel-port elements and moves words between their clamps and the port. The shared
 * constructor fixes the width and remembers the border colour. Each subclass constructor creates
 * its clamps with BuildClamps and only then calls SetUpPio, which needs those clamps to label
 * them. On every clock edge PortReady is checked first. The input element then packs three
 * registers into one 17-bit word, and the output element splits its input word over two registers.
 */
#include "elements/pio.h"

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/devicelst.h"
#include "platform/inifile.h"
#include "platform/portlib.h"

namespace qel {

namespace {
constexpr int PioWidth = 64;
constexpr int BarTop = 49;
constexpr int BarHeight = 14;

// Bit i of the port word: its connector pin and its register bit.
const char* const PinNames[17] = {"p2",  "p3",  "p4",  "p5",  "p6",  "p7",  "p8",  "p9", "p1",
                                  "p14", "p16", "p17", "p15", "p13", "p12", "p10", "p11"};
// Parallel to PinNames: entry i names the same port bit, so either table can label clamp i.
const char* const RegisterNames[17] = {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7", "c0",
                                       "c1", "c2", "c3", "s3", "s4", "s5", "s6", "s7"};

// Stops at the panel's clamp count as well as at `count`, so a panel with fewer clamps is never
// indexed past its end.
void Label(TClampPanel& panel, int count, bool registerNames) {
  for (int i = 0; i < count && i < panel.ClampCount(); ++i)
    panel.Clamp(i)->Caption = registerNames ? RegisterNames[i] : PinNames[i];
}
}  // namespace

TPIO::TPIO(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, std::uint8_t kind,
           int digits)
    : TGeber(owner, ctx, id, circuit, kind, digits),
      Port(&DefaultPortLibrary()),
      fNormalBorder(BorderColor) {
  Width = PioWidth;
}

void TPIO::SetUpPio(int barLeft, int message, bool registerLabels) {
  RenewCaption();
  CaptionLabel->Left = 0;
  CaptionLabel->Width = Width;
  if (Circuit && Circuit->Shown) {
    TCustomDevice* bar = Inner->Board;
    // The nested circuit's board serves as the caption bar, 33 pixels narrower than the element.
    bar->SetBounds(barLeft, BarTop, Width - 33, BarHeight);
    bar->Caption = Ctx.Msgs.Get(message);
    bar->SetFontColor(clWhite);
    bar->Visible = true;
  }
  ShowPortState();
  LabelPins(false);
  LabelPins(registerLabels);
}

void TPIO::SetPort(TPortLibrary* port) {
  Port = port ? port : &DefaultPortLibrary();
  ShowPortState();
}

void TPIO::ShowPortState() {
  const bool available = Port->Available();
  Inner->Board->Color = available ? clGray : clRed;
  BorderColor = available ? fNormalBorder : clRed;
  if (Circuit && Circuit->Shown) Ctx.Host.Invalidate(this);
}

bool TPIO::PortReady() const noexcept {
  if (!Port->Available() || Ctx.Loading) return false;
  return !(Ctx.Shown && Ctx.Shown->fJustClearing);
}

void TPIO::WriteKeysBefore(TIniFile&, const std::string&) const {}

void TPIO::WriteKeysAfter(TIniFile& ini, const std::string& section) const {
  ini.WriteBool(section, "clf", RegisterLabels);
}

TPIOin::TPIOin(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, bool registerLabels)
    : TPIO(owner, ctx, id, circuit, dkParInput, 17) {
  BuildClamps(1, 17);
  InputPanel().Clamp(0)->Caption = "clk";
  SetUpPio(5, 185, registerLabels);
}

void TPIOin::LabelPins(bool registerNames) {
  RegisterLabels = registerNames;
  Label(OutputPanel(), 17, registerNames);
}

void TPIOin::ClockEdge(TClamp*) noexcept {
  if (!PortReady()) return;
  // The masks keep only the bits that carry a port signal. Example: data 0xA5, control 0x3 and
  // status 0x88 give 0xA5 + 0x300 + 0x11000 = 0x113A5, which sets bit 12 (status 3) and bit 16
  // (status 7).
  const std::uint32_t d = Port->In(PortDataRegister) & 0xFFu;
  const std::uint32_t c = Port->In(PortControlRegister) & 0x0Fu;
  const std::uint32_t s = Port->In(PortStatusRegister) & 0xF8u;
  // Status bits 3 to 7 land on bits 12 to 16, right after the four control bits.
  ApplyValue(this, static_cast<std::int32_t>(d + c * 256u + s * 512u));
}

TPIOout::TPIOout(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit,
                 bool registerLabels)
    : TPIO(owner, ctx, id, circuit, dkParOutput, 13) {
  // Twelve data inputs with the clock as input 12, and no outputs.
  BuildClamps(13, 0);
  InputPanel().Clamp(12)->Caption = "clk";
  SetUpPio(28, 184, registerLabels);
}

void TPIOout::LabelPins(bool registerNames) {
  RegisterLabels = registerNames;
  // Only the 12 data inputs are relabelled, so input 12 keeps the caption clk.
  Label(InputPanel(), 12, registerNames);
}

void TPIOout::ClockEdge(TClamp*) noexcept {
  if (!PortReady()) return;
  // Bit 12 of the word is the clk input; the two masks take only bits 0-11.
  const auto v = static_cast<std::uint32_t>(InputPanel().ReadValue());
  Port->Out(PortDataRegister, static_cast<std::uint8_t>(v & 0xFFu));
  Port->Out(PortControlRegister, static_cast<std::uint8_t>((v >> 8) & 0x0Fu));
}

bool TogglePortLabels(TDeviceLst& k, const TCustomDevice* current) {
  bool decided = false;
  bool registerNames = false;
  for (TCustomDevice* d : k.Items()) {
    if (d->Kind != dkParInput && d->Kind != dkParOutput) continue;
    if (!d->Selected && d != current) continue;
    auto* e = static_cast<TPIO*>(d);
    if (!decided) {
      TClampPanel& ports = d->Kind == dkParInput ? e->OutputPanel() : e->InputPanel();
      // Only the first port clamp's caption is compared, against the pin name of bit 0. A panel
      // without clamps counts as showing register names, so every element switches to pin names.
      registerNames = ports.ClampCount() > 0 && ports.Clamp(0)->Caption == PinNames[0];
      decided = true;
    }
    e->LabelPins(registerNames);
  }
  // Nothing is marked modified when no parallel-port element matched.
  if (decided) k.SetModified();
  return decided;
}

}  // namespace qel
