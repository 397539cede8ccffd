/*
 * Paints the shown circuit's controls, connections and overlays onto a TPainter by its own
 * drawing. TCircuitRenderer::Paint fills the clip, or only the given parts, with the root's
 * colour. It then walks the control tree through PaintChildren and PaintControl, which dispatch on
 * the control kind and skip whatever misses the clip and the parts; gates, singles, clamps, labels
 * and paint boxes get drawings of their own. The connection paint box goes to PaintLines through
 * an offset painter, and PaintLines also lays the background text, the drag line and the selection
 * band over it. fClip, fParts and the caption width caches are set by each Paint and hold only for
 * that paint.
 */
#include "editor/render.h"

#include <algorithm>
#include <cmath>

#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/devicelst.h"
#include "core/makro.h"
#include "core/nor.h"
#include "core/single.h"
#include "editor/guidevicelst.h"
#include "editor/viewoptions.h"
#include "elements/anzeige.h"
#include "elements/geber.h"
#include "elements/schieber.h"
#include "elements/sevensegments.h"
#include "platform/painter.h"
#include "platform/stdctrls.h"

namespace qel {

namespace {

constexpr TColor LampOn = 0x00FFFF;   // yellow
constexpr TColor LampOff = 0x404040;  // dark grey
constexpr TColor BarBlue = 0xC06000;

// Rectangles meet only when they overlap by at least a pixel: {0,0,10,10} and {10,0,20,10} share
// an edge and do not meet.
bool Meets(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Forwards every call shifted by an offset: element parts that draw in their own coordinates
// (the seven-segment figure, the shift register grid) are placed on the canvas with it.
class TOffsetPainter : public TPainter {
 public:
  // Only positions shift; pen, brush, font and text measurements pass through unchanged.
  TOffsetPainter(TPainter& target, int dx, int dy) : fT(target), fDx(dx), fDy(dy) {}
  void SetPen(TColor color, int width, TPenMode mode) override { fT.SetPen(color, width, mode); }
  void SetBrush(TColor color, TBrushStyle style) override { fT.SetBrush(color, style); }
  void SetFont(const TFontSpec& font) override { fT.SetFont(font); }
  void Line(int x1, int y1, int x2, int y2) override {
    fT.Line(x1 + fDx, y1 + fDy, x2 + fDx, y2 + fDy);
  }
  void Rectangle(const TRect& r) override { fT.Rectangle(Shift(r)); }
  void FillRect(const TRect& r) override { fT.FillRect(Shift(r)); }
  void Ellipse(const TRect& r) override { fT.Ellipse(Shift(r)); }
  void TextOut(int x, int y, const std::string& text) override {
    fT.TextOut(x + fDx, y + fDy, text);
  }
  int TextWidth(const std::string& text) override { return fT.TextWidth(text); }
  int TextHeight(const std::string& text) override { return fT.TextHeight(text); }
  void Pixel(int x, int y, TColor color) override { fT.Pixel(x + fDx, y + fDy, color); }
  // The clip shifts like the drawing, so a clip given in the part's coordinates lands where the
  // part is.
  void SetClip(const TRect& r) override { fT.SetClip(Shift(r)); }
  void ClearClip() override { fT.ClearClip(); }

 private:
  TRect Shift(const TRect& r) const {
    return {r.Left + fDx, r.Top + fDy, r.Right + fDx, r.Bottom + fDy};
  }
  TPainter& fT;
  int fDx, fDy;
};

// A vertical mark of n pixels centred on y.
void Mark(TPainter& p, int n, int x, int y) { p.Line(x, y - n / 2, x, y + n / 2 + 1); }

void Polyline(TPainter& p, const int* xy, int points) {
  // xy holds x,y pairs; points pairs give points - 1 lines, each joining a pair to the next.
  for (int i = 1; i < points; ++i) p.Line(xy[2 * i - 2], xy[2 * i - 1], xy[2 * i], xy[2 * i + 1]);
}

// The curved back of an or-shaped body: bulges `depth` pixels into the body.
void BackCurve(TPainter& p, int x, int y, int h, int depth) {
  int px = x, py = y;
  // Four steps: every step changes x, so the back is drawn of slanted strokes only.
  for (int i = 1; i <= 4; ++i) {
    // With depth 2 and h 13 the steps reach x + 1, x + 2, x + 1 and x, at y + 3, y + 7, y + 10 and
    // y + 13: a bulge of 2 pixels at mid height that comes back to the start column at the bottom.
    const double t = i / 4.0;
    const int cx = x + static_cast<int>(std::lround(depth * std::sin(t * 3.14159265)));
    const int cy = y + static_cast<int>(std::lround(h * t));
    p.Line(px, py, cx, cy);
    px = cx;
    py = cy;
  }
}

// One half of the pointed or-shaped front, from a back corner to the tip (a quadratic curve).
void FrontCurve(TPainter& p, int x0, int y0, int tipX, int tipY) {
  // The control point lies 60% of the way from the corner to the tip, at the corner's height, so
  // the curve leaves the corner flat and bends towards the tip; eight straight steps approximate
  // it.
  const double cx = x0 + (tipX - x0) * 0.6, cy = y0;
  int px = x0, py = y0;
  for (int i = 1; i <= 8; ++i) {
    const double t = i / 8.0, u = 1 - t;
    const int qx = static_cast<int>(std::lround(u * u * x0 + 2 * u * t * cx + t * t * tipX));
    const int qy = static_cast<int>(std::lround(u * u * y0 + 2 * u * t * cy + t * t * tipY));
    p.Line(px, py, qx, qy);
    px = qx;
    py = qy;
  }
}

}  // namespace

TClampLook ClampLook(const TClamp& clamp, const TRenderOptions& options) {
  // A drop target is aqua whatever its value, so the reader under the dragged band stands out even
  // when high.
  if (options.DropTarget == &clamp) return {clAqua, clBlack, false};
  // Only high clamps are bold. Any value other than HIGH gives a white face and normal text.
  if (clamp.Value == HIGH) {
    if (options.BlueHighClamps) return {clBlue, clWhite, true};
    return {clYellow, clWindowText, true};
  }
  return {clWhite, clWindowText, false};
}

TColor PlainDeviceColor(const TCustomDevice* device) {
  // Nulls and non-macro elements take the element colour. Among macros, those for which IsGeber
  // holds take the special colour, singles take the element colour, and every other macro takes
  // the macro colour.
  if (!device || !device->IsMakro()) return qel::ElementColor;
  const TMAKRO* m = const_cast<TCustomDevice*>(device)->AsMakro();
  if (m->IsGeber()) return SpecialElementColor;
  if (m->IsSingle()) return qel::ElementColor;
  return MakroElementColor;
}

namespace {

// A segment in the pen set before.
void PaintSegmentStrokes(TPainter& p, const TSegment& s, bool pinMarks) {
  // A segment from an input clamp starts at x 0, the board's left edge, instead of its stored X1.
  const bool marker = s.X1 == LeftEdgeMarker;
  if (!s.DriverCompact) {
    // With X1 40 and Y1 20, unflipped, the 5-pixel mark stands at x 41 from y 18 to 23; a flipped
    // driver puts it at x 40. The pin mark adds a 3-pixel line further out, at 42, or at 39 when
    // flipped.
    Mark(p, 5, marker ? 0 : s.X1 + (s.DriverFlipped ? 0 : 1), s.Y1);
    if (pinMarks) Mark(p, 3, marker ? 1 : (s.DriverFlipped ? s.X1 - 1 : s.X1 + 2), s.Y1);
  }
  p.Line(marker ? 0 : s.X1, s.Y1, s.X2, s.Y2);
  // A compact reader end is one pixel in the segment's colour; a full one gets the mirror of the
  // driver's marks.
  if (s.ReaderCompact) {
    p.Pixel(s.X2, s.Y2, s.Color);
  } else {
    if (pinMarks) Mark(p, 3, s.ReaderFlipped ? s.X2 + 2 : s.X2 - 1, s.Y2);
    Mark(p, 5, s.ReaderFlipped ? s.X2 + 1 : s.X2, s.Y2);
  }
}

}  // namespace

void PaintSegment(TPainter& p, const TSegment& s, bool pinMarks) {
  // PaintSegmentStrokes relies on this pen being set first.
  p.SetPen(s.Color, 1, TPenMode::Copy);
  PaintSegmentStrokes(p, s, pinMarks);
}

void PaintGateSymbol(TPainter& p, int kind, int x, int y, TColor fill) {
  // The symbol fills a 28 by 14 box whose left edge is x, with the body between back and tip.
  constexpr int H = 14;
  p.SetBrush(fill, TBrushStyle::Solid);
  p.FillRect({x, y, x + 28, y + H});
  p.SetPen(clBlack, 1, TPenMode::Copy);
  const bool negated = kind == dkNor || kind == dkNand;
  const bool orShape = kind == dkNor || kind == dkOr || kind == dkXor;
  // With x 0: back is 5, or 7 for xor to leave room for its second curve at 4, and tip is 21.
  const int back = x + (kind == dkXor ? 7 : 5);
  const int tip = x + 21;
  // Input and output stubs.
  // Input stubs end where the body begins (the curved back of the or shapes bulges in).
  p.Line(x, y + 4, back + (orShape ? 1 : 0), y + 4);
  p.Line(x, y + 10, back + (orShape ? 1 : 0), y + 10);
  // A negated gate's output stub starts past the 5-pixel bubble drawn at the tip.
  p.Line(negated ? tip + 4 : tip, y + 7, x + 28, y + 7);
  if (orShape) {
    BackCurve(p, back, y, H - 1, 2);
    // Xor's extra back curve lies 3 pixels left of the body's, with unfilled space between them.
    if (kind == dkXor) BackCurve(p, back - 3, y, H - 1, 2);
    FrontCurve(p, back, y, tip, y + 7);
    FrontCurve(p, back, y + H - 1, tip, y + 7);
  } else {
    // mid is 6 pixels short of the tip, the radius of the rounded front.
    const int mid = tip - 6;
    const int body[] = {mid, y, back, y, back, y + H - 1, mid, y + H - 1};
    Polyline(p, body, 4);
    // The rounded front: a half circle from the top to the bottom edge.
    int px = mid, py = y;
    for (int i = 1; i <= 8; ++i) {
      // At i 4 the point is (tip, y + 6). At i 8 it is (mid, y + 13), the bottom edge, because 6.5
      // rounds away from zero.
      const double a = -1.5707963 + 3.14159265 * i / 8;
      const int cx = mid + static_cast<int>(std::lround(6 * std::cos(a)));
      const int cy = y + 6 + static_cast<int>(std::lround(6.5 * std::sin(a)));
      p.Line(px, py, cx, cy);
      px = cx;
      py = cy;
    }
  }
  if (negated) {
    p.SetBrush(clWhite, TBrushStyle::Solid);
    p.Ellipse({tip, y + 5, tip + 5, y + 10});
  }
}

TColor TCircuitRenderer::ElementColor(const TCustomDevice* device) const {
  // A DeviceColor function in the options replaces the plain colouring for every element.
  return Options.DeviceColor ? Options.DeviceColor(device) : PlainDeviceColor(device);
}

void TCircuitRenderer::Paint(TPainter& painter, const TControl& root, const TRect& clip) {
  if (!root.Visible) return;
  fClip = clip;
  fParts = nullptr;
  // Measured caption widths are reused only within one paint.
  for (auto& widths : fCaptionWidth) widths.clear();
  painter.SetBrush(root.Color, TBrushStyle::Solid);
  // Filling first gives every control drawn later the root's background; the root's own corner is
  // taken as 0,0.
  painter.FillRect(clip);
  PaintChildren(painter, root, 0, 0, clip);
}

void TCircuitRenderer::Paint(TPainter& painter, const TControl& root, const TRect& clip,
                             const std::vector<TRect>& parts) {
  if (!root.Visible) return;
  fClip = clip;
  // fParts points into the caller's vector and is reset before returning, so Shows never reads it
  // after this call.
  fParts = &parts;
  for (auto& widths : fCaptionWidth) widths.clear();
  painter.SetBrush(root.Color, TBrushStyle::Solid);
  // Only the parts are cleared; the rest keeps its picture.
  for (const TRect& part : parts) painter.FillRect(part);
  PaintChildren(painter, root, 0, 0, clip);
  fParts = nullptr;
}

bool TCircuitRenderer::Shows(const TRect& r, int dx, int dy) const {
  // dx and dy shift r into the root's coordinates before the test; PaintLines passes the line
  // box's offset.
  const TRect s{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
  if (!Meets(s, fClip)) return false;
  // Without parts, meeting the clip is enough.
  if (!fParts) return true;
  for (const TRect& part : *fParts)
    if (Meets(s, part)) return true;
  return false;
}

void TCircuitRenderer::PaintChildren(TPainter& painter, const TControl& c, int x, int y,
                                     const TRect& clip) {
  // Only a clamp panel gets the special handling of its clamps and caption.
  const auto* panel = c.AsDevice() && const_cast<TControl&>(c).AsDevice()->IsClampPanel()
                          ? static_cast<const TClampPanel*>(&c)
                          : nullptr;
  for (int i = 0; i < c.ChildCount(); ++i) {
    const TControl& child = *c.Child(i);
    if (!child.Visible) continue;
    // Children from FirstClampIndex on are clamps, painted directly with the panel's origin added.
    // They bypass PaintControl, so they are tested against the clip and the parts here.
    if (panel && i >= panel->FirstClampIndex) {
      const int cx = x + child.Left, cy = y + child.Top;
      if (Shows({cx, cy, cx + child.Width, cy + child.Height}))
        PaintClamp(painter, static_cast<const TClamp&>(child), cx, cy, true);
      continue;
    }
    if (panel && &child == panel->PanelCaption) {
      PaintPanelCaption(painter, *panel, x, y);
      continue;
    }
    // Children are painted in index order, so a later child lands over an earlier one.
    PaintControl(painter, child, x + child.Left, y + child.Top, clip);
  }
}

void TCircuitRenderer::PaintPanelCaption(TPainter& p, const TClampPanel& panel, int x, int y) {
  // The panel word sits above the first clamp, which would otherwise cover most of it.
  const TControl& label = *panel.PanelCaption;
  if (label.Caption.empty()) return;
  TFontSpec font;
  font.Size = 7;
  font.Bold = label.FontBold();
  font.Color = label.FontColor();
  p.SetFont(font);
  int top = label.Top + 1;
  // The text is lifted so that its bottom reaches at most one pixel into the first clamp: label
  // top 2, clamp top 10 and text height 12 give min(3, -1) = -1, which becomes 0 below.
  if (panel.ClampCount() > 0)
    top = std::min(top, panel.Clamp(0)->Top - p.TextHeight(label.Caption) + 1);
  // Clipped to the panel so a long word cannot spill onto the board.
  p.SetClip({x, y, x + panel.Width, y + panel.Height});
  p.TextOut(x + label.Left + 1, y + std::max(0, top), label.Caption);
  p.ClearClip();
}

void TCircuitRenderer::PaintControl(TPainter& p, const TControl& c, int x, int y,
                                    const TRect& clip) {
  (void)clip;
  // The clip parameter is only passed on; whether something shows is decided against fClip and
  // fParts.
  if (!Shows({x, y, x + c.Width, y + c.Height})) return;
  switch (c.ControlKind()) {
    case TControlKind::Panel: {
      auto* d = const_cast<TControl&>(c).AsDevice();
      if (d && d->IsGate()) {
        PaintGate(p, *d->AsGate(), x, y);
        return;
      }
      // A single is drawn as one only when it lies directly on its own circuit's board; anywhere
      // else it falls through to the general panel drawing.
      if (d && d->IsMakro() && d->AsMakro()->IsSingle() && d->Circuit &&
          c.Parent() == d->Circuit->Board) {
        PaintSingle(p, static_cast<const TSingle&>(*d), x, y);
        return;
      }
      // A macro element on its circuit's board is filled in its element colour and later gets a
      // title and a frame; other panels use their own colour.
      const bool element = d && (d->IsMakro()) && d->Circuit && c.Parent() == d->Circuit->Board;
      p.SetBrush(element ? ElementColor(d) : c.Color, TBrushStyle::Solid);
      p.FillRect({x, y, x + c.Width, y + c.Height});
      // Only panels that are no device, or whose class is Board, show a centred caption; with
      // height 16 the text starts (16 - 12) / 2 = 2 pixels down.
      if ((!d || d->Class() == TDeviceClass::Board) && !c.Caption.empty()) {
        // A bar with a caption (the parallel-port elements' title bars).
        TFontSpec font;
        font.Size = c.FontSize;
        font.Bold = c.FontBold();
        font.Color = c.FontColor();
        p.SetFont(font);
        p.SetClip({x, y, x + c.Width, y + c.Height});
        const int w = p.TextWidth(c.Caption);
        p.TextOut(x + std::max(1, (c.Width - w) / 2), y + std::max(0, (c.Height - 12) / 2),
                  c.Caption);
        p.ClearClip();
      }
      PaintChildren(p, c, x, y, clip);
      // The title goes over the children.
      if (element) PaintTitle(p, *static_cast<const TDevice*>(d), x, y);
      if (element) {
        // The frame goes on last so that the clamp panels at the edges keep it.
        p.SetPen(static_cast<const TDevice*>(d)->BorderColor, 1, TPenMode::Copy);
        p.SetBrush(clWhite, TBrushStyle::Clear);
        p.Rectangle({x, y, x + c.Width, y + c.Height});
      }
      return;
    }
    case TControlKind::Label:
      PaintLabel(p, c, x, y);
      PaintChildren(p, c, x, y, clip);
      return;
    case TControlKind::Shape:
      p.SetBrush(c.Color, TBrushStyle::Solid);
      p.FillRect({x, y, x + c.Width, y + c.Height});
      return;
    case TControlKind::Image: {
      const TControl* owner = c.Parent();
      const auto* dev = owner ? const_cast<TControl*>(owner)->AsDevice() : nullptr;
      // Every image is drawn as a lamp. Only a meter macro whose lamp image is the on image shows
      // it lit; any other image stays dark.
      bool on = false;
      if (dev && dev->Kind == dkMeter && dev->IsMakro())
        on = static_cast<const TAnzeige*>(dev)->LampImage == TAnzeige::LampOnImage;
      p.SetPen(clBlack, 1, TPenMode::Copy);
      p.SetBrush(on ? LampOn : LampOff, TBrushStyle::Solid);
      p.Ellipse({x + 1, y + 1, x + c.Width - 1, y + c.Height - 1});
      return;
    }
    case TControlKind::ProgressBar: {
      const auto& bar = static_cast<const TProgressBar&>(c);
      p.SetPen(clGray, 1, TPenMode::Copy);
      p.SetBrush(clWhite, TBrushStyle::Solid);
      p.Rectangle({x, y, x + c.Width, y + c.Height});
      // A range of at least 1 keeps the division defined when Max equals Min, and the position is
      // clamped into 0..range.
      const int range = std::max(1, bar.Max - bar.Min);
      const int pos = std::clamp(bar.Position - bar.Min, 0, range);
      p.SetBrush(BarBlue, TBrushStyle::Solid);
      // A bar at least as tall as it is wide fills upwards from the bottom: height 52, Min 0, Max
      // 100 and Position 50 give (50 * 50) / 100 = 25 pixels. The product is formed in 64 bits.
      if (c.Height >= c.Width) {
        const int h = static_cast<int>((static_cast<long long>(c.Height - 2) * pos) / range);
        p.FillRect({x + 1, y + c.Height - 1 - h, x + c.Width - 1, y + c.Height - 1});
      } else {
        const int w = static_cast<int>((static_cast<long long>(c.Width - 2) * pos) / range);
        p.FillRect({x + 1, y + 1, x + 1 + w, y + c.Height - 1});
      }
      return;
    }
    case TControlKind::PaintBox:
      PaintPaintBox(p, c, x, y);
      return;
    case TControlKind::Edit:
    case TControlKind::ScrollBar:
    case TControlKind::UpDown:
    case TControlKind::Button:
    case TControlKind::CheckBox:
      if (Options.DrawInteractive) PaintStandIn(p, c, x, y);
      return;
    // A plain control draws nothing of its own, only its children.
    case TControlKind::Control:
      PaintChildren(p, c, x, y, clip);
      return;
  }
}

void TCircuitRenderer::PaintGate(TPainter& p, const TNOR& gate, int x, int y) {
  const TColor face = ElementColor(&gate);
  p.SetPen(gate.BorderColor, 1, TPenMode::Copy);
  p.SetBrush(face, TBrushStyle::Solid);
  p.Rectangle({x, y, x + gate.Width, y + gate.Height});
  // On either selected colour the text turns white.
  const bool dark = face == SelectedCurrentColor || face == SelectedColor;
  TFontSpec font;
  font.Size = 7;
  font.Color = dark ? clWhite : clWindowText;
  p.SetFont(font);
  p.TextOut(x + 19, y + 1, gate.CaptionLabel->Caption);
  p.TextOut(x + 19, y + 34, gate.KindLabel->Caption);
  // Only gate kinds up to dkXor get a symbol; the box and the texts are drawn for any kind.
  if (gate.Kind <= dkXor) PaintGateSymbol(p, gate.Kind, x + 2, y + 17, face);
  // The three clamps are placed at the gate's position plus their own; hidden ones are skipped.
  for (const TClamp* c : {gate.In0, gate.In1, gate.Out})
    if (c->Visible) PaintClamp(p, *c, x + c->Left, y + c->Top, false);
}

namespace {
constexpr int MinReadOutFontSize = 5;

// The number read-outs of a meter or random generator.
bool IsReadOut(const TControl& c) {
  TControl* parent = c.Parent();
  TCustomDevice* d = parent ? parent->AsDevice() : nullptr;
  // Only a label directly on an element for which IsGeber holds can be a read-out, and only that
  // element's two read-out labels are.
  if (!d || !d->IsMakro() || !d->AsMakro()->IsGeber()) return false;
  const auto* g = static_cast<const TGeber*>(d);
  return &c == g->ReadOut1 || &c == g->ReadOut2;
}
}  // namespace

void TCircuitRenderer::PaintTitle(TPainter& p, const TDevice& d, int x, int y) {
  // Elements that leave their caption label unplaced show it along their top edge, left of
  // the width control when they have one.
  const TControl& label = *d.CaptionLabel;
  // A hidden label, a label with a placed size, or an empty caption draws nothing here.
  if (!label.Visible || (label.Width > 0 && label.Height > 0) || label.Caption.empty()) return;
  // The title may run to 2 pixels short of the right edge, or to 1 pixel left of a visible width
  // control.
  int right = d.Width - 2;
  if (d.IsMakro() && const_cast<TDevice&>(d).AsMakro()->IsGeber()) {
    const auto& g = static_cast<const TGeber&>(d);
    if (g.WidthControl && g.WidthControl->Visible) right = g.WidthControl->Left - 1;
  }
  TFontSpec font;
  font.Size = label.FontSize;
  font.Bold = label.FontBold();
  font.Color = label.FontColor();
  p.SetFont(font);
  // The clip keeps the text within 14 pixels of the top and at least one pixel wide.
  p.SetClip({x + label.Left + 1, y, x + std::max(label.Left + 2, right), y + 14});
  p.TextOut(x + label.Left + 2, y + 1, label.Caption);
  p.ClearClip();
}

void TCircuitRenderer::PaintSingle(TPainter& p, const TSingle& s, int x, int y) {
  // Full view: a small box with the number above a clamp bar at half height. Compact view:
  // the number in grey over a line, on the board's colour, so the junction nearly vanishes.
  const TColor board = s.Circuit->Board->Color;
  const int w = s.Width, h = s.Height;
  TFontSpec font;
  font.Size = 7;
  // A compact single is filled in the board's colour, which is why it nearly vanishes.
  p.SetBrush(s.Compact ? board : ElementColor(&s), TBrushStyle::Solid);
  p.FillRect({x, y, x + w, y + h});
  p.SetPen(clGray, 1, TPenMode::Copy);
  if (s.Compact) {
    // The compact line runs 2 pixels past the element's right edge.
    p.Line(x, y + h - 3, x + w + 2, y + h - 3);
    font.Color = clGray;
  } else {
    p.Line(x, y, x, y + h);
    p.Line(x + w - 1, y, x + w - 1, y + h);
    p.Line(x, y, x + w, y);
    p.Line(x, y + h - 1, x + w, y + h - 1);
    // The bar takes the input clamp's look, as the clamp itself would.
    const TClampLook look = ClampLook(*s.InClamp(), Options);
    p.SetBrush(look.Face, TBrushStyle::Solid);
    p.Rectangle({x, y + h / 2, x + 15, y + h / 2 + 7});
    font.Color = clWindowText;
  }
  p.SetFont(font);
  const std::string& number = s.CaptionLabel->Caption;
  const int tw = p.TextWidth(number);
  // The number is centred and drawn 3 or 4 pixels above the element's top, so part of it lies
  // outside the box.
  p.TextOut(x + (w - tw) / 2, y + (s.Compact ? -4 : -3), number);
}

void TCircuitRenderer::PaintClamp(TPainter& p, const TClamp& clamp, int x, int y, bool onPanel) {
  const TClampLook look = ClampLook(clamp, Options);
  p.SetPen(clGray, 1, TPenMode::Copy);
  p.SetBrush(look.Face, TBrushStyle::Solid);
  p.Rectangle({x, y, x + clamp.Width, y + clamp.Height});
  TFontSpec font;
  font.Size = onPanel ? 7 : 7;
  font.Bold = look.Bold;
  font.Color = look.Text;
  p.SetFont(font);
  // Widths are cached per caption in two maps, one for bold and one for plain text, since the
  // weight changes the width; each caption is measured once per paint and weight.
  auto& widths = fCaptionWidth[look.Bold ? 1 : 0];
  auto known = widths.find(clamp.Caption);
  if (known == widths.end())
    known = widths.emplace(clamp.Caption, p.TextWidth(clamp.Caption)).first;
  const int w = known->second;
  // With clamp width 20 and text width 12 the text starts at x + 4; a text wider than the clamp
  // starts at x + 1.
  const int tx = x + std::max(1, (clamp.Width - w) / 2);
  p.TextOut(tx, y + 2, clamp.Caption);
}

void TCircuitRenderer::PaintLabel(TPainter& p, const TControl& c, int x, int y) {
  if (c.Caption.empty()) return;
  TFontSpec font;
  font.Size = c.FontSize;
  font.Bold = c.FontBold();
  font.Color = c.FontColor();
  p.SetFont(font);
  int width = c.Width;
  if (IsReadOut(c)) {
    // A read-out shows its whole number ("ABh", "171d"): it may use the element up to its
    // right edge, and a number wider still is written smaller, as measured in the font it is
    // drawn in (the screen's, so a screen with more pixels per point measures the same way).
    width = std::max(width, c.Parent()->Width - c.Left - 1);
    // Each step shrinks the font by one point and measures again; at size 5 the text is drawn even
    // if it still does not fit, and the clip cuts it.
    while (font.Size > MinReadOutFontSize && p.TextWidth(c.Caption) + 1 > width) {
      --font.Size;
      p.SetFont(font);
    }
  }
  // The clip is at least 1 by 1, even for an empty label box.
  p.SetClip({x, y, x + std::max(width, 1), y + std::max(c.Height, 1)});
  p.TextOut(x + 1, y + 1, c.Caption);
  p.ClearClip();
}

void TCircuitRenderer::PaintStandIn(TPainter& p, const TControl& c, int x, int y) {
  p.SetPen(clGray, 1, TPenMode::Copy);
  p.SetBrush(c.ControlKind() == TControlKind::Edit ? clWhite : clBtnFace, TBrushStyle::Solid);
  p.Rectangle({x, y, x + c.Width, y + c.Height});
  std::string text = c.Caption;
  if (c.ControlKind() == TControlKind::CheckBox)
    text = (static_cast<const TCheckBox&>(c).Checked ? "[x] " : "[ ] ") + text;
  if (!text.empty()) {
    TFontSpec font;
    font.Size = 7;
    p.SetFont(font);
    p.SetClip({x, y, x + c.Width, y + c.Height});
    p.TextOut(x + 2, y + 1, text);
    p.ClearClip();
  }
}

void TCircuitRenderer::PaintPaintBox(TPainter& p, const TControl& c, int x, int y) {
  // The connection box is painted only when the renderer has both a circuit and a line cache.
  if (&c == LineBox && Circuit && Lines) {
    TOffsetPainter shifted(p, x, y);
    shifted.SetClip({0, 0, c.Width, c.Height});
    // fLinesDx and fLinesDy let PaintLines test segments, which are in box coordinates, against
    // the parts, which are in root coordinates; both are reset afterwards.
    fLinesDx = x;
    fLinesDy = y;
    // The clip is handed over in the box's coordinates: a clip left of 100 with the box at x 30
    // gives 70.
    PaintLines(shifted, *Circuit, *Lines,
               {fClip.Left - x, fClip.Top - y, fClip.Right - x, fClip.Bottom - y});
    fLinesDx = fLinesDy = 0;
    shifted.ClearClip();
    return;
  }
  const TControl* owner = c.Parent();
  auto* dev = owner ? const_cast<TControl*>(owner)->AsDevice() : nullptr;
  if (dev && dev->IsMakro() && dev->Kind == dkSevenSegments) {
    const auto* s = static_cast<const TSevenSegments*>(dev);
    if (s->SegmentBox == &c) {
      // The figure is drawn in element coordinates.
      TOffsetPainter shifted(p, x - c.Left, y - c.Top);
      s->PaintSegmentsOver(shifted, ElementColor(dev));
      return;
    }
  }
  // The shift register's grid lies on its nested board.
  const TControl* element = owner ? owner->Parent() : nullptr;
  auto* el = element ? const_cast<TControl*>(element)->AsDevice() : nullptr;
  if (el && el->IsMakro() && (el->Kind == dkShiftRegister || el->Kind == dkRam)) {
    auto* s = static_cast<TSchieber*>(el);
    // A paint box that matches none of these cases draws nothing.
    if (s->WordGrid == &c) {
      TOffsetPainter shifted(p, x, y);
      shifted.SetClip({0, 0, c.Width, c.Height});
      s->PaintGrid(shifted);
      shifted.ClearClip();
    }
  }
}

void PaintBackgroundText(TPainter& p, const TGUIDeviceLst& shown, const TControl* box) {
  const std::vector<std::string>& lines = shown.BackgroundText;
  // Without a box nothing is drawn, not even the hint.
  if (!box) return;
  if (lines.empty()) {
    // The start hint points up at the tool bar's insert buttons; it stays in its place on the
    // screen whether the input panel shows or not.
    if (!shown.StartHintActive || shown.StartHint.empty()) return;
    const TControl* splitter = shown.LeftSplitter;
    // With the input panel hidden, the hint moves right by the splitter's left edge plus its
    // width, which keeps it in the same place on the screen.
    const int o = splitter->Visible ? 0 : splitter->Left + splitter->Width;
    TFontSpec font;
    font.Size = 8;
    font.Color = clGray;
    p.SetFont(font);
    // Five carets at y 4 to 44 form a column at x 365 from that origin, above the hint at y 54.
    for (int y = 4; y <= 44; y += 10) p.TextOut(o + 365, y, "^");
    p.TextOut(o + 4, 54, shown.StartHint);
    return;
  }
  const int w = box->Width, h = box->Height;
  const int n = static_cast<int>(lines.size());
  const int pos = shown.BackgroundTextPos;
  // Positions 0 to 8 form a three by three grid, column pos % 3 and row pos / 3; any other value
  // means top left. Position 5 is column 2, row 1: aligned right and centred vertically.
  const int column = pos >= 0 && pos <= 8 ? pos % 3 : 0;
  const int row = pos >= 0 && pos <= 8 ? pos / 3 : 0;
  TFontSpec font;
  font.Size = 8;
  font.Color = clGray;
  p.SetFont(font);
  for (int i = 0; i < n; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    const int tw = p.TextWidth(line);
    const int x = column == 0 ? 4 : (column == 1 ? (w - tw) / 2 : w - tw - 4);
    // Lines are 13 pixels apart; centred, three lines in a box 200 high start at (200 - 39) / 2 =
    // 80.
    const int y =
        row == 0 ? 13 * i + 4 : (row == 1 ? 13 * i + (h - 13 * n) / 2 : h + 13 * i - 13 * n - 4);
    p.TextOut(x, y, line);
  }
}

void TCircuitRenderer::PaintLines(TPainter& p, const TDeviceLst& circuit, const TLineCache& lines,
                                  const TRect& clip) {
  // Background text goes down first, under the segments, and only for the shown circuit, which the
  // cast takes to be a TGUIDeviceLst; while the circuit is being cleared it is left out.
  if (circuit.Shown && !circuit.fJustClearing)
    PaintBackgroundText(p, static_cast<const TGUIDeviceLst&>(circuit), LineBox);
  // A segment with its marks stays within its end points' box widened by 3 pixels; the
  // segments that miss the clip cost four comparisons each.
  // Segments only draw strokes in their pen: it is set again only when the colour changes.
  bool penSet = false;
  TColor pen = clBlack;
  for (const TSegment& s : lines) {
    const int x1 = s.X1 == LeftEdgeMarker ? 0 : s.X1;
    const TRect box{std::min(x1, s.X2) - 3, std::min(s.Y1, s.Y2) - 3, std::max(x1, s.X2) + 4,
                    std::max(s.Y1, s.Y2) + 4};
    // With parts set, a segment must also meet a part once shifted back into the root's
    // coordinates.
    if (!Meets(box, clip) || (fParts && !Shows(box, fLinesDx, fLinesDy))) continue;
    if (!penSet || pen != s.Color) {
      p.SetPen(s.Color, 1, TPenMode::Copy);
      pen = s.Color;
      penSet = true;
    }
    PaintSegmentStrokes(p, s, Options.PinMarks);
  }
  // The drag line and the selection band are drawn last, over every segment.
  if (Options.DragLineActive) {
    p.SetPen(Options.DragLineColor, 1, TPenMode::Copy);
    p.Line(Options.DragX1, Options.DragY1, Options.DragX2, Options.DragY2);
  }
  if (Options.BandActive) {
    const TRect& b = Options.Band;
    // With an Xor pen, drawing the same band again restores what was under it.
    p.SetPen(0x008080, 1, TPenMode::Xor);  // red 128, green 128, blue 0
    p.SetBrush(clWhite, TBrushStyle::Clear);
    // The corners are ordered first, so a band dragged up or left draws the same, widened by one
    // pixel to the right and bottom.
    p.Rectangle({std::min(b.Left, b.Right), std::min(b.Top, b.Bottom),
                 std::max(b.Left, b.Right) + 1, std::max(b.Top, b.Bottom) + 1});
  }
}

}  // namespace qel
