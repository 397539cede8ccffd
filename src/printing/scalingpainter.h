#pragma once
// TScalingPainter: forwards every call to another painter with the coordinates moved and
// scaled: a point (x, y) lands on ((x + Dx) * Scale, (y + Dy) * Scale), rounded. Pen widths
// and font sizes have factors of their own, because a printer page measures lines in its
// device pixels and text in points, while a picture measures both in its pixels. Text
// measurements come back in the caller's units.

#include "platform/painter.h"

namespace qel {

class TScalingPainter : public TPainter {
 public:
  TScalingPainter(TPainter& target, double scale, double dx, double dy, double fontScale,
                  double penScale)
      : fT(target), fScale(scale), fDx(dx), fDy(dy), fFontScale(fontScale), fPenScale(penScale) {}

  void SetPen(TColor color, int width, TPenMode mode) override;
  void SetBrush(TColor color, TBrushStyle style) override {
    fBrush = color;
    fBrushStyle = style;
    fT.SetBrush(color, style);
  }
  void SetFont(const TFontSpec& font) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Rectangle(const TRect& r) override { fT.Rectangle(Map(r)); }
  void FillRect(const TRect& r) override { fT.FillRect(Map(r)); }
  void Ellipse(const TRect& r) override { fT.Ellipse(Map(r)); }
  void TextOut(int x, int y, const std::string& text) override { fT.TextOut(X(x), Y(y), text); }
  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string& text) override;
  void Pixel(int x, int y, TColor color) override;
  void SetClip(const TRect& r) override { fT.SetClip(Map(r)); }
  void ClearClip() override { fT.ClearClip(); }

  int X(int x) const;
  int Y(int y) const;
  TRect Map(const TRect& r) const { return {X(r.Left), Y(r.Top), X(r.Right), Y(r.Bottom)}; }

 private:
  TPainter& fT;
  double fScale, fDx, fDy, fFontScale, fPenScale;
  TColor fPen = clBlack, fBrush = clWhite;
  TBrushStyle fBrushStyle = TBrushStyle::Solid;
};

}  // namespace qel
