#pragma once
// The elements of the printed page: every kind drawn in the page's plain black-on-white look,
// in circuit coordinates on a painter that places and scales them.

namespace qel {

class TClamp;
class TCustomDevice;
class TPainter;

struct TPageStyle {
  bool Print = false;
  int FontSize = 7;  // points: 7 in the preview, 5 on paper
  int Outline = 2;   // pen of element outlines: 2 pixels in the preview, 4 on paper
  const char* FontName = "Arial";
  // Pen width that covers one circuit pixel on the device.
  double PixelPen = 1;
};

// A thin box with the clamp's name, bold when the clamp is HIGH.
void PaintPageClamp(TPainter& p, const TPageStyle& style, const TClamp& clamp, int x, int y);
// An element of the shown circuit at its place (x, y) on the page painter.
void PaintPageElement(TPainter& p, const TPageStyle& style, const TCustomDevice& device, int x,
                      int y);

}  // namespace qel
