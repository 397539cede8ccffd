#pragma once
// Helpers the end-to-end tests of the desktop program share: the samples and a picture of
// the canvas as it paints.

#include <QImage>
#include <QPainter>
#include <QString>

#include "gui/canvaswidget.h"
#include "gui/uqel.h"

namespace qel {

inline QString Sample(const char* name) { return QString(QEL_SAMPLES) + "/" + name; }

// The visible canvas painted into an image of the viewport's size.
inline QImage Picture(TFormQEL& form) {
  QWidget* view = form.Canvas()->viewport();
  QImage image(view->size(), QImage::Format_RGB32);
  QPainter p(&image);
  form.Canvas()->PaintArea(p, image.rect());
  p.end();
  return image;
}

}  // namespace qel
