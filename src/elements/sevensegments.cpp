#include "elements/sevensegments.h"

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clampvalue.h"
#include "core/devicelst.h"
#include "core/engine.h"
#include "platform/inifile.h"
#include "platform/painter.h"
#include "platform/stdctrls.h"

namespace qel {

// clang-format off
const std::uint8_t TSevenSegments::DecoderTable[16 * SegmentCount] = {
//  a  b  c  d  e  f  g
    1, 1, 1, 1, 1, 1, 0,  // 0
    0, 1, 1, 0, 0, 0, 0,  // 1
    1, 1, 0, 1, 1, 0, 1,  // 2
    1, 1, 1, 1, 0, 0, 1,  // 3
    0, 1, 1, 0, 0, 1, 1,  // 4
    1, 0, 1, 1, 0, 1, 1,  // 5
    1, 0, 1, 1, 1, 1, 1,  // 6
    1, 1, 1, 0, 0, 1, 0,  // 7, with f
    1, 1, 1, 1, 1, 1, 1,  // 8
    1, 1, 1, 1, 0, 1, 1,  // 9, with d
    1, 1, 1, 0, 1, 1, 1,  // A
    0, 0, 1, 1, 1, 1, 1,  // b
    1, 0, 0, 1, 1, 1, 0,  // C
    0, 1, 1, 1, 1, 0, 1,  // d
    1, 0, 0, 1, 1, 1, 1,  // E
    1, 0, 0, 0, 1, 1, 1,  // F
};
// clang-format on

namespace {
constexpr int DecoderClamps = 4;
constexpr int DirectClamps = 7;
// The figure's grid: 17-pixel cells from (27, 30) of the element, so that the left segments e
// and f (and their outer lines) lie clear of the 24-pixel input panel, with a pixel of
// background between; the right segments end two pixels inside the 48-pixel element.
constexpr int GridLeft = 27;
constexpr int GridTop = 30;
constexpr int Cell = 17;
constexpr int ButtonSize = 12;

struct TSegmentPlace {
  bool Horizontal;
  int Column, Row;
};
constexpr TSegmentPlace SegmentPlaces[TSevenSegments::SegmentCount] = {
    {true, 0, 0},  {false, 1, 0}, {false, 1, 1}, {true, 0, 2},
    {false, 0, 1}, {false, 0, 0}, {true, 0, 1},
};

// Three one-pixel lines: the middle one from a pixel after the start to the end, the outer
// ones a pixel shorter at both ends, which points the segment's ends.
void PaintSegment(TPainter& p, int segment) {
  const TSegmentPlace& s = SegmentPlaces[segment];
  const int x = s.Column * Cell + GridLeft;
  const int y = s.Row * Cell + GridTop;
  if (s.Horizontal) {
    p.Line(x + 1, y, x + Cell, y);
    p.Line(x + 2, y - 1, x + Cell - 1, y - 1);
    p.Line(x + 2, y + 1, x + Cell - 1, y + 1);
  } else {
    p.Line(x, y + 1, x, y + Cell);
    p.Line(x - 1, y + 2, x - 1, y + Cell - 1);
    p.Line(x + 1, y + 2, x + 1, y + Cell - 1);
  }
}

// The segment numbers beside their segments: under a and g, above d, right of the left
// segments e and f, left of the right segments b and c.
void PaintSegmentNumbers(TPainter& p) {
  TFontSpec font;
  font.Size = 5;
  font.Color = clWhite;
  p.SetFont(font);
  for (int i = 0; i < TSevenSegments::SegmentCount; ++i) {
    const std::string text = std::to_string(i);
    const int w = p.TextWidth(text);
    const int h = p.TextHeight(text);
    const TSegmentPlace& s = SegmentPlaces[i];
    const int x = s.Column * Cell + GridLeft;
    const int y = s.Row * Cell + GridTop;
    if (s.Horizontal)
      p.TextOut(x + (Cell - w) / 2, i == 3 ? y - 2 - h : y + 2, text);
    else
      p.TextOut(s.Column == 0 ? x + 3 : x - 2 - w, y + (Cell - h) / 2, text);
  }
}
}  // namespace

TSevenSegments::TSevenSegments(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit,
                               bool decoder)
    : TGeber(owner, ctx, id, circuit, dkSevenSegments, DirectClamps), Decoder(decoder) {
  BuildClamps(DirectClamps, 0);
  const bool shown = circuit && circuit->Shown;
  if (shown) {
    SegmentBox = new TControl(this, TControlKind::PaintBox);
    SegmentBox->SetName("SegmentBox");
    SegmentBox->Visible = true;
    MoveChild(SegmentBox, 0);  // below the clamps and the title
  }
  RenewCaption();
  DecoderButton = new TButton(this);
  DecoderButton->SetName("DecoderButton");
  DecoderButton->Caption = "d";
  DecoderButton->FontSize = 7;
  DecoderButton->SetHint(Ctx.Msgs.Get(118));
  DecoderButton->AllowAllUp = true;
  DecoderButton->Visible = shown;
  DecoderButton->Down = decoder;
  AdjustToDecoder(true);
  DecoderButton->OnClick = [this] { SwitchDecoder(); };
}

// "dig" counts the outputs, which a display has none of.
void TSevenSegments::WriteKeysAfter(TIniFile& ini, const std::string& section) const {
  ini.WriteInteger(section, "dig", 0);
  ini.WriteBool(section, "dec", Decoder);
  ini.WriteBool(section, "wcl", WideLabels);
}

void TSevenSegments::LayOutDisplay() {
  if (SegmentBox) SegmentBox->SetBounds(0, 0, Width, Height);
  DecoderButton->SetBounds(Width - ButtonSize - 1, 1, ButtonSize, ButtonSize);
}

void TSevenSegments::SwitchDecoder() { AdjustToDecoder(false); }

void TSevenSegments::AdjustToDecoder(bool constructing) {
  Decoder = DecoderButton->Down;
  TClampPanel& in = InputPanel();
  bool changed = false;
  if (Decoder && in.ClampCount() == DirectClamps) {
    // The inputs are readers: their drivers live outside and hold no link back, and nothing
    // reads an element's input. So dropping our own links is all the unhooking there is; the
    // free is counted, and a settle that let this click run unwinds.
    while (in.ClampCount() > DecoderClamps) {
      TClamp* c = in.Clamp(in.ClampCount() - 1);
      c->Source = nullptr;
      c->ParkedSource = nullptr;
      in.FreeLastClamp();
    }
    Digits = DecoderClamps;
    changed = true;
  } else if (!Decoder && in.ClampCount() == DecoderClamps) {
    while (in.ClampCount() < DirectClamps) in.AddClamp(false);
    Digits = DirectClamps;
    changed = true;
  }
  LayOutGeber();
  LayOutDisplay();
  if (changed && Circuit) Circuit->SetModified();
  if (constructing) return;
  if (changed && !(Decoder && Ctx.Loading)) Ctx.Host.Invalidate(this);
  if (Circuit && Circuit == Ctx.Shown && in.Visible) {
    Circuit->DrawConnections();
    if (!Ctx.Loading && !Ctx.fRunning) Recalculate(*Circuit);
  }
}

std::uint8_t TSevenSegments::LitSegments() const {
  const TClampPanel& in = InputPanel();
  std::uint8_t lit = 0;
  if (Decoder) {
    const auto v = static_cast<std::uint32_t>(in.ReadValue()) & 0x0Fu;
    for (int i = 0; i < SegmentCount; ++i)
      if (DecoderTable[v * SegmentCount + static_cast<std::uint32_t>(i)]) lit |= 1u << i;
  } else {
    for (int i = 0; i < SegmentCount && i < in.ClampCount(); ++i)
      if (GetValue(in.Clamp(i)) != LOW) lit |= 1u << i;
  }
  return lit;
}

void TSevenSegments::InputRepainted() noexcept {
  if (SegmentBox && !Inner->fJustClearing) Ctx.Host.Invalidate(SegmentBox);
}

void TSevenSegments::PaintSegments(TPainter& painter, bool onPaper) const {
  PaintSegmentsOver(painter, onPaper ? clWhite : Color);
}

void TSevenSegments::PaintSegmentsOver(TPainter& painter, TColor background) const {
  if (Inner->fJustClearing) return;
  if (!Decoder) {
    painter.SetBrush(Color, TBrushStyle::Clear);
    PaintSegmentNumbers(painter);
  }
  const std::uint8_t lit = LitSegments();
  // With the decoder on only the lit segments are seen: the others take the colour the
  // element is painted in.
  const TColor unlit = Decoder ? background : clWhite;
  for (int i = 0; i < SegmentCount; ++i) {
    painter.SetPen((lit >> i) & 1u ? clBlack : unlit, 1, TPenMode::Copy);
    PaintSegment(painter, i);
  }
}

}  // namespace qel
