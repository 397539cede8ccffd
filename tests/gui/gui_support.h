#pragma once
// Helpers the end-to-end tests of the desktop program share: the samples, a gate placed on
// the shown circuit, and a picture of the canvas as it paints.

#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdint>

#include "core/nor.h"
#include "gui/canvaswidget.h"
#include "gui/uqel.h"

namespace qel {

inline QString Sample(const char* name) { return QString(QEL_SAMPLES) + "/" + name; }

// A gate of `kind` at (left, top) on the window's circuit, shown and unwired.
inline TNOR* AddGate(TFormQEL& form, std::uint8_t kind, int left = 0, int top = 0) {
  TGUIDeviceLst& k = *form.Window.Circuit;
  auto* g = new TNOR(k.Board, form.Ctx, k.NextId(), kind, &k);
  g->Left = left;
  g->Top = top;
  g->Visible = true;
  k.Add(g);
  return g;
}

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
