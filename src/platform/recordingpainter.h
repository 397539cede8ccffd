#pragma once
// TRecordingPainter: a painter that draws nothing and writes every call down as a line of text,
// for tests and for headless checks of what would be drawn. Text is measured deterministically:
// every character is CharWidth pixels wide and a line is the font size plus 5 pixels high.

#include <string>
#include <vector>

#include "platform/painter.h"

namespace qel {

class TRecordingPainter : public TPainter {
 public:
  static constexpr int CharWidth = 6;

  void SetPen(TColor color, int width, TPenMode mode) override;
  void SetBrush(TColor color, TBrushStyle style) override;
  void SetFont(const TFontSpec& font) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Rectangle(const TRect& r) override;
  void FillRect(const TRect& r) override;
  void Ellipse(const TRect& r) override;
  void TextOut(int x, int y, const std::string& text) override;
  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string& text) override;
  void Pixel(int x, int y, TColor color) override;
  void SetClip(const TRect& r) override;
  void ClearClip() override;

  std::vector<std::string> Calls;

 private:
  TFontSpec fFont;
};

}  // namespace qel
