/*
 * Draws a circuit onto a page. PaintPage clears the preview and then draws the frame, title, title
 * block and background text through a TScalingPainter in page units. It then fits the circuit with
 * FitPage and draws connections, board elements and both clamp panels through a second
 * TScalingPainter that folds in the fit factor and offsets. PlacePanels gives the panels positions
 * that do not depend on the window, and both FitPage and PaintConnections use them, so wires end
 * at the clamps drawn. TPageDevice turns page units into device pixels for preview and paper.
 */
#include "printing/page.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clampvalue.h"
#include "core/makro.h"
#include "core/nor.h"
#include "core/version.h"
#include "editor/connections.h"
#include "editor/guidevicelst.h"
#include "editor/render.h"
#include "platform/fileio.h"
#include "platform/painter.h"
#include "platform/paths.h"
#include "printing/pageelements.h"
#include "printing/scalingpainter.h"

namespace qel {

namespace {

constexpr TColor FrameGrey = 0xC0C0C0;
constexpr TColor LowLine = 0x808080;
// A circuit fits at scale 1 below this height; a scaled one takes this height at most, so it
// keeps clear of the title line and the title block.
constexpr int FitHeight = 919;
constexpr int ScaledHeight = 888;

// The circuit's coordinates: the board's, with the input clamps left of its origin as on the
// screen, and the output clamps as far right of the rightmost element as the leftmost element
// stands right of the input clamps (on the screen that distance depends on the window's width).
struct TPanels {
  int InX = 0;   // left edge of the input panel
  int OutX = 0;  // left edge of the output panel
  bool In = false, Out = false;
};

TPanels PlacePanels(const TGUIDeviceLst& shown) {
  TPanels p;
  const TClampPanel& in = *shown.InputPanel;
  const TClampPanel& out = *shown.OutputPanel;
  p.In = in.Visible && in.ClampCount() > 0;
  p.Out = out.Visible && out.ClampCount() > 0;
  // The input panel sits left of x = 0 by its own width plus the left splitter's.
  p.InX = -(in.Width + shown.LeftSplitter->Width);
  int right = 0, left = 0;
  bool any = false;
  for (const TCustomDevice* d : shown.Items()) {
    // The first element seeds both extremes, so a circuit lying entirely at negative x still gets
    // its real edges.
    right = any ? std::max(right, d->Left + d->Width) : d->Left + d->Width;
    left = any ? std::min(left, d->Left) : d->Left;
    any = true;
  }
  // The gap after the rightmost element is the right splitter's width, or left plus the left
  // splitter's width when that is larger. For example, elements from 40 to 500 with splitters of 3
  // (left) and 5 (right) put the output panel at 500 + max(5, 43) = 543.
  p.OutX = right + std::max(shown.RightSplitter->Width, left + shown.LeftSplitter->Width);
  return p;
}

void Widen(TRect& box, bool& empty, const TRect& r) {
  // The first rectangle replaces the box outright, so the origin is never included by accident.
  if (empty) {
    box = r;
    empty = false;
    return;
  }
  box.Left = std::min(box.Left, r.Left);
  box.Top = std::min(box.Top, r.Top);
  box.Right = std::max(box.Right, r.Right);
  box.Bottom = std::max(box.Bottom, r.Bottom);
}

// Takes a DD.MM.YY(YY) hh:mm(:ss) pattern.
std::string FormatTime(const std::string& pattern, long long seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  // Keeps the last two digits, zero-padded: 7 gives "07" and a tm_year of 124 gives "24".
  auto two = [](int v) {
    std::string s = std::to_string(v % 100);
    return s.size() < 2 ? "0" + s : s;
  };
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    auto at = [&](const char* token) { return pattern.compare(i, std::strlen(token), token) == 0; };
    if (at("YYYY")) {
      out += std::to_string(tm.tm_year + 1900);
      i += 4;
    } else if (at("YY")) {
      out += two(tm.tm_year);
      i += 2;
    } else if (at("DD")) {
      out += two(tm.tm_mday);
      i += 2;
    } else if (at("MM")) {
      out += two(tm.tm_mon + 1);
      i += 2;
    } else if (at("hh")) {
      out += two(tm.tm_hour);
      i += 2;
    } else if (at("mm") || at("nn")) {
      out += two(tm.tm_min);
      i += 2;
    } else if (at("ss")) {
      out += two(tm.tm_sec);
      i += 2;
    } else {
      out += pattern[i++];
    }
  }
  return out;
}

void PaintFurniture(TPainter& p, const TGUIDeviceLst& shown, const TPageStyle& style) {
  const TMsgs& msgs = shown.Ctx.Msgs;
  // The frame is black on paper and light grey in the preview.
  const TColor frame = style.Print ? clBlack : FrameGrey;
  TFontSpec font;
  font.Name = style.FontName;
  font.Size = style.FontSize;
  font.Color = clBlack;
  p.SetPen(frame, 1, TPenMode::Copy);
  p.SetBrush(clWhite, TBrushStyle::Clear);
  p.Rectangle({0, 0, PageFrameWidth, PageFrameHeight});
  p.Line(0, 20, PageFrameWidth, 20);

  p.SetFont(font);
  const std::string title = PageTitle(shown);
  const int tw = p.TextWidth(title);
  // A title wider than the frame starts near the left edge instead of being centred.
  p.TextOut(tw <= PageFrameWidth ? (1416 - tw) / 2 : 6, 3, title);

  p.SetPen(frame, 1, TPenMode::Copy);
  p.Rectangle({981, 928, 981 + 405, 948});
  p.Line(1256, 928, 1256, 948);
  TFontSpec label = font;
  label.Color = style.Print ? clBlack : clGray;
  p.SetFont(label);
  p.TextOut(986, 931, msgs.Get(125));
  p.TextOut(1261, 931, msgs.Get(126));

  p.SetFont(font);
  const std::string fileLine = PageFileLine(shown);
  if (!fileLine.empty()) p.TextOut(6, 931, fileLine);

  TFontSpec tag = font;
  tag.Size = style.Print ? 5 : 4;
  p.SetFont(tag);
  const std::string version = AppVersion;
  // Prints AppVersion after its first blank. With no blank, find returns npos and npos + 1 wraps
  // to 0, so the whole string is printed.
  p.TextOut(6, 949, version.substr(version.find(' ') + 1));
}

void PaintBackground(TPainter& p, const TGUIDeviceLst& shown, const TPageStyle& style) {
  const std::vector<std::string>& lines = shown.BackgroundText;
  if (lines.empty()) return;
  const int n = static_cast<int>(lines.size());
  // Positions outside 0..8 fall back to 0. The position is read row by row on a 3×3 grid: 5 is row
  // 1, column 2, which means vertically centred and right-aligned.
  const int pos =
      shown.BackgroundTextPos >= 0 && shown.BackgroundTextPos <= 8 ? shown.BackgroundTextPos : 0;
  const int column = pos % 3, row = pos / 3;
  TFontSpec font;
  font.Name = style.FontName;
  font.Size = style.FontSize;
  font.Color = clBlack;
  p.SetFont(font);
  // Top: the first line below the title line; bottom: the last line ends above the title
  // block.
  const int first = row == 0 ? 26 : row == 1 ? (PageFrameHeight - 13 * n) / 2 : 928 - 13 * n;
  for (int i = 0; i < n; ++i) {
    // fJustClearing is checked before every line, so drawing stops as soon as it is set.
    if (shown.fJustClearing) return;
    const std::string& line = lines[static_cast<std::size_t>(i)];
    const int tw = p.TextWidth(line);
    const int x = column == 0   ? 6
                  : column == 1 ? (PageFrameWidth - tw) / 2
                                : PageFrameWidth - 6 - tw;
    p.TextOut(x, first + 13 * i, line);
  }
}

void PaintConnections(TPainter& p, const TGUIDeviceLst& shown, const TPanels& panels) {
  const TClampPanel& out = *shown.OutputPanel;
  auto draw = [&](const TClamp* reader) {
    const TClamp* driver = reader->Source;
    if (!driver) return;
    TSegment s = MakeSegment(shown, driver, reader);
    // When MakeSegment marks the left edge, the start is replaced by the driver's right edge
    // shifted by the input panel's page position.
    if (s.X1 == LeftEdgeMarker) s.X1 = panels.InX + driver->Left + driver->Width;
    // Wires into top-level output clamps end one unit left of the clamp at the output panel's page
    // position, which PlacePanels chose.
    if (reader->IsTopLevel && reader->Parent() == &out) s.X2 = panels.OutX + reader->Left - 1;
    // Any value other than LOW is drawn black; LOW is drawn grey.
    s.Color = GetValue(driver) != LOW ? clBlack : LowLine;
    PaintSegment(p, s, true);
  };
  // The readers are gate inputs, macro input clamps and output-panel clamps. Each is drawn from
  // its Source, and one without a Source is skipped.
  for (TCustomDevice* d : shown.Items()) {
    if (const TNOR* g = d->AsGate()) {
      draw(g->In0);
      draw(g->In1);
    } else if (const TMAKRO* m = d->AsMakro()) {
      const TClampPanel& in = m->InputPanel();
      for (int i = 0; i < in.ClampCount(); ++i) draw(in.Clamp(i));
    }
  }
  for (int i = 0; i < out.ClampCount(); ++i) draw(out.Clamp(i));
}

}  // namespace

double SanePrintFactor(double factor) {
  // A factor that is non-finite, at most 0.01 or above 10 becomes 1.0, so 0 or NaN prints
  // unscaled.
  return std::isfinite(factor) && factor > 0.01 && factor <= 10 ? factor : 1.0;
}

TPageDevice TPageDevice::Preview(double scale) {
  TPageDevice d;
  d.UnitScale = d.FontScale = d.PenScale = scale;
  return d;
}

TPageDevice TPageDevice::Paper(double dpi, double printFactor) {
  TPageDevice d;
  d.Print = true;
  // This gives 127 page units per inch: at 600 dpi and factor 1 a unit is about 4.72 pixels. Fonts
  // scale by dpi/96 and pens by dpi/600, so a pen on 600-dpi paper is scaled by 1.
  d.UnitScale = dpi / 127 * SanePrintFactor(printFactor);
  d.FontScale = dpi / 96;
  d.PenScale = dpi / 600;
  return d;
}

int TPageDevice::Width() const { return static_cast<int>(std::lround(PageWidth * UnitScale)); }
int TPageDevice::Height() const { return static_cast<int>(std::lround(PageHeight * UnitScale)); }

bool NothingToPrint(const TGUIDeviceLst& shown) {
  // True only when there are no elements and neither panel has clamps.
  return shown.Count() == 0 && shown.InputPanel->ClampCount() == 0 &&
         shown.OutputPanel->ClampCount() == 0;
}

TPageFit FitPage(const TGUIDeviceLst& shown) {
  TPageFit fit;
  const TPanels panels = PlacePanels(shown);
  for (const TCustomDevice* d : shown.Items())
    Widen(fit.Box, fit.Empty, {d->Left, d->Top, d->Left + d->Width, d->Top + d->Height});
  for (const TClampPanel* panel : {shown.InputPanel, shown.OutputPanel}) {
    if (!(panel == shown.InputPanel ? panels.In : panels.Out)) continue;
    const int x = panel == shown.InputPanel ? panels.InX : panels.OutX;
    for (int i = 0; i < panel->ClampCount(); ++i) {
      const TClamp* c = panel->Clamp(i);
      Widen(fit.Box, fit.Empty, {x + c->Left, c->Top, x + c->Left + c->Width, c->Top + c->Height});
    }
  }
  const TRect& b = fit.Box;
  const int w = b.Right - b.Left, h = b.Bottom - b.Top;
  // The circuit is drawn unscaled when there is nothing to fit or the box fits within the frame
  // width and below FitHeight. The box is then centred, with 31 more units added downwards.
  if (fit.Empty || w <= 0 || h <= 0 || (w <= PageFrameWidth && h < FitHeight)) {
    fit.F = 1;
    fit.OffX = (PageFrameWidth - w) / 2 - b.Left + PageMargin;
    fit.OffY = (PageFrameHeight - h) / 2 - b.Top + PageMargin + 31;
    return fit;
  }
  // Scaled down by the direction that needs it more, so that the whole circuit lands on the
  // page: starting at the frame in that direction, centred in the other.
  const double fx = static_cast<double>(PageFrameWidth) / w;
  const double fy = static_cast<double>(ScaledHeight) / h;
  fit.F = std::min(fx, fy);
  const double left = fx <= fy ? 0 : (PageFrameWidth - w * fit.F) / 2;
  const double top =
      fx <= fy ? (PageFrameHeight - h * fit.F) / 2 : (PageFrameHeight - ScaledHeight) / 2.0;
  fit.OffX = (left + PageMargin) / fit.F - b.Left;
  fit.OffY = (top + PageMargin) / fit.F - b.Top;
  return fit;
}

std::string PageTitle(const TGUIDeviceLst& shown) {
  if (!shown.Description.empty()) return shown.Description;
  // The description wins. Otherwise the title is the file name without folder and extension, and
  // "" for a circuit with no file name.
  return shown.WindowFileName.empty() ? std::string() : ExtractFileStem(shown.WindowFileName);
}

std::string PageFileLine(const TGUIDeviceLst& shown) {
  const std::string& file = shown.WindowFileName;
  // Only a name that is a regular file gets the line, with FileTime's value formatted by the
  // pattern from message 124.
  if (file.empty() || !IsRegularFile(file)) return {};
  const TMsgs& msgs = shown.Ctx.Msgs;
  return msgs.Get(123) + file + "   " + FormatTime(msgs.Get(124), FileTime(file));
}

void PaintPage(TPainter& painter, const TGUIDeviceLst& shown, const TPageDevice& device) {
  TPageStyle style;
  style.Print = device.Print;
  style.FontSize = device.Print ? 5 : 7;
  style.Outline = device.Print ? 4 : 2;
  const std::string fontName = shown.Ctx.Msgs.Get(122);
  // style keeps only the c_str pointer, so fontName must live as long as style does; both last
  // until PaintPage returns.
  style.FontName = fontName.c_str();
  if (!device.Print) {
    // Only the preview gets a white background; on paper nothing is filled.
    painter.SetBrush(clWhite, TBrushStyle::Solid);
    painter.FillRect({0, 0, device.Width(), device.Height()});
  }
  TScalingPainter page(painter, device.UnitScale, PageMargin, PageMargin, device.FontScale,
                       device.PenScale);
  PaintFurniture(page, shown, style);
  PaintBackground(page, shown, style);
  // A clearing pass ends after the furniture and background.
  if (shown.fJustClearing) return;

  const TPageFit fit = FitPage(shown);
  const TPanels panels = PlacePanels(shown);
  // In the preview this equals F; on 600-dpi paper with F = 1 it is 600/127, about 4.72.
  style.PixelPen = device.UnitScale * fit.F / device.PenScale;
  TScalingPainter circuit(painter, device.UnitScale * fit.F, fit.OffX, fit.OffY,
                          device.FontScale * fit.F, device.PenScale);
  PaintConnections(circuit, shown, panels);
  const TControl* board = shown.Board;
  for (int i = 0; i < board->ChildCount(); ++i) {
    const TControl* c = board->Child(i);
    const TCustomDevice* d = c->AsDevice();
    // Only visible board children that are devices of this circuit are drawn, in child order.
    if (!d || !c->Visible || d->Circuit != &shown) continue;
    PaintPageElement(circuit, style, *d, c->Left, c->Top);
  }
  // The panels are drawn at the positions PlacePanels gave, matching the wire ends from
  // PaintConnections.
  if (panels.In)
    for (int i = 0; i < shown.InputPanel->ClampCount(); ++i) {
      const TClamp* c = shown.InputPanel->Clamp(i);
      PaintPageClamp(circuit, style, *c, panels.InX + c->Left, c->Top);
    }
  if (panels.Out)
    for (int i = 0; i < shown.OutputPanel->ClampCount(); ++i) {
      const TClamp* c = shown.OutputPanel->Clamp(i);
      PaintPageClamp(circuit, style, *c, panels.OutX + c->Left, c->Top);
    }
}

}  // namespace qel
