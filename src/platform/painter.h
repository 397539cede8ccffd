#pragma once
// TPainter: the one toolkit-neutral drawing interface. Everything qel draws (connections,
// gate symbols, the seven-segment figure, the printed page) is decided in the core and drawn
// through it; the desktop program implements it over its toolkit, tests record the calls.

#include <string>

#include "platform/control.h"

namespace qel {

enum class TPenMode { Copy, Xor };
enum class TBrushStyle { Solid, Clear };

struct TFontSpec {
  std::string Name = "Arial";
  int Size = 8;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  TColor Color = clWindowText;
};

class TPainter {
 public:
  virtual ~TPainter() = default;
  virtual void SetPen(TColor color, int width = 1, TPenMode mode = TPenMode::Copy) = 0;
  virtual void SetBrush(TColor color, TBrushStyle style = TBrushStyle::Solid) = 0;
  virtual void SetFont(const TFontSpec& font) = 0;
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  virtual void Rectangle(const TRect& r) = 0;  // outline with the pen, filled with the brush
  virtual void FillRect(const TRect& r) = 0;   // brush only
  virtual void Ellipse(const TRect& r) = 0;
  virtual void TextOut(int x, int y, const std::string& text) = 0;
  virtual int TextWidth(const std::string& text) = 0;
  virtual int TextHeight(const std::string& text) = 0;
  virtual void Pixel(int x, int y, TColor color) = 0;
  virtual void SetClip(const TRect& r) = 0;
  virtual void ClearClip() = 0;
};

}  // namespace qel
