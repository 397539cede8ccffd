#include "printing/scalingpainter.h"

#include <algorithm>
#include <cmath>

namespace qel {

int TScalingPainter::X(int x) const { return static_cast<int>(std::lround((x + fDx) * fScale)); }
int TScalingPainter::Y(int y) const { return static_cast<int>(std::lround((y + fDy) * fScale)); }

void TScalingPainter::SetPen(TColor color, int width, TPenMode mode) {
  fPen = color;
  fT.SetPen(color, std::max(1, static_cast<int>(std::lround(width * fPenScale))), mode);
}

void TScalingPainter::SetFont(const TFontSpec& font) {
  TFontSpec scaled = font;
  scaled.Size = std::max(1, static_cast<int>(std::lround(font.Size * fFontScale)));
  fT.SetFont(scaled);
}

void TScalingPainter::Line(int x1, int y1, int x2, int y2) {
  const int a = X(x1), b = Y(y1), c = X(x2), d = Y(y2);
  // A short stroke that shrinks to nothing at a small scale still shows as a dot.
  if (a == c && b == d && (x1 != x2 || y1 != y2))
    fT.Pixel(a, b, fPen);
  else
    fT.Line(a, b, c, d);
}

void TScalingPainter::Pixel(int x, int y, TColor color) {
  const int s = std::max(1, static_cast<int>(std::lround(fScale)));
  if (s == 1) {
    fT.Pixel(X(x), Y(y), color);
    return;
  }
  // A pixel of the caller is a little square on a finer device.
  fT.SetBrush(color, TBrushStyle::Solid);
  fT.FillRect({X(x), Y(y), X(x) + s, Y(y) + s});
  fT.SetBrush(fBrush, fBrushStyle);
}

int TScalingPainter::TextWidth(const std::string& text) {
  return static_cast<int>(std::lround(fT.TextWidth(text) / fScale));
}

int TScalingPainter::TextHeight(const std::string& text) {
  return static_cast<int>(std::lround(fT.TextHeight(text) / fScale));
}

}  // namespace qel
