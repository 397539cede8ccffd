/*
 * Draws each kind of element of the shown circuit in black on white, at a given place on a page
 * painter. PaintPageElement picks the drawing by kind. A gate gets a box, its texts, its symbol
 * and its three clamps. A single gets a line or a small box with its number. Any other makro gets
 * a box, its panels' clamps and its caption, plus the kind-specific picture of a generator
 * element. Nested controls are placed by summing their Left and Top up the parent chain, and every
 * font comes from the style's name and size.
 */
#include "printing/pageelements.h"

#include <algorithm>
#include <string>

#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clampvalue.h"
#include "core/makro.h"
#include "core/nor.h"
#include "core/single.h"
#include "editor/render.h"
#include "elements/geber.h"
#include "elements/schieber.h"
#include "elements/sevensegments.h"
#include "platform/painter.h"
#include "platform/stdctrls.h"
#include "printing/scalingpainter.h"

namespace qel {

namespace {

// Every page font takes its name from the style, so only size, weight and colour vary between
// calls.
TFontSpec Font(const TPageStyle& style, int size, bool bold = false, TColor color = clBlack) {
  TFontSpec f;
  f.Name = style.FontName;
  f.Size = size;
  f.Bold = bold;
  f.Color = color;
  return f;
}

// Where `c` lies in the coordinates of `ancestor`.
void PlaceIn(const TControl* c, const TControl* ancestor, int& x, int& y) {
  x = y = 0;
  // Stops at `ancestor` or at a control without parent; in the second case the result is the
  // offset from that topmost control.
  for (; c && c != ancestor; c = c->Parent()) {
    x += c->Left;
    y += c->Top;
  }
}

void Box(TPainter& p, const TPageStyle& style, int x, int y, int w, int h) {
  // The outline pen comes from the style, so element boxes thicken on paper while clamp boxes stay
  // one pixel.
  p.SetPen(clBlack, style.Outline, TPenMode::Copy);
  p.SetBrush(clWhite, TBrushStyle::Solid);
  p.Rectangle({x, y, x + w, y + h});
}

// A control's text at its place inside the element, when it shows.
void ControlText(TPainter& p, const TControl* c, const TControl& element, int x, int y,
                 const std::string& text) {
  if (!c || !c->Visible || text.empty()) return;
  int cx, cy;
  PlaceIn(c, &element, cx, cy);
  p.TextOut(x + cx + 2, y + cy + 1, text);
}

void Caption(TPainter& p, const TPageStyle& style, const TDevice& d, int x, int y) {
  const TControl* label = d.CaptionLabel;
  if (!label || !label->Visible || label->Caption.empty()) return;
  p.SetFont(Font(style, style.FontSize, label->FontBold()));
  // A label with no size has no usable place, so its text goes to the element's top left corner
  // instead.
  if (label->Width > 0 && label->Height > 0) {
    int lx, ly;
    PlaceIn(label, &d, lx, ly);
    p.TextOut(x + lx + 1, y + ly + 1, label->Caption);
  } else {
    p.TextOut(x + 2, y + 1, label->Caption);
  }
}

void Gate(TPainter& p, const TPageStyle& style, const TNOR& g, int x, int y) {
  Box(p, style, x, y, g.Width, g.Height);
  p.SetFont(Font(style, style.FontSize));
  p.TextOut(x + 19, y + 1, g.CaptionLabel->Caption);
  p.TextOut(x + 19, y + 34, g.KindLabel->Caption);
  if (g.Kind <= dkXor) PaintGateSymbol(p, g.Kind, x + 2, y + 17, clWhite);
  for (const TClamp* c : {g.In0, g.In1, g.Out})
    if (c->Visible) PaintPageClamp(p, style, *c, x + c->Left, y + c->Top);
}

void MakroClamps(TPainter& p, const TPageStyle& style, const TMAKRO& m, int x, int y) {
  for (const TClampPanel* panel : {&m.InputPanel(), &m.OutputPanel()}) {
    if (!panel->Visible) continue;
    // A clamp's place is relative to its panel, and the panel's is relative to the element, hence
    // both offsets.
    for (int i = 0; i < panel->ClampCount(); ++i) {
      const TClamp* c = panel->Clamp(i);
      if (c->Visible)
        PaintPageClamp(p, style, *c, x + panel->Left + c->Left, y + panel->Top + c->Top);
    }
  }
}

void CompactSingle(TPainter& p, const TPageStyle& style, const TSingle& s, int x, int y) {
  p.SetPen(clBlack, 1, TPenMode::Copy);
  p.Line(x, y + 8, x + s.Width + 2, y + 8);
  p.SetFont(Font(style, style.FontSize, false, clGray));
  const std::string& number = s.CaptionLabel->Caption;
  // Centred over the line: a width of 20 and a text 8 wide start the number at x + 6, four units
  // above the line.
  p.TextOut(x + (s.Width - p.TextWidth(number)) / 2, y - 4, number);
}

// A box with the clamp bar across its lower half and the number above it; the bar is too
// small for a name.
void FullSingle(TPainter& p, const TPageStyle& style, const TSingle& s, int x, int y) {
  Box(p, style, x, y, s.Width, s.Height);
  p.SetPen(clBlack, 1, TPenMode::Copy);
  p.SetBrush(clWhite, TBrushStyle::Solid);
  // The bar is 7 units tall from half height: for a height of 30 it spans y + 15 to y + 22.
  p.Rectangle({x, y + s.Height / 2, x + s.Width, y + s.Height / 2 + 7});
  p.SetFont(Font(style, style.FontSize));
  const std::string& number = s.CaptionLabel->Caption;
  // Subtracting the text height puts the number above the box, its bottom one unit below the top
  // edge.
  p.TextOut(x + (s.Width - p.TextWidth(number)) / 2, y + 1 - p.TextHeight(number), number);
}

// The shift register's and the RAM's words as they show in the grid: waveforms in styles 0
// and 1, "1" and "0" in style 6, and a mark per bit in the picture styles; the 1s bold.
void Grid(TPainter& p, const TPageStyle& style, const TSchieber& s, int x, int y) {
  const TControl* grid = s.WordGrid;
  if (!grid || !grid->Visible) return;
  int gx, gy;
  PlaceIn(grid, &s, gx, gy);
  gx += x;
  gy += y;
  constexpr int Cell = TSchieber::CellSize;
  const int rows = s.GridRows();
  const int count = static_cast<int>(s.Words.size());
  // Only words in the visible window: 10 words, FirstVisible 4 and Depth 8 give last = min(9, 11)
  // = 9, so six columns.
  const int last = std::min(count - 1, s.FirstVisible + s.Depth - 1);
  p.SetPen(clBlack, 1, TPenMode::Copy);
  for (int index = std::max(0, s.FirstVisible); index <= last; ++index) {
    const int cx = gx + (index - s.FirstVisible) * Cell;
    const std::uint32_t word = s.Words[static_cast<std::size_t>(index)];
    // The previous word decides whether an edge is drawn; the first word has no edge, as index 0
    // is excluded below.
    const std::uint32_t before = index > 0 ? s.Words[static_cast<std::size_t>(index - 1)] : 0;
    for (int b = 0; b < rows; ++b) {
      const int cy = gy + b * Cell;
      // Rows beyond bit 31 read as 0, since shifting a 32-bit word that far is not defined.
      const bool bit = b < 32 && ((word >> b) & 1u) != 0;
      if (s.Style == 0 || s.Style == 1) {
        // High runs at 3 units below the row top and low at 13; a change from the previous word
        // adds a vertical edge between them.
        const int level = cy + (bit ? 3 : 13);
        p.Line(cx, level, cx + Cell, level);
        const bool wasSet = b < 32 && ((before >> b) & 1u) != 0;
        if (index > 0 && wasSet != bit) p.Line(cx, cy + 3, cx, cy + 14);
        continue;
      }
      const char* mark = s.Style == 6 ? (bit ? "1" : "0") : (bit ? "\xC2\xA4" : "\xC2\xB7");
      // The font is set per mark, because a 1 is bold and a 0 is not.
      p.SetFont(Font(style, style.FontSize, bit));
      p.TextOut(cx + (Cell - p.TextWidth(mark)) / 2, cy + 1, mark);
    }
  }
  // The info lines without the blanks that move them past the inputs on the screen: on paper
  // they start right of the input clamps, whatever the width of a blank.
  p.SetFont(Font(style, style.FontSize));
  const TClampPanel& in = s.InputPanel();
  for (const TControl* line : {s.StatusLine, s.FileLine}) {
    if (!line || !line->Visible) continue;
    const std::string& text = line->Caption;
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    // Leading and trailing blanks are cut; a line of blanks only was skipped above.
    const std::string trimmed = text.substr(first, text.find_last_not_of(' ') - first + 1);
    int lx, ly;
    PlaceIn(line, &s, lx, ly);
    // The text starts at its own place or right of the input panel, whichever is further: a line
    // at 10 and a panel ending at 40 start at x + 43.
    p.TextOut(x + std::max(lx, in.Left + in.Width) + 3, y + ly + 1, trimmed);
  }
}

void Special(TPainter& p, const TPageStyle& style, const TGeber& g, int x, int y) {
  switch (g.Kind) {
    case dkSource:
      p.SetFont(Font(style, style.FontSize + 1));
      // The entry fields use a font one size larger than the other element texts.
      if (g.HexEntry) ControlText(p, g.HexEntry, g, x, y, g.HexEntry->Text());
      if (g.DecEntry) ControlText(p, g.DecEntry, g, x, y, g.DecEntry->Text());
      break;
    case dkMeter:
    case dkRandom:
      for (const TControl* r : {g.ReadOut1, g.ReadOut2}) {
        if (!r) continue;
        p.SetFont(Font(style, style.FontSize, r->FontBold()));
        ControlText(p, r, g, x, y, r->Caption);
      }
      break;
    case dkSevenSegments: {
      // The figure is made of strokes a pixel apart: on a finer device they widen with it.
      TScalingPainter shifted(p, 1, x, y, 1, style.PixelPen);
      static_cast<const TSevenSegments&>(g).PaintSegments(shifted, true);
      break;
    }
    case dkShiftRegister:
    case dkRam:
      Grid(p, style, static_cast<const TSchieber&>(g), x, y);
      break;
    default:
      break;
  }
}

}  // namespace

void PaintPageClamp(TPainter& p, const TPageStyle& style, const TClamp& clamp, int x, int y) {
  p.SetPen(clBlack, 1, TPenMode::Copy);
  p.SetBrush(clWhite, TBrushStyle::Solid);
  p.Rectangle({x, y, x + clamp.Width, y + clamp.Height});
  p.SetFont(Font(style, style.FontSize, GetValue(&clamp) == HIGH));
  const int w = p.TextWidth(clamp.Caption);
  // A caption wider than the clamp would centre at a negative offset; it is held at 1, so it
  // starts at the left edge and runs past the right one.
  p.TextOut(x + std::max(1, (clamp.Width - w) / 2), y + 1, clamp.Caption);
}

void PaintPageElement(TPainter& p, const TPageStyle& style, const TCustomDevice& device, int x,
                      int y) {
  auto& d = const_cast<TCustomDevice&>(device);
  if (const TNOR* g = d.AsGate()) {
    Gate(p, style, *g, x, y);
    return;
  }
  const TMAKRO* m = d.AsMakro();
  // An element that is neither a gate nor a makro leaves the page blank at its place.
  if (!m) return;
  // A single draws no panels or caption: its number is its only text.
  if (m->IsSingle()) {
    const auto& s = static_cast<const TSingle&>(*m);
    if (s.Compact)
      CompactSingle(p, style, s, x, y);
    else
      FullSingle(p, style, s, x, y);
    return;
  }
  Box(p, style, x, y, m->Width, m->Height);
  MakroClamps(p, style, *m, x, y);
  Caption(p, style, *m, x, y);
  // The element's own picture last, so no clamp box covers its edge.
  if (m->IsGeber()) Special(p, style, static_cast<const TGeber&>(*m), x, y);
}

}  // namespace qel
