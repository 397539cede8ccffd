/*
 * Draws each named picture by hand: Picture makes a 48 by 48 transparent pixmap, scales the
 * painter by two so that all drawing uses 24-unit grid coordinates, and gives the pixmap a device
 * pixel ratio of two so it shows at 24 logical pixels. Draw picks the drawing by comparing the
 * name; small shared helpers draw a page, a clamp box, a plus or minus sign, a gate symbol and a
 * clock face at given grid spots. A name matching no branch leaves the pixmap transparent.
 */
#include "gui/pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "editor/render.h"
#include "gui/qtpainter.h"

namespace qel {

namespace {

// Pictures are drawn on a 24 by 24 grid and rendered at twice that for sharp HiDPI display.
constexpr int Grid = 24;
constexpr int Scale = 2;

// A page outline whose top-right corner is folded in by 5 units; the two extra lines draw the
// fold's inner edges.
void Page(QPainter& p, int x, int y, int w, int h) {
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(Qt::white);
  QPainterPath path;
  path.moveTo(x, y);
  path.lineTo(x + w - 5, y);
  path.lineTo(x + w, y + 5);
  path.lineTo(x + w, y + h);
  path.lineTo(x, y + h);
  path.closeSubpath();
  p.drawPath(path);
  p.drawLine(x + w - 5, y, x + w - 5, y + 5);
  p.drawLine(x + w - 5, y + 5, x + w, y + 5);
}

// The text box is one unit larger than the square so the letter centres over the square including
// its outline. The font set here stays on the painter for later drawing of the same picture.
void Clamp(QPainter& p, int x, int y, const QString& text, QColor face) {
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(face);
  p.drawRect(x, y, 11, 11);
  QFont f = p.font();
  f.setPixelSize(9);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawText(QRect(x, y, 12, 12), Qt::AlignCenter, text);
}

// Green plus or red minus, each arm 4 units from (x, y).
void PlusMinus(QPainter& p, int x, int y, bool plus) {
  p.setPen(QPen(plus ? QColor(0, 140, 0) : QColor(200, 0, 0), 2.5));
  p.drawLine(x - 4, y, x + 4, y);
  if (plus) p.drawLine(x, y - 4, x, y + 4);
}

// save and restore keep the translation from reaching later drawing; the gate symbol itself is
// drawn at the origin.
void GateBox(QPainter& p, int kind, int x, int y) {
  p.save();
  p.translate(x, y);
  TQtPainter painter(p);
  PaintGateSymbol(painter, kind, 0, 0, 0xF3F3F3);
  p.restore();
}

void ClockFace(QPainter& p, int state) {
  // A square wave; the running states add a coloured frame.
  const QColor frame = state == PictureClockIdle        ? QColor(120, 120, 120)
                       : state == PictureClockSingleRun ? QColor(230, 150, 0)
                                                        : QColor(0, 160, 0);
  p.setPen(QPen(frame, 2));
  p.setBrush(state == PictureClockIdle ? QColor(250, 250, 250) : QColor(255, 255, 200));
  p.drawRoundedRect(2, 4, 20, 16, 3, 3);
  p.setPen(QPen(Qt::black, 1.5));
  QPainterPath wave;
  wave.moveTo(4, 16);
  wave.lineTo(8, 16);
  wave.lineTo(8, 8);
  wave.lineTo(13, 8);
  wave.lineTo(13, 16);
  wave.lineTo(18, 16);
  wave.lineTo(18, 8);
  wave.lineTo(20, 8);
  p.setBrush(Qt::NoBrush);
  p.drawPath(wave);
  if (state == PictureClockContinuous) {
    p.setPen(QPen(QColor(0, 130, 0), 1.5));
    p.drawLine(5, 22, 19, 22);
    p.drawLine(16, 20, 19, 22);
  }
}

void Draw(QPainter& p, const QString& name) {
  // Antialiasing is on by default; the gate pictures switch it off.
  p.setRenderHint(QPainter::Antialiasing, true);
  if (name == "new") {
    Page(p, 5, 2, 14, 20);
  } else if (name == "open") {
    p.setPen(QPen(QColor(130, 90, 10), 1));
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(2, 7, 18, 13);
    p.drawRect(2, 5, 7, 2);
    p.setBrush(QColor(255, 225, 130));
    QPainterPath lid;
    lid.moveTo(5, 11);
    lid.lineTo(23, 11);
    lid.lineTo(20, 20);
    lid.lineTo(2, 20);
    lid.closeSubpath();
    p.drawPath(lid);
  } else if (name == "save") {
    p.setPen(QPen(QColor(20, 40, 110), 1));
    p.setBrush(QColor(60, 90, 170));
    p.drawRect(3, 3, 18, 18);
    p.setBrush(Qt::white);
    p.drawRect(6, 3, 12, 7);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(7, 14, 10, 7);
  } else if (name == "cut") {
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(8, 2, 15, 15);
    p.drawLine(16, 2, 9, 15);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 18), 3.5, 3.5);
    p.drawEllipse(QPointF(16, 18), 3.5, 3.5);
  } else if (name == "copy") {
    Page(p, 3, 2, 12, 15);
    Page(p, 9, 7, 12, 15);
  } else if (name == "paste") {
    p.setPen(QPen(QColor(110, 70, 20), 1));
    p.setBrush(QColor(200, 150, 80));
    p.drawRect(3, 4, 15, 18);
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(7, 2, 7, 4);
    Page(p, 10, 9, 11, 13);
  } else if (name == "insx" || name == "delx" || name == "insy" || name == "dely") {
    // Example: "delx" puts the "x" clamp at the left (3, 6) and a red minus at the right (19, 12);
    // "insy" puts the "y" clamp at 10 and a green plus at the left (5, 12).
    const bool x = name.endsWith('x');
    Clamp(p, x ? 3 : 10, 6, x ? "x" : "y", QColor(255, 255, 0));
    PlusMinus(p, x ? 19 : 5, 12, name.startsWith("ins"));
  } else if (name == "ins" || name == "del" || name == "load") {
    // Insert, delete and load share the gate symbol of kind 0, with their own mark at the lower
    // right.
    GateBox(p, 0, -2, 5);
    if (name == "ins") PlusMinus(p, 19, 19, true);
    if (name == "del") {
      p.setPen(QPen(QColor(200, 0, 0), 2.5));
      p.drawLine(14, 14, 22, 22);
      p.drawLine(22, 14, 14, 22);
    }
    if (name == "load") {
      p.setPen(QPen(QColor(130, 90, 10), 1));
      p.setBrush(QColor(240, 200, 90));
      p.drawRect(13, 14, 10, 8);
    }
  } else if (name == "lampoff" || name == "lampon") {
    const bool on = name == "lampon";
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(on ? QColor(255, 240, 0) : QColor(70, 70, 70));
    p.drawEllipse(QPointF(12, 11), 7.5, 7.5);
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(8, 18, 8, 4);
  } else if (name == "help") {
    p.setPen(QPen(QColor(0, 70, 160), 1));
    p.setBrush(QColor(220, 235, 255));
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    QFont f = p.font();
    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, "?");
  } else if (name.startsWith("gate")) {
    p.setRenderHint(QPainter::Antialiasing, false);
    // "gate3" gives kind 3; a suffix that is not a number gives kind 0.
    GateBox(p, name.mid(4).toInt(), -2, 5);
  } else if (name.startsWith("clock")) {
    // "clock29" gives state 29, the single run.
    ClockFace(p, name.mid(5).toInt());
  }
}

}  // namespace

QIcon Picture(const QString& name) {
  QPixmap pixmap(Grid * Scale, Grid * Scale);
  pixmap.fill(Qt::transparent);
  {
    QPainter p(&pixmap);
    p.scale(Scale, Scale);
    Draw(p, name);
  }
  pixmap.setDevicePixelRatio(Scale);
  return QIcon(pixmap);
}

}  // namespace qel
