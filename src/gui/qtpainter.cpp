#include "gui/qtpainter.h"

#include <QFontMetrics>
#include <QPalette>

namespace qel {

QColor ToQColor(TColor color) {
  if (color & 0xFF000000u) {
    switch (color) {
      case clBtnFace:
        return QColor(240, 240, 240);
      case clWindow:
        return QColor(255, 255, 255);
      case clGrayText:
        return QColor(109, 109, 109);
      case clWindowText:
      default:
        return QColor(0, 0, 0);
    }
  }
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

TQtPainter::TQtPainter(QPainter& painter) : fP(painter) {
  fP.setRenderHint(QPainter::Antialiasing, false);
  fP.setRenderHint(QPainter::TextAntialiasing, true);
}

void TQtPainter::SetPen(TColor color, int width, TPenMode mode) {
  fPenColor = ToQColor(color);
  fMode = mode;
  QPen pen(fPenColor);
  // Widths are in logical pixels: on a high-density screen a line grows with everything else.
  pen.setWidth(std::max(1, width));
  pen.setCapStyle(Qt::FlatCap);
  fP.setPen(pen);
  fP.setCompositionMode(mode == TPenMode::Xor ? QPainter::RasterOp_SourceXorDestination
                                              : QPainter::CompositionMode_SourceOver);
}

void TQtPainter::SetBrush(TColor color, TBrushStyle style) {
  fBrushColor = ToQColor(color);
  fBrushClear = style == TBrushStyle::Clear;
  fP.setBrush(fBrushClear ? QBrush(Qt::NoBrush) : QBrush(fBrushColor));
}

void TQtPainter::SetFont(const TFontSpec& font) {
  fFontColor = ToQColor(font.Color);
  auto same = [&font](const TFontSpec& f) {
    return f.Name == font.Name && f.Size == font.Size && f.Bold == font.Bold &&
           f.Italic == font.Italic && f.Underline == font.Underline;
  };
  for (std::size_t i = 0; i < fFonts.size(); ++i)
    if (same(fFonts[i].Spec)) {
      if (fFont != static_cast<int>(i)) {
        fFont = static_cast<int>(i);
        fP.setFont(fFonts[i].Font);
      }
      return;
    }
  QFont f(QString::fromStdString(font.Name == "Arial" ? "Sans Serif" : font.Name));
  f.setStyleHint(QFont::SansSerif);
  // Sizes are points on a 96 dpi screen: in pixels they stay the same on every screen, and
  // the device pixel ratio scales them with everything else.
  f.setPixelSize(std::max(1, font.Size * 96 / 72));
  f.setBold(font.Bold);
  f.setItalic(font.Italic);
  f.setUnderline(font.Underline);
  fP.setFont(f);
  fFonts.push_back({font, fP.font(), QFontMetrics(fP.font())});
  fFont = static_cast<int>(fFonts.size()) - 1;
}

void TQtPainter::Line(int x1, int y1, int x2, int y2) {
  if (x1 == x2 && y1 == y2) return;
  // The end pixel is left out, as the drawing code expects of straight lines (marks of n
  // pixels, lines that end where a mark begins). Slanted lines are drawn whole: one pixel
  // more at their end shows nowhere, and a polyline of short slanted steps stays unbroken.
  if (y1 == y2) {
    const int ex = x2 + (x2 > x1 ? -1 : 1);
    if (ex == x1)
      fP.drawPoint(x1, y1);
    else
      fP.drawLine(x1, y1, ex, y1);
  } else if (x1 == x2) {
    const int ey = y2 + (y2 > y1 ? -1 : 1);
    if (ey == y1)
      fP.drawPoint(x1, y1);
    else
      fP.drawLine(x1, y1, x1, ey);
  } else {
    // Slanted lines (connections, symbol curves) are smoothed; straight ones stay crisp.
    fP.setRenderHint(QPainter::Antialiasing, true);
    fP.drawLine(QLineF(x1 + 0.5, y1 + 0.5, x2 + 0.5, y2 + 0.5));
    fP.setRenderHint(QPainter::Antialiasing, false);
  }
}

void TQtPainter::Rectangle(const TRect& r) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  if (!fBrushClear) fP.fillRect(r.Left, r.Top, r.Width(), r.Height(), fBrushColor);
  const QBrush b = fP.brush();
  fP.setBrush(Qt::NoBrush);
  fP.drawRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
  fP.setBrush(b);
}

void TQtPainter::FillRect(const TRect& r) {
  if (fBrushClear || r.Width() <= 0 || r.Height() <= 0) return;
  fP.fillRect(r.Left, r.Top, r.Width(), r.Height(), fBrushColor);
}

void TQtPainter::Ellipse(const TRect& r) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  fP.setRenderHint(QPainter::Antialiasing, true);
  fP.drawEllipse(QRectF(r.Left + 0.5, r.Top + 0.5, r.Width() - 1, r.Height() - 1));
  fP.setRenderHint(QPainter::Antialiasing, false);
}

void TQtPainter::TextOut(int x, int y, const std::string& text) {
  if (text.empty()) return;
  if (fFont < 0) SetFont(TFontSpec());
  const QPen pen = fP.pen();
  fP.setPen(fFontColor);
  fP.drawText(x, y + fFonts[static_cast<std::size_t>(fFont)].Metrics.ascent(),
              QString::fromStdString(text));
  fP.setPen(pen);
}

int TQtPainter::TextWidth(const std::string& text) {
  if (fFont < 0) SetFont(TFontSpec());
  return fFonts[static_cast<std::size_t>(fFont)].Metrics.horizontalAdvance(
      QString::fromStdString(text));
}

int TQtPainter::TextHeight(const std::string& text) {
  (void)text;
  if (fFont < 0) SetFont(TFontSpec());
  return fFonts[static_cast<std::size_t>(fFont)].Metrics.height();
}

void TQtPainter::Pixel(int x, int y, TColor color) { fP.fillRect(x, y, 1, 1, ToQColor(color)); }

void TQtPainter::SetClip(const TRect& r) {
  // Clips nest inside the clip the painter came with (the paint event's region).
  if (!fClipSaved) {
    fSavedHasClip = fP.hasClipping();
    if (fSavedHasClip) fSavedClip = fP.clipRegion();
    fClipSaved = true;
  } else {
    ClearClip();
    fClipSaved = true;
  }
  const QRect rect(r.Left, r.Top, r.Width(), r.Height());
  if (fSavedHasClip)
    fP.setClipRegion(fSavedClip.intersected(rect));
  else
    fP.setClipRect(rect);
}

void TQtPainter::ClearClip() {
  if (!fClipSaved) return;
  if (fSavedHasClip)
    fP.setClipRegion(fSavedClip);
  else
    fP.setClipping(false);
  fClipSaved = false;
}

}  // namespace qel
