#pragma once
// TQtPainter: the toolkit-neutral painter over a QPainter, for the canvas, pictures and
// printing alike. Lines follow the rule of the drawing code: the end pixel is not drawn.

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRegion>
#include <vector>

#include "platform/painter.h"

namespace qel {

// A colour of the model (0x00BBGGRR, or a system colour) as Qt's colour.
QColor ToQColor(TColor color);

class TQtPainter : public TPainter {
 public:
  explicit TQtPainter(QPainter& painter);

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

 private:
  QPainter& fP;
  QColor fPenColor = Qt::black;
  QColor fBrushColor = Qt::white;
  bool fBrushClear = false;
  TPenMode fMode = TPenMode::Copy;
  QColor fFontColor = Qt::black;
  // QFont construction and metrics are the expensive part of text: the fonts met so far are
  // kept with their metrics (a paint uses a handful).
  struct TFontEntry {
    TFontSpec Spec;
    QFont Font;
    QFontMetrics Metrics;
  };
  std::vector<TFontEntry> fFonts;
  int fFont = -1;
  bool fClipSaved = false;
  bool fSavedHasClip = false;
  QRegion fSavedClip;
};

}  // namespace qel
